// cuprena-cli in a shell's pipelines and loops: "-" for the standard streams,
// several inputs in one call.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/file_messages.h"
#include "support/run_cli.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

const std::string converted =
    "PCB FILE 4\r\nFT\r\n100 200 900 200 20 1 0\r\nFT\r\n100 200 900 200 40 9 0\r\nENDPCB\r\n";

// Runs a shell command line with the program under test as "$CLI" and the
// scratch folder as its working and temporary folder.
CliRun shell(const ScratchFolder& folder, const std::string& command) {
    return runProgram("/bin/sh", {"-c", command},
                      {std::string("CLI=") + cliPath(), "TMPDIR=" + folder.at("tmp")},
                      folder.path().string());
}

class StandardStreams : public testing::Test {
protected:
    void SetUp() override { fs::create_directory(folder.path() / "tmp"); }
    // Nothing of a run may stay in the temporary folder.
    void TearDown() override { EXPECT_EQ(entryCount(folder.path() / "tmp"), 0u); }

    ScratchFolder folder;
};

TEST_F(StandardStreams, InAPipelineFromStandardInputToStandardOutput) {
    folder.write("in.pcb", smallDesign);

    const CliRun filter = shell(folder, "cat in.pcb | \"$CLI\" - | cat > out.pcb");
    const CliRun named = shell(folder, "\"$CLI\" -o - in.pcb > named.pcb");
    const CliRun intoFile = shell(folder, "\"$CLI\" -o spooled.pcb - < in.pcb");

    for (const CliRun* run : {&filter, &named, &intoFile}) {
        EXPECT_EQ(run->status, 0) << run->err;
        EXPECT_EQ(run->err, "");
    }
    EXPECT_EQ(bytesOf(folder.at("out.pcb")), converted);
    EXPECT_EQ(bytesOf(folder.at("named.pcb")), converted);
    EXPECT_EQ(bytesOf(folder.at("spooled.pcb")), converted);
    EXPECT_FALSE(fs::exists(folder.at("_")));
}

// What comes in on standard input is checked like any design, and nothing
// reaches standard output unless the whole conversion worked.
TEST_F(StandardStreams, AFailureWritesNothingToStandardOutput) {
    const CliRun notADesign = shell(folder, "printf 'hello\\n' | \"$CLI\" - > out.pcb");
    EXPECT_EQ(notADesign.status, 1);
    EXPECT_EQ(notADesign.err, cliFileError("-", "Input file is not an Easytrax or Autotrax file."));
    EXPECT_EQ(bytesOf(folder.at("out.pcb")), "");

    folder.write("in.pcb", smallDesign);
    const CliRun full = shell(folder, "\"$CLI\" - < in.pcb > /dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, cliFileError("-",
                                     "Error writing standard output: disk full (No space "
                                     "left on device).  Code: 13."));
}

TEST(SeveralInputs, EachIsConvertedBesideItselfAndAFailureDoesNotStopTheOthers) {
    ScratchFolder folder;
    folder.write("alpha.pcb", smallDesign);
    folder.write("gamma.pcb", smallDesign);
    folder.write("notes.pcb", "hello\r\n");

    const CliRun run =
        runCli({"alpha.pcb", "missing.pcb", "notes.pcb", "gamma.pcb"}, folder.path().string());

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(
        run.err,
        cliFileError("missing.pcb", withReason(readingMessage(2), "No such file or directory")) +
            cliFileError("notes.pcb", "Input file is not an Easytrax or Autotrax file."));
    EXPECT_EQ(bytesOf(folder.at("_lpha.pcb")), converted);
    EXPECT_EQ(bytesOf(folder.at("_amma.pcb")), converted);
    EXPECT_FALSE(fs::exists(folder.at("_otes.pcb")));
}

}  // namespace
