// Several inputs in one call: outputs that are the same file, inputs that are
// the outputs of others, and -d.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/file_messages.h"
#include "support/run_cli.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Two designs whose conversions can be told apart.
const std::string designA = std::string(smallDesign);
// designA under the settings used here: its one track on layer 1, then a copy on layer 9 at width
// 40 instead of 20. "--power 6" adds nothing because designA has no record on layer 6.
const std::string convertedA =
    "PCB FILE 4\r\nFT\r\n100 200 900 200 20 1 0\r\nFT\r\n100 200 900 200 40 9 0\r\nENDPCB\r\n";
// designB's coordinates differ from designA's, so a converted designB never equals convertedA.
// That is how each test tells which input was converted.
const std::string designB = "PCB FILE 4\r\nFT\r\n5 5 50 5 20 1 0\r\nENDPCB\r\n";

// Builds the exact standard-error line for an input whose output was already claimed by the input
// named first.
std::string refused(const std::string& input, const std::string& output, const std::string& first) {
    return "cuprena-cli: " + input + ": not converted: its output " + output +
           " is the output of " + first + " already\n";
}

// An output name replaces the first character of the file name with "_", so "PRJ.PCB" and
// "YRJ.PCB" both map to "_RJ.PCB". Inputs are taken in argument order, so PRJ.PCB claims the name
// first.
TEST(Batch, TwoInputsWithOneOutputNameConvertTheFirstAndRefuseTheSecond) {
    ScratchFolder folder;
    folder.write("PRJ.PCB", designA);
    folder.write("YRJ.PCB", designB);

    const CliRun run = runCli({"--power", "6", "PRJ.PCB", "YRJ.PCB"}, folder.path().string());

    // The first input is converted, yet one refusal makes the run exit with 1.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, refused("YRJ.PCB", "_RJ.PCB", "PRJ.PCB"));
    EXPECT_EQ(bytesOf(folder.at("_RJ.PCB")), convertedA);
    EXPECT_EQ(bytesOf(folder.at("YRJ.PCB")), designB);
}

// Different names, one file: outputs are compared as files on disk.
TEST(Batch, OutputsThatAreOneFileUnderTwoNamesAreACollisionToo) {
    ScratchFolder folder;
    fs::create_directory(folder.path() / "a");
    fs::create_directory(folder.path() / "b");
    folder.write("a/ax.pcb", designA);
    folder.write("b/by.pcb", designB);
    folder.write("a/_x.pcb", "old\r\n");
    // a/_x.pcb and b/_y.pcb are the output names of ax.pcb and by.pcb. The hard link makes them
    // one file, so the second input is refused although the two paths differ.
    fs::create_hard_link(folder.path() / "a/_x.pcb", folder.path() / "b/_y.pcb");
    // link points at folder a, so link/_q.pcb and a/_q.pcb name one file that only the first
    // conversion creates.
    fs::create_directory_symlink("a", folder.path() / "link");
    folder.write("a/aq.pcb", designA);
    folder.write("a/rq.pcb", designB);
    // b/ax.pcb has the same file name as a/ax.pcb, so with "-d link" both outputs are link/_x.pcb,
    // which is a/_x.pcb.
    folder.write("b/ax.pcb", designB);

    const struct {
        std::vector<std::string> arguments;
        std::string err;
        std::string firstOutput;
    } cases[] = {
        // An existing output reached through a hard link.
        {{"a/ax.pcb", "b/by.pcb"}, refused("b/by.pcb", "b/_y.pcb", "a/ax.pcb"), "a/_x.pcb"},
        // A new output in one folder reached under two names.
        {{"a/aq.pcb", "link/rq.pcb"},
         refused("link/rq.pcb", "link/_q.pcb", "a/aq.pcb"),
         "a/_q.pcb"},
        // Designs of one name from two folders, written into one -d folder.
        {{"-d", "link", "a/ax.pcb", "b/ax.pcb"},
         refused("b/ax.pcb", "link/_x.pcb", "a/ax.pcb"),
         "a/_x.pcb"},
    };
    // The cases share one folder and run in order. Each first input writes convertedA again, so no
    // case depends on the one before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const CliRun run = runCli(c.arguments, folder.path().string());

        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(bytesOf(folder.at(c.firstOutput)), convertedA);
    }
    // a/_x.pcb now holds convertedA while its hard link b/_y.pcb still holds the old bytes, so
    // writing an output replaces the file rather than rewriting it through the link.
    EXPECT_EQ(bytesOf(folder.at("b/_y.pcb")), "old\r\n") << "the refused input wrote nothing";
}

