/*
 * Runs the command-line tool in scratch folders and checks its exit status, its standard error and
 * standard output, and the bytes of the input and output files. The cases cover the default
 * conversion and output naming, replacing an earlier output, warnings for damaged records,
 * refusing an output that is the input, files held by another open, each kind of failed open,
 * non-regular inputs, and a pass that fails part-way. Expected messages are built from
 * cliFileError, withReason, readingMessage and writingMessage. The held-file cases keep a
 * DesignFileResult open in the test process while the tool runs.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "files/design_files.h"
#include "platform/stdio_file.h"
#include "support/file_messages.h"
#include "support/run_cli.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// A run that must fail on a file: exit 1, exactly this on standard error,
// nothing on standard output.
void expectFileError(const CliRun& run, const std::string& message) {
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, message);
    EXPECT_EQ(run.out, "");
}

TEST(Conversion, DefaultsBuildTheGroundPlaneFromTheTopLayerBesideTheInput) {
    ScratchFolder folder;
    // write returns the file's full path, so this run needs no working folder.
    const std::string input = folder.write("in.pcb", smallDesign);

    const CliRun run = runCli({input});

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
    // The first character of the input's file name becomes "_", so "in.pcb" gives "_n.pcb". The
    // one track on layer 1 is kept and followed by a copy on layer 9 at width 40 instead of 20.
    EXPECT_EQ(bytesOf(folder.at("_n.pcb")),
              "PCB FILE 4\r\nFT\r\n100 200 900 200 20 1 0\r\n"
              "FT\r\n100 200 900 200 40 9 0\r\nENDPCB\r\n");
    // The input keeps every byte.
    EXPECT_EQ(bytesOf(input), smallDesign);
}

TEST(Conversion, InputWithoutFolderIsWrittenBesideItInTheWorkingFolder) {
    ScratchFolder folder;
    folder.write("board.pcb", smallDesign);

    // With the ground plane off and power off by default, nothing is added, so the output equals
    // the input.
    const CliRun run = runCli({"--ground", "off", "board.pcb"}, folder.path().string());

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(bytesOf(folder.at("_oard.pcb")), smallDesign);
}

// Every run empties the output first: a short second output leaves nothing
// of a longer first one behind.
TEST(Conversion, SecondRunReplacesTheFirst) {
    ScratchFolder folder;
    const std::string input = folder.write("in.pcb", smallDesign);
    const std::string output = folder.at("_n.pcb");

    // Power from layer 1 with enlargement 100 adds a record, so the first output is longer than
    // the input. A leftover tail from it would show up after the second run.
    ASSERT_EQ(runCli({"--power", "1", "--power-enlargement", "100", input}).status, 0);
    const std::string first = bytesOf(output);
    ASSERT_GT(first.size(), smallDesign.size());

    const CliRun second = runCli({"--ground", "off", input});

    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(bytesOf(output), smallDesign);
}

TEST(Conversion, DamagedRecordsAreWarnedAboutWithTheirLineAndTheRunSucceeds) {
    ScratchFolder folder;
    const std::string input =
        folder.write("in.pcb", "PCB FILE 4\r\nFT\r\n1 2 3\r\nCT\r\n" + std::string(45, '1') +
                                   "\r\nFV\r\n10 20 30 40\r\nENDPCB\r\n");

    const CliRun run = runCli({"--ground-pads-vias", input});

    // Warnings do not fail the run.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "cuprena-cli: " + input +
                           ":2: warning: free track record: its data line has too few integers\n"
                           "cuprena-cli: " +
                           input +
                           ":4: warning: component track record: its data line is too long, "
                           "holds a NUL or is missing\n");
    // The via that follows the two damaged records still produces its added record.
    EXPECT_NE(bytesOf(folder.at("_n.pcb")).find("FA\r\n10 20 12 15 25 9\r\n"), std::string::npos)
        << "the records behind the damaged ones still get their copies";
}

// However the output names the input, the input is held and so refused:
// the output is never opened and the input keeps every byte.
TEST(HeldInput, OutputThatIsTheInputIsRefused) {
    ScratchFolder folder;
    // The "_" name of "_in.pcb" is itself, so the default output would be the input.
    const std::string input = folder.write("_in.pcb", smallDesign);
    // The hard link and the symbolic link both reach the input under another name.
    fs::create_hard_link(input, folder.path() / "hard.pcb");
    fs::create_symlink(input, folder.path() / "soft.pcb");

    const struct {
        std::vector<std::string> arguments;
        std::string output;
    } cases[] = {
        {{input}, input},  // the "_" name of "_in.pcb" is "_in.pcb"
        {{"-o", folder.at("hard.pcb"), input}, folder.at("hard.pcb")},
        {{"-o", folder.at("soft.pcb"), input}, folder.at("soft.pcb")},
        {{"--output=" + input, input}, input},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        expectFileError(runCli(c.arguments),
                        cliFileError(c.output, withReason(writingMessage(11),
                                                          "the output would be the input "
                                                          "itself")));
        // Each refusal happens before the input is opened for writing, so the input is unchanged.
        EXPECT_EQ(bytesOf(input), smallDesign);
    }
}

// holder keeps the input open in this process, so the tool's own open of it meets that hold.
TEST(HeldInput, InputHeldByAnotherOpenIsASharingViolation) {
    ScratchFolder folder;
    const std::string input = folder.write("in.pcb", smallDesign);
    const DesignFileResult holder = openInputDesign(input);
    ASSERT_TRUE(holder);

    expectFileError(runCli({input}),
                    cliFileError(input, withReason(readingMessage(11),
                                                   "the file is in use by another program")));
    // No output is created when the input cannot be opened.
    EXPECT_FALSE(fs::exists(folder.at("_n.pcb")));
}

TEST(HeldInput, OutputHeldByAnotherOpenIsASharingViolation) {
    ScratchFolder folder;
    const std::string input = folder.write("in.pcb", smallDesign);
    const std::string output = folder.write("_n.pcb", "old\r\n");
    const DesignFileResult holder = openOutputDesign(output);
    ASSERT_TRUE(holder);

    expectFileError(runCli({input}),
                    cliFileError(output, withReason(writingMessage(11),
                                                    "the file is in use by another program")));
    // The held output is never opened for writing, so it keeps its old bytes.
    EXPECT_EQ(bytesOf(output), "old\r\n");
}

TEST(FailedOpen, EachCauseIsReportedWithTheFileAndNoOutputIsMade) {
    ScratchFolder folder;
    const std::string input = folder.write("in.pcb", smallDesign);
    fs::create_directory(folder.path() / "folder.pcb");
    // Its first line differs from a valid design's only in letter case, and it is still rejected.
    const std::string notADesign = folder.write("notes.pcb", "pcb file 4\r\nENDPCB\r\n");
    const std::string empty = folder.write("empty.pcb", "");

    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{folder.at("missing.pcb")},
         cliFileError(folder.at("missing.pcb"),
                      withReason(readingMessage(2), "No such file or directory"))},
        {{folder.at("gone/in.pcb")},
         cliFileError(folder.at("gone/in.pcb"),
                      withReason(readingMessage(3), "No such file or directory"))},
        {{folder.at("folder.pcb")},
         cliFileError(folder.at("folder.pcb"), withReason(readingMessage(5), "Is a directory"))},
        {{notADesign}, cliFileError(notADesign, "Input file is not an Easytrax or Autotrax file.")},
        {{empty}, cliFileError(empty, "Input file is not an Easytrax or Autotrax file.")},
        {{"-o", folder.at("folder.pcb"), input},
         cliFileError(folder.at("folder.pcb"), withReason(writingMessage(5), "Is a directory"))},
        {{"-o", folder.at("gone/out.pcb"), input},
         cliFileError(folder.at("gone/out.pcb"),
                      withReason(writingMessage(3), "No such file or directory"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        expectFileError(runCli(c.arguments), c.message);
    }
    EXPECT_EQ(bytesOf(input), smallDesign);
    EXPECT_EQ(bytesOf(notADesign), "pcb file 4\r\nENDPCB\r\n");
    // These are the outputs the failing inputs would have had; none of them may exist.
    for (const char* output : {"_n.pcb", "_otes.pcb", "_mpty.pcb", "_issing.pcb"}) {
        EXPECT_FALSE(fs::exists(folder.at(output))) << output;
    }
}

// The first line of this process's memory cannot be read: the open and the
// lock succeed, the read fails with an input/output error.
TEST(FailedOpen, ReadErrorOnTheFirstLineIsReportedLikeAFailedOpen) {
    // If opening this file directly does not fail on this system, the case cannot happen here and
    // the test is skipped.
    if (!openInputDesign("/proc/self/mem").message.starts_with("Error opening")) {
        GTEST_SKIP() << "/proc/self/mem does not fail on reading here";
    }

    expectFileError(
        runCli({"/proc/self/mem"}),
        cliFileError("/proc/self/mem", withReason(readingMessage(10), "Input/output error")));
}

// A pipe cannot be read twice from its start: it is refused before anything
// happens to the output, and a FIFO with no writer is refused at once.
TEST(FailedOpen, APipeOrDeviceAsInputIsRefusedAndTheOutputKept) {
    ScratchFolder folder;
    const std::string good = folder.write("good.pcb", smallDesign);
    const std::string fifo = folder.at("f.pcb");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    // The existing good.pcb is named as the output, so a refused input must leave it alone
    // (checked below).
    expectFileError(runCli({"-o", good, fifo}),
                    cliFileError(fifo, withReason(readingMessage(6), "not a regular file")));
    expectFileError(runCli({fifo}),
                    cliFileError(fifo, withReason(readingMessage(6), "not a regular file")));
    expectFileError(
        runCli({"-o", good, "/dev/zero"}),
        cliFileError("/dev/zero", withReason(readingMessage(6), "not a regular file")));

    EXPECT_EQ(bytesOf(good), smallDesign);
    // "/dev/zero" would give "/dev/_ero", and "f.pcb" would give "_.pcb"; neither may be created.
    EXPECT_FALSE(fs::exists("/dev/_ero"));
    EXPECT_FALSE(fs::exists(folder.at("_.pcb")));
}

// The pass fails part-way: the old output stays as it was, and nothing of
// the failed run is left in the folder.
TEST(FailedRun, LeavesTheOldOutputAsItWasAndNoTemporaryFile) {
    ScratchFolder folder;
    std::string large = "PCB FILE 4\r\n";
    // The input grows past 2,000,000 bytes so that writing its output exceeds the 100,000-byte
    // limit part-way through.
    while (large.size() < 2'000'000) {
        large += "FT\r\n100 200 900 200 20 1 0\r\n";
    }
    const std::string input = folder.write("board.pcb", large + "ENDPCB\r\n");
    const std::string output = folder.write("_oard.pcb", "the previous output\r\n");

    CliRun run;
    {
        // The inner block ends the limit right after the run, before the checks read any files.
        const FileSizeLimit limit(100'000);
        run = runCli({input});
    }

    EXPECT_EQ(run.status, 1);
    // The message names the output file and the error code and says the output was left as it was.
    EXPECT_EQ(run.err, cliFileError(output,
                                    "Error during the run: disk full (File too large).  "
                                    "Code: 13.  The output file " +
                                        output + " was left as it was."));
    EXPECT_EQ(bytesOf(output), "the previous output\r\n");
    // Only the input and the old output remain, so no temporary file from the failed write was
    // left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator{}), 2);
}

}  // namespace
