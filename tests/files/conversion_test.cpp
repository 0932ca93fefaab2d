// One run between two opened files, as both front ends make it: how it ends,
// what becomes of the output, and that the result says so.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "files/conversion.h"
#include "files/design_files.h"
#include "platform/stdio_file.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// A finished run takes the output slot and empties it while the input stays open. The path then
// holds the new design with every line ended by \r\n, and the old bytes are gone.
TEST(Conversion, DonePutsTheOutputInPlaceAndEmptiesTheSlot) {
    ScratchFolder folder;
    DesignFileResult input = openInputDesign(folder.write("in.pcb", smallDesign));
    DesignFileResult output = openOutputDesign(folder.write("_n.pcb", "old\r\n"));
    ASSERT_TRUE(input && output);

    const ConversionResult result = convertDesign(*input.file, output.file, firstRunOptions());

    EXPECT_TRUE(result.ok());
    EXPECT_EQ(output.file, nullptr);
    EXPECT_TRUE(input.file->isOpen());
    EXPECT_EQ(bytesOf(folder.at("_n.pcb")),
              "PCB FILE 4\r\nFT\r\n100 200 900 200 20 1 0\r\n"
              "FT\r\n100 200 900 200 40 9 0\r\nENDPCB\r\n");
}

// Both files are opened first and the input is rewritten afterwards, so only the run itself can
// notice the change. The slot is still emptied and the old output kept. The two entries left in
// the folder show that no temporary file stayed.
TEST(Conversion, AnInputChangedDuringTheRunLeavesTheOutputAsItWas) {
    ScratchFolder folder;
    const std::string path = folder.write("in.pcb", smallDesign);
    DesignFileResult input = openInputDesign(path);
    DesignFileResult output = openOutputDesign(folder.write("_n.pcb", "old\r\n"));
    ASSERT_TRUE(input && output);
    folder.write("in.pcb", "PCB FILE 4\r\nENDPCB\r\n");  // written in place by someone else

    const ConversionResult result = convertDesign(*input.file, output.file, firstRunOptions());

    EXPECT_EQ(result.outcome, ConversionResult::Outcome::inputChanged);
    EXPECT_EQ(output.file, nullptr);
    EXPECT_EQ(bytesOf(folder.at("_n.pcb")), "old\r\n");
    EXPECT_EQ(entryCount(folder.path()), 2u);
}

// A file replaced only whole keeps what it held; a stream has had part of
// the design and is named incomplete.
TEST(Conversion, AFailedWriteIsReportedAsAValue) {
    ScratchFolder folder;
    std::string large = "PCB FILE 4\r\n";
    // The design grows past 600'000 bytes, so the output outgrows the 100'000-byte limit set below
    // and a write fails partway.
    while (large.size() < 600'000) {
        large += "FT\r\n100 200 900 200 20 1 0\r\n";
    }
    const std::string inputPath = folder.write("in.pcb", large);
    const std::string outputPath = folder.write("_n.pcb", "old\r\n");
    {
        DesignFileResult input = openInputDesign(inputPath);
        DesignFileResult output = openOutputDesign(outputPath);
        ASSERT_TRUE(input && output);
        // The limit lasts only for this block, so the second half writes without it. The failure
        // arrives as diskFull, code 13, with the system's words for a file grown too large.
        const FileSizeLimit limit(100'000);
        const ConversionResult result = convertDesign(*input.file, output.file, firstRunOptions());

        EXPECT_EQ(result.outcome, ConversionResult::Outcome::failed);
        EXPECT_TRUE(result.fileError);
        EXPECT_EQ(result.cause, CFileException::diskFull);
        EXPECT_EQ(result.failedFile, outputPath);
        EXPECT_EQ(result.failure, "disk full (File too large).  Code: 13.");
        EXPECT_EQ(outputFateText(outputPath, result),
                  "The output file " + outputPath + " was left as it was.");
        EXPECT_EQ(output.file, nullptr);
    }
    // Checked once the block has let both files go: the old bytes survive and only the input and
    // output remain.
    EXPECT_EQ(bytesOf(outputPath), "old\r\n");
    EXPECT_EQ(entryCount(folder.path()), 2u);

    DesignFileResult input = openInputDesign(inputPath);
    // /dev/full takes the open but refuses writes, and it needs anyFile to be accepted at all. The
    // failure then reads as no space left, and the fate text calls the stream incomplete rather
    // than left alone.
    DesignFileResult stream = openOutputDesign("/dev/full", OutputKind::anyFile);
    ASSERT_TRUE(input && stream);
    const ConversionResult result = convertDesign(*input.file, stream.file, firstRunOptions());
    EXPECT_EQ(result.failure, "disk full (No space left on device).  Code: 13.");
    EXPECT_EQ(outputFateText("/dev/full", result), "The output file /dev/full is incomplete.");
}

}  // namespace