// "cuprena-cli *.PCB" run twice meets the first run's outputs as inputs.
TEST(Batch, AnInputThatIsTheOutputOfAnotherIsSkippedWithANote) {
    ScratchFolder folder;
    folder.write("PRJ.PCB", designA);
    fs::create_directory(folder.path() / "out");
    const std::string note =
        "cuprena-cli: _RJ.PCB: note: skipped, as it is the output of PRJ.PCB\n";

    // The third case shows that -q drops the note without changing what gets converted.
    const struct {
        std::vector<std::string> arguments;
        std::string err;
        std::string output;  // the skipped input, converted from PRJ.PCB
    } cases[] = {
        {{"PRJ.PCB", "_RJ.PCB"}, note, "_RJ.PCB"},
        {{"_RJ.PCB", "PRJ.PCB"}, note, "_RJ.PCB"},
        {{"-q", "_RJ.PCB", "PRJ.PCB"}, "", "_RJ.PCB"},
        {{"-d", "out", "out/_RJ.PCB", "PRJ.PCB"},
         "cuprena-cli: out/_RJ.PCB: note: skipped, as it is the output of PRJ.PCB\n",
         "out/_RJ.PCB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        // A stale output is planted first, so the input that will be skipped exists as a file in
        // every case.
        folder.write(c.output, "from an earlier run\r\n");

        const CliRun run = runCli(c.arguments, folder.path().string());

        // A skip is only a note, so the run succeeds. The file ends as PRJ.PCB's conversion
        // whichever input comes first.
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(bytesOf(folder.at(c.output)), convertedA);
    }
}

// Its own output, with no other input to blame: refused as the dialog does.
TEST(Batch, AnInputThatIsItsOwnOutputKeepsItsSharingViolation) {
    // The "_" name of "_x.pcb" is itself, and no other input claims it.
    ScratchFolder folder;
    folder.write("_x.pcb", designB);
    folder.write("in.pcb", designA);

    const CliRun run = runCli({"_x.pcb", "in.pcb"}, folder.path().string());

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, cliFileError("_x.pcb", withReason(writingMessage(11),
                                                         "the output would be the input itself")));
    EXPECT_EQ(bytesOf(folder.at("_x.pcb")), designB);
    // The refusal does not stop the next input: "in.pcb" is still converted to "_n.pcb".
    EXPECT_EQ(bytesOf(folder.at("_n.pcb")), convertedA);
}

// A -d given between inputs applies to all of them, including the one before it. "one.pcb" gives
// "_ne.pcb" and "two.pcb" gives "_wo.pcb".
TEST(OutputDir, EachOutputGoesIntoTheFolderByItsUnderscoreName) {
    ScratchFolder folder;
    fs::create_directory(folder.path() / "a");
    fs::create_directory(folder.path() / "b");
    fs::create_directory(folder.path() / "out");
    folder.write("a/one.pcb", designA);
    folder.write("b/two.pcb", designA);

    const CliRun run =
        runCli({"a/one.pcb", "--output-dir=out/", "b/two.pcb"}, folder.path().string());

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(bytesOf(folder.at("out/_ne.pcb")), convertedA);
    EXPECT_EQ(bytesOf(folder.at("out/_wo.pcb")), convertedA);
    // Each source folder holds only its input, so nothing was written beside the inputs.
    EXPECT_EQ(entryCount(folder.path() / "a"), 1u);
    EXPECT_EQ(entryCount(folder.path() / "b"), 1u);
}

TEST(OutputDir, AFolderThatIsNotThereConvertsNothing) {
    ScratchFolder folder;
    folder.write("in.pcb", designA);
    folder.write("file", "");

    const struct {
        std::string folder;
        std::string problem;
    } cases[] = {
        {"missing", "does not exist"},
        {"file", "is not a folder"},
        {"file/below", "is not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const CliRun run = runCli({"-d", c.folder, "in.pcb"}, folder.path().string());

        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "cuprena-cli: " + c.folder + ": the output folder (-d) " + c.problem +
                               "; nothing was converted\n");
        // Only "in.pcb" and "file" remain: the folder is checked before any input is converted.
        EXPECT_EQ(entryCount(folder.path()), 2u);
    }
}

}  // namespace
