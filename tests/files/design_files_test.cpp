/*
 * Checks how designs are opened for a conversion and how their files are let go. An input is
 * accepted only when its first line is an exact header, and it is then held against writers; each
 * failure to open comes back as a cause with its reading message. An output refuses any path that
 * reaches the held input, and it writes aside until CloseFile puts the complete design in place;
 * abandonFile leaves the path as it was. The probes isFree and bytesOf tell from outside whether a
 * file is still held and what its path holds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <ostream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "files/design_files.h"
#include "platform/file_exception.h"
#include "platform/stdio_file.h"
#include "support/file_messages.h"
#include "support/open_probe.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// The marker in each message is replaced by the cause number, so fileNotFound gives 2 and
// sharingViolation gives 11. The not-a-design message has no marker, so it comes back unchanged.
TEST(FileMessages, CodeTakesThePlaceOfTheMarker) {
    EXPECT_EQ(messageWithCode(fileMessages::cannotOpenInput, CFileException::fileNotFound),
              readingMessage(2));
    EXPECT_EQ(messageWithCode(fileMessages::cannotOpenOutput, CFileException::sharingViolation),
              writingMessage(11));
    EXPECT_EQ(messageWithCode(fileMessages::notADesign, CFileException::badPath),
              "Input file is not an Easytrax or Autotrax file.");
}

// The first line decides; every rejected file is let go again.
struct FirstLine {
    const char* name;
    std::string bytes;
    bool accepted;
};

// Lets gtest show a case by its name rather than its bytes, some of which are control characters.
void PrintTo(const FirstLine& line, std::ostream* out) {
    *out << line.name;
}

class InputFirstLine : public testing::TestWithParam<FirstLine> {};

TEST_P(InputFirstLine, IsAcceptedOnlyWhenItIsAHeaderLine) {
    ScratchFolder folder;
    const std::string path = folder.write("in.pcb", GetParam().bytes);

    DesignFileResult input = openInputDesign(path);

    // A rejected header is not an open failure: the cause stays 0 and only the message tells.
    EXPECT_EQ(input.cause, 0);
    if (GetParam().accepted) {
        ASSERT_TRUE(input);
        EXPECT_EQ(input.message, "");
        EXPECT_FALSE(isFree(path)) << "the accepted input must be held without sharing";
        char next[80];
        // The next line comes back ending in a bare \n although the file holds FT\r\n, so reading
        // drops the \r. It also shows that the header line has already been consumed.
        input.file->readPiece(next, sizeof next);
        EXPECT_STREQ(next, "FT\n") << "the input stays positioned after its first line";
    } else {
        EXPECT_FALSE(input);
        EXPECT_EQ(input.message, "Input file is not an Easytrax or Autotrax file.");
        EXPECT_TRUE(isFree(path)) << "a rejected input must be closed";
    }
    EXPECT_EQ(bytesOf(path), GetParam().bytes);
}

// Every table entry shares this body, so only the first line differs between accepted and rejected
// cases.
std::string withBody(std::string header) {
    return header + "FT\r\n1 2 3 4 5 1\r\nENDPCB\r\n";
}

// Only PCB FILE 4 or 5, in upper case and without blanks, followed at once by CRLF or LF, is
// accepted. A missing line end, a Ctrl-Z or NUL before it, a byte order mark, a leading empty line
// or extra characters reject the file.
INSTANTIATE_TEST_SUITE_P(
    Table, InputFirstLine,
    testing::Values(FirstLine{"Version4", withBody("PCB FILE 4\r\n"), true},
                    FirstLine{"Version5CrLf", withBody("PCB FILE 5\r\n"), true},
                    FirstLine{"LfAlone", withBody("PCB FILE 4\n"), true},
                    FirstLine{"Empty", "", false},
                    FirstLine{"LowerCase", withBody("pcb file 4\r\n"), false},
                    FirstLine{"BlankBeforeLineEnd", withBody("PCB FILE 4 \r\n"), false},
                    FirstLine{"BlankInFront", withBody(" PCB FILE 4\r\n"), false},
                    FirstLine{"OtherVersion", withBody("PCB FILE 6\r\n"), false},
                    FirstLine{"EmptyLineFirst", withBody("\r\nPCB FILE 4\r\n"), false},
                    FirstLine{"ByteOrderMark", withBody("\xEF\xBB\xBFPCB FILE 4\r\n"), false},
                    FirstLine{"NoLineEnd", "PCB FILE 4", false},
                    FirstLine{"CtrlZBeforeLineEnd", "PCB FILE 4\x1a\r\nFT\r\n", false},
                    FirstLine{"NulInside", std::string("PCB FILE 4\0\r\n", 13), false},
                    FirstLine{"LongerLine", withBody("PCB FILE 4" + std::string(90, 'x') + "\r\n"),
                              false}),
    [](const testing::TestParamInfo<FirstLine>& param) { return param.param.name; });

// Inputs that cannot be opened: the message carries the cause, nothing is held.
TEST(InputDesign, FailuresToOpenGiveTheirCause) {
    ScratchFolder folder;
    const std::string plain = folder.write("plain.pcb", smallDesign);
    fs::create_directory(folder.path() / "folder.pcb");
    // A FIFO with no writer: opening it must neither wait nor succeed.
    ASSERT_EQ(::mkfifo(folder.at("fifo.pcb").c_str(), 0600), 0);

    // Each path fails at the open for its own reason. plain + "/in.pcb" treats a regular file as a
    // folder, and /dev/null is refused with the same cause as the FIFO.
    const struct {
        std::string path;
        int cause;
    } cases[] = {
        {folder.at("missing.pcb"), 2},
        {folder.at("no-such-folder/in.pcb"), 3},
        {plain + "/in.pcb", 3},  // a file where a folder should be
        {folder.at("folder.pcb"), 5},
        {folder.at("fifo.pcb"), 6},
        {"/dev/null", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const DesignFileResult input = openInputDesign(c.path);
        EXPECT_FALSE(input);
        EXPECT_EQ(input.cause, c.cause);
        EXPECT_EQ(input.message, readingMessage(c.cause));
    }
}

// Readers of the command line share a design; the dialog's hold shares it
// with nobody.
TEST(InputDesign, HeldByAnotherOpenIsASharingViolationUnlessBothAreReaders) {
    // Only two readers may hold the same design at once. Any pairing with an exclusive hold fails
    // the second open with 11, the sharing violation.
    const struct {
        InputSharing first;
        InputSharing second;
        int cause;
    } cases[] = {
        {InputSharing::exclusive, InputSharing::exclusive, 11},
        {InputSharing::exclusive, InputSharing::readers, 11},
        {InputSharing::readers, InputSharing::exclusive, 11},
        {InputSharing::readers, InputSharing::readers, 0},
    };
    for (const auto& [firstSharing, secondSharing, cause] : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(firstSharing) << " then "
                                        << static_cast<int>(secondSharing));
        ScratchFolder folder;
        const std::string path = folder.write("in.pcb", smallDesign);
        const DesignFileResult first = openInputDesign(path, firstSharing);
        ASSERT_TRUE(first);

        const DesignFileResult second = openInputDesign(path, secondSharing);

        EXPECT_EQ(second.cause, cause);
        EXPECT_EQ(static_cast<bool>(second), cause == 0);
        if (cause != 0) {
            EXPECT_EQ(second.message, readingMessage(cause));
        }
        EXPECT_TRUE(first.file->isOpen()) << "the first holder keeps the file";
    }
}

// Reading the memory of this process from address 0 fails with EIO after the
// open and the lock have succeeded: the first line cannot be read.
TEST(InputDesign, ReadErrorOnTheFirstLineIsReportedAndLetsTheFileGo) {
    const std::string path = "/proc/self/mem";
    // isFree doubles as a check that the file can be opened here at all; where it cannot, the test
    // has nothing to prove.
    if (!isFree(path)) {
        GTEST_SKIP() << path << " cannot be opened here";
    }

    const DesignFileResult input = openInputDesign(path);

    EXPECT_FALSE(input);
    // The open and the lock succeed, so the cause comes from the first read, and the file must be
    // closed before the result returns.
    EXPECT_EQ(input.cause, 10);
    EXPECT_EQ(input.message, readingMessage(10));
    EXPECT_TRUE(isFree(path)) << "the input must be closed after the failed read";
}

// However the output names the input, the input is refused and left alone.
TEST(OutputDesign, ThatIsTheHeldInputIsRefusedAndTheInputKept) {
    ScratchFolder folder;
    const std::string input = folder.write("_put.pcb", smallDesign);
    fs::create_hard_link(input, folder.path() / "hard.pcb");
    fs::create_symlink(input, folder.path() / "soft.pcb");
    fs::create_symlink("_put.pcb", folder.path() / "relative.pcb");
    // The input name already begins with '_', so the output path derived from it is the input
    // itself, the first of the four names tried below.
    ASSERT_EQ(outputPathFor(input), input);

    // A shared hold keeps writers out as an exclusive one does.
    for (const auto sharing : {InputSharing::exclusive, InputSharing::readers}) {
        const DesignFileResult held = openInputDesign(input, sharing);
        ASSERT_TRUE(held);
        // The same file is reached by its own path, a hard link, an absolute symbolic link and a
        // relative one. Each is refused with 11 and the input bytes stay as they were.
        for (const std::string& output :
             {input, folder.at("hard.pcb"), folder.at("soft.pcb"), folder.at("relative.pcb")}) {
            SCOPED_TRACE(output);
            const DesignFileResult result = openOutputDesign(output);
            EXPECT_FALSE(result);
            EXPECT_EQ(result.cause, 11);
            EXPECT_EQ(result.message, writingMessage(11));
            EXPECT_EQ(bytesOf(input), smallDesign);
        }
    }
}

TEST(OutputDesign, FailuresToOpenGiveTheirCause) {
    ScratchFolder folder;
    fs::create_directory(folder.path() / "folder.pcb");
    ASSERT_EQ(::mkfifo(folder.at("fifo.pcb").c_str(), 0600), 0);
    // A symbolic link to /dev/full is refused by the default output kind; the conversion test
    // reaches /dev/full only through OutputKind::anyFile.
    fs::create_symlink("/dev/full", folder.path() / "full.pcb");
    const struct {
        std::string path;
        int cause;
    } cases[] = {
        {folder.at("folder.pcb"), 5},
        {folder.at("no-such-folder/out.pcb"), 3},
        {folder.at("fifo.pcb"), 6},
        {folder.at("full.pcb"), 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const DesignFileResult output = openOutputDesign(c.path);
        EXPECT_FALSE(output);
        EXPECT_EQ(output.cause, c.cause);
        EXPECT_EQ(output.message, writingMessage(c.cause));
    }
}

TEST(OutputDesign, ExistingFileIsHeldAndKeptUntilTheCompleteDesignReplacesIt) {
    ScratchFolder folder;
    const std::string path = folder.write("_ut.pcb", std::string(1000, 'x'));

    DesignFileResult output = openOutputDesign(path);

    ASSERT_TRUE(output);
    EXPECT_EQ(output.message, "");
    EXPECT_FALSE(isFree(path));
    // The write goes elsewhere: the existing bytes stay at the path until CloseFile puts the new
    // text there, with its LF turned into CRLF.
    output.file->writeText("PCB FILE 4\n");
    EXPECT_EQ(bytesOf(path), std::string(1000, 'x'));
    CloseFile(output.file);
    EXPECT_EQ(bytesOf(path), "PCB FILE 4\r\n");
}

TEST(OutputDesign, AbandonedLeavesThePathAsItWas) {
    ScratchFolder folder;
    const std::string path = folder.write("_ut.pcb", "old\r\n");
    std::unique_ptr<CStdioFile> slot = openOutputDesign(path).file;
    ASSERT_TRUE(slot);
    EXPECT_TRUE(slot->replacesWhole());
    // Three blocks of text, so the abandoned output holds more than one block's worth.
    slot->writeText(std::string(3 * CStdioFile::blockSize, 'x'));

    abandonFile(slot);

    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(bytesOf(path), "old\r\n");
    // A single entry in the folder shows that no temporary file remains after the abandon.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator{}), 1);
    EXPECT_TRUE(isFree(path));
}

TEST(InputDesign, IsUnchangedUntilWrittenOrReplaced) {
    ScratchFolder folder;
    const std::string path = folder.write("in.pcb", smallDesign);
    const DesignFileResult input = openInputDesign(path);
    ASSERT_TRUE(input);
    // A rewrite of the path through folder.write is enough to turn the answer to false while the
    // file stays open.
    EXPECT_TRUE(inputUnchanged(*input.file));

    folder.write("in.pcb", "garbage\n");
    EXPECT_FALSE(inputUnchanged(*input.file));
}

// CloseFile on a new path writes the text out with CRLF, lets the file go and empties the slot.
// Called again on the empty slot, it does nothing.
TEST(CloseFileSlot, ClosesWritesOutAndEmptiesTheSlot) {
    ScratchFolder folder;
    const std::string path = folder.at("_ut.pcb");
    std::unique_ptr<CStdioFile> slot = openOutputDesign(path).file;
    ASSERT_TRUE(slot);
    slot->writeText("FT\n");

    CloseFile(slot);

    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(bytesOf(path), "FT\r\n");
    EXPECT_TRUE(isFree(path));
    EXPECT_NO_THROW(CloseFile(slot)) << "an empty slot is left alone";
}

}  // namespace
