// What file permissions, a read-only file system and a full one do to a
// conversion, seen by a user whom permissions bind. Run through
// run_unprivileged.sh, which drops root and mounts the small file systems.

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "files/design_files.h"
#include "platform/file_exception.h"
#include "platform/stdio_file.h"
#include "support/file_messages.h"
#include "support/run_cli.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// A folder that run_unprivileged.sh mounted, or empty where it could not.
std::string mounted(const char* variable) {
    const char* path = std::getenv(variable);
    return path ? path : "";
}

class Permissions : public testing::Test {
protected:
    void SetUp() override {
        // Root passes every permission check: these tests would prove nothing.
        ASSERT_NE(::geteuid(), 0u) << "run this program through run_unprivileged.sh";
    }
};

TEST_F(Permissions, UnreadableInputIsAccessDeniedAndNoOutputIsMade) {
    ScratchFolder folder;
    const std::string input = folder.write("board.pcb", smallDesign);
    fs::permissions(input, fs::perms::owner_write);

    EXPECT_EQ(openInputDesign(input).message, readingMessage(5));
    const CliRun run = runCli({input});

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, cliFileError(input, withReason(readingMessage(5), "Permission denied")));
    EXPECT_FALSE(fs::exists(folder.at("_oard.pcb")));
}

TEST_F(Permissions, ReadOnlyOutputIsAccessDeniedAndKept) {
    ScratchFolder folder;
    const std::string input = folder.write("board.pcb", smallDesign);
    const std::string output = folder.write("_oard.pcb", "old\r\n");
    fs::permissions(output, fs::perms::owner_read);

    EXPECT_EQ(openOutputDesign(output).message, writingMessage(5));
    const CliRun run = runCli({input});

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, cliFileError(output, withReason(writingMessage(5), "Permission denied")));
    EXPECT_EQ(bytesOf(output), "old\r\n");
    EXPECT_EQ(entryCount(folder.path()), 2u);
}

// A picture is an output like the design: one the user may not write is
// refused, though the folder would let a new file take its place.
TEST_F(Permissions, ReadOnlyPictureIsAccessDeniedAndKept) {
    ScratchFolder folder;
    const std::string input = folder.write("board.pcb", smallDesign);
    const std::string picture = folder.write("planes.png", "old picture");
    fs::permissions(picture, fs::perms::owner_read | fs::perms::group_read);

    const CliRun run = runCli({"--preview", picture, input});

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, cliFileError(picture,
                                    "Error writing the preview: access denied (Permission "
                                    "denied).  Code: 5."));
    EXPECT_EQ(bytesOf(picture), "old picture");
    EXPECT_EQ(entryCount(folder.path()), 3u);  // the input, its output and the picture
}

// The new design is written beside the output before it takes its place: a
// folder that takes no new files refuses the run, also over a writable file.
TEST_F(Permissions, ReadOnlyFolderIsAccessDeniedAndItsFilesKept) {
    ScratchFolder folder;
    fs::create_directory(folder.path() / "boards");
    const std::string input = folder.write("boards/board.pcb", smallDesign);
    const std::string other = folder.write("boards/other.pcb", smallDesign);
    const std::string otherOutput = folder.write("boards/_ther.pcb", "old\r\n");
    fs::permissions(folder.path() / "boards", fs::perms::owner_read | fs::perms::owner_exec);

    const CliRun fresh = runCli({input});
    const CliRun over = runCli({other});

    fs::permissions(folder.path() / "boards", fs::perms::owner_all);
    EXPECT_EQ(fresh.status, 1);
    EXPECT_EQ(fresh.err, cliFileError(folder.at("boards/_oard.pcb"),
                                      withReason(writingMessage(5), "Permission denied")));
    EXPECT_EQ(over.status, 1);
    EXPECT_EQ(over.err,
              cliFileError(otherOutput, withReason(writingMessage(5), "Permission denied")));
    EXPECT_EQ(bytesOf(otherOutput), "old\r\n");
    EXPECT_EQ(entryCount(folder.path() / "boards"), 3u);
}

TEST_F(Permissions, ReadOnlyFileSystemIsAccessDenied) {
    const std::string readOnly = mounted("CUPRENA_READ_ONLY_FS");
    if (readOnly.empty()) {
        GTEST_SKIP() << "no read-only file system: mounting is not allowed here";
    }
    ScratchFolder folder;
    const std::string input = folder.write("board.pcb", smallDesign);
    const std::string existing = readOnly + "/existing.pcb";

    const CliRun over = runCli({"-o", existing, input});
    const CliRun fresh = runCli({"-o", readOnly + "/new.pcb", input});
    // A design on a read-only file system still converts to a writable one.
    const CliRun from = runCli({"-o", folder.at("out.pcb"), existing});

    EXPECT_EQ(over.status, 1);
    EXPECT_EQ(over.err,
              cliFileError(existing, withReason(writingMessage(5), "Read-only file system")));
    EXPECT_EQ(fresh.status, 1);
    EXPECT_EQ(fresh.err, cliFileError(readOnly + "/new.pcb",
                                      withReason(writingMessage(5), "Read-only file system")));
    EXPECT_EQ(from.status, 0) << from.err;
    EXPECT_EQ(bytesOf(folder.at("out.pcb")), "PCB FILE 4\r\nENDPCB\r\n");
}

// A real file system that fills up part-way, in cuprena-cli and in the
// engine: the previous output stays, and no temporary file is left.
TEST_F(Permissions, FullFileSystemLeavesThePreviousOutput) {
    const std::string small = mounted("CUPRENA_SMALL_FS");
    if (small.empty()) {
        GTEST_SKIP() << "no small file system: mounting is not allowed here";
    }
    ScratchFolder folder;
    std::string design = "PCB FILE 4\r\n";
    while (design.size() < 200'000) {
        design += "FT\r\n100 200 900 200 20 1 0\r\n";
    }
    const std::string input = folder.write("board.pcb", design + "ENDPCB\r\n");
    const std::string output = small + "/board.pcb";
    { std::ofstream(output, std::ios::binary) << "the previous output\r\n"; }

    const CliRun run = runCli({"-o", output, input});

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, cliFileError(output,
                                    "Error during the run: disk full (No space left on device).  "
                                    "Code: 13.  The output file " +
                                        output + " was left as it was."));
    EXPECT_EQ(bytesOf(output), "the previous output\r\n");
    EXPECT_EQ(entryCount(small), 1u);

    DesignFileResult in = openInputDesign(input);
    DesignFileResult out = openOutputDesign(output);
    ASSERT_TRUE(in);
    ASSERT_TRUE(out);
    try {
        for (int i = 0; i < 1000; ++i) {
            out.file->writeText("FT\n100 200 900 200 40 9 0\n");
        }
        CloseFile(out.file);
        ADD_FAILURE() << "a 16 KB file system took 27 KB";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.cause(), CFileException::diskFull);
    }
    abandonFile(out.file);
    EXPECT_EQ(bytesOf(output), "the previous output\r\n");
    EXPECT_EQ(entryCount(small), 1u);
}

}  // namespace
