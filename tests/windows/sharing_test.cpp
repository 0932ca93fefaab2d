#include <gtest/gtest.h>

#include <string>

#include "files/design_files.h"
#include "second_program.h"
#include "support/file_messages.h"
#include "support/run_cli.h"
#include "support/scratch_folder.h"

namespace {

constexpr unsigned long sharingViolation = 32;

// Another program holding the input or the output without sharing: the
// open fails with code 11 and the file messages' text, and the file is left
// as it was, in the engine and in cuprena-cli alike.
TEST(Sharing, AFileHeldByAnotherProgramIsRefusedWithCode11) {
    const struct {
        const char* held;
        std::string message;
    } cases[] = {
        {"in.pcb", readingMessage(11)},
        {"_n.pcb", writingMessage(11)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        ScratchFolder folder;
        const std::string input = folder.write("in.pcb", smallDesign);
        const std::string output = folder.write("_n.pcb", "old\r\n");
        {
            const HeldElsewhere hold(folder.at(c.held));

            DesignFileResult opened = openInputDesign(input);
            if (opened) {
                opened = openOutputDesign(output);
            }
            EXPECT_FALSE(opened);
            EXPECT_EQ(opened.message, c.message);

            const CliRun run = runCli({"in.pcb"}, folder.path().string());
            EXPECT_EQ(run.status, 1);
            EXPECT_NE(run.err.find(c.held + std::string(": ") + c.message), std::string::npos)
                << run.err;
        }
        // Let go by the other program, both files are as they were.
        EXPECT_EQ(bytesOf(input), smallDesign);
        EXPECT_EQ(bytesOf(output), "old\r\n");
        EXPECT_EQ(entryCount(folder.path()), 2u);
    }
}

// While a design is read, no other program may write it; once closed, it may.
TEST(Sharing, AnotherProgramCannotWriteADesignWhileItIsRead) {
    ScratchFolder folder;
    const std::string input = folder.write("in.pcb", smallDesign);
    DesignFileResult opened = openInputDesign(input);
    ASSERT_TRUE(opened) << opened.message;
    EXPECT_EQ(errorOfWriteElsewhere(input), sharingViolation);
    CloseFile(opened.file);
    EXPECT_EQ(errorOfWriteElsewhere(input), 0u);
}

// The output is held from before its first byte, its new version too, until
// it is in place.
TEST(Sharing, AnOutputIsHeldUntilItsNewVersionIsInPlace) {
    ScratchFolder folder;
    const std::string input = folder.write("in.pcb", smallDesign);
    const std::string output = folder.write("_n.pcb", "old\r\n");
    DesignFileResult in = openInputDesign(input);
    DesignFileResult out = openOutputDesign(output);
    ASSERT_TRUE(in && out);
    EXPECT_EQ(errorOfWriteElsewhere(output), sharingViolation);
    out.file->writeText("PCB FILE 4\nENDPCB\n");
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        EXPECT_EQ(errorOfWriteElsewhere(entry.path().string()), sharingViolation)
            << entry.path().string();
    }
    CloseFile(out.file);
    EXPECT_EQ(errorOfWriteElsewhere(output), 0u);
    EXPECT_EQ(bytesOf(output), "PCB FILE 4\r\nENDPCB\r\n");
    EXPECT_EQ(entryCount(folder.path()), 2u);
}

// An input named with "_" is its own output: refused with 11 while it is
// held as the input, and never touched.
TEST(Sharing, AnInputThatIsItsOwnOutputIsRefusedWith11) {
    ScratchFolder folder;
    folder.write("_n.pcb", smallDesign);
    const CliRun run = runCli({"_n.pcb"}, folder.path().string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("_n.pcb: " + writingMessage(11)), std::string::npos) << run.err;
    EXPECT_EQ(bytesOf(folder.path() / "_n.pcb"), smallDesign);
    EXPECT_EQ(entryCount(folder.path()), 1u);
}

}  // namespace
