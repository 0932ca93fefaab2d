/*
 * Tests how CStdioFile turns disk text into memory text and back. Reading drops the CR of each CR
 * LF, keeps a lone CR and NUL, and stops at the first Ctrl-Z; readPiece hands out at most 39
 * characters, ending early after an LF, and rewind and fillWindow/consume give the same text.
 * Writing turns each LF into CR LF, while reserve/commit passes bytes unchanged. The kernels
 * expandLineFeeds and collapseLineEnds run under every runnable SimdLevel through SimdLevelInUse.
 * Further tests count system calls and check sharing and the causes that failed opens and writes
 * report.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>

#include <memory>
#include <random>

#include "platform/file_exception.h"
#include "platform/line_feeds.h"
#include "platform/stdio_file.h"
#include "simd_levels.h"
#include "support/open_probe.h"
#include "support/pass_harness.h"

namespace {

// A 40-byte buffer holds at most 39 characters plus the NUL that readPiece stores after them, as
// the Pieces cases show.
constexpr std::size_t pieceSize = 40;

// Every piece of a file, as the pass reads them.
std::vector<std::string> pieces(const std::filesystem::path& path) {
    CStdioFile file;
    file.open(path, CStdioFile::Mode::read);
    std::vector<std::string> result;
    char buffer[pieceSize];
    // readPiece returns 0 only when the input ends; each piece is copied with its length, so an
    // embedded NUL survives.
    while (const std::size_t n = file.readPiece(buffer, pieceSize)) {
        result.emplace_back(buffer, n);
    }
    return result;
}

std::string readAll(const std::filesystem::path& path) {
    std::string text;
    for (const auto& piece : pieces(path)) {
        text += piece;
    }
    return text;
}

// Counts of read and write system calls made by this process so far.
std::pair<long, long> systemCalls() {
    // The kernel counts this process's read and write system calls under syscr and syscw; each
    // stays -1 if its key is missing or the file cannot be opened.
    std::ifstream io("/proc/self/io");
    std::string key;
    long value = 0;
    long reads = -1;
    long writes = -1;
    while (io >> key >> value) {
        if (key == "syscr:") {
            reads = value;
        } else if (key == "syscw:") {
            writes = value;
        }
    }
    return {reads, writes};
}

struct Translation {
    const char* name;
    std::string onDisk;
    std::string inMemory;
};

// Makes gtest name a case by its name field instead of printing its strings.
void PrintTo(const Translation& t, std::ostream* os) {
    *os << t.name;
}

class ReadTranslation : public testing::TestWithParam<Translation> {};

TEST_P(ReadTranslation, DeliversTheTextOfTheLines) {
    ScratchFolder folder;
    EXPECT_EQ(readAll(folder.write("f", GetParam().onDisk)), GetParam().inMemory);
}

using namespace std::string_literals;

// In CrCrLf only the CR next to the LF is dropped, so "a\r\r\nb" reads "a\r\nb"; in
// CtrlZEndsTheInput everything from the Ctrl-Z on is ignored, CR LF included.
INSTANTIATE_TEST_SUITE_P(LineEnds, ReadTranslation,
                         testing::Values(Translation{"CrLf", "a\r\nb\r\n", "a\nb\n"},
                                         Translation{"LfAlone", "a\nb", "a\nb"},
                                         Translation{"LoneCrIsACharacter", "a\rb\r\n", "a\rb\n"},
                                         Translation{"CrCrLf", "a\r\r\nb", "a\r\nb"},
                                         Translation{"CrAtTheEnd", "a\r", "a\r"},
                                         Translation{"CtrlZEndsTheInput", "ab\x1a\r\ncd\r\n", "ab"},
                                         Translation{"CrBeforeCtrlZ", "a\r\x1a\n", "a\r"},
                                         Translation{"CtrlZFirst",
                                                     "\x1a"
                                                     "PCB FILE 4\r\n",
                                                     ""},
                                         Translation{"NulIsKept", "a\0b\r\n"s, "a\0b\n"s}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ReadTranslation, CrLfSplitAcrossTheBlockBoundary) {
    ScratchFolder folder;
    // One byte short of a block, so the next byte written is the block's last.
    const std::string head(CStdioFile::blockSize - 1, 'x');
    // The CR is the last byte of the first block, its LF the first of the next.
    EXPECT_EQ(readAll(folder.write("pair", head + "\r\ny\r\n")), head + "\ny\n");
    // A CR at a block's end stays a character when the next block starts with anything but LF.
    EXPECT_EQ(readAll(folder.write("lone", head + "\rz")), head + "\rz");
    // The next block opens with Ctrl-Z, so the CR is kept and nothing after it is read.
    EXPECT_EQ(readAll(folder.write("ctrlz", head + "\r\x1a\n")), head + "\r");
    EXPECT_EQ(readAll(folder.write("end", head + "\r")), head + "\r");
}

TEST(ReadTranslation, ManyBlocksOfCrLfLines) {
    ScratchFolder folder;
    std::string disk;
    std::string memory;
    for (int i = 0; disk.size() < 3 * CStdioFile::blockSize; ++i) {
        // Line lengths vary with i % 45, so CR LF pairs land at many offsets from the block ends.
        const std::string line = std::to_string(i * 7919) + " 200 " + std::string(i % 45, 'q');
        disk += line + "\r\n";
        memory += line + "\n";
    }
    EXPECT_EQ(readAll(folder.write("f", disk)), memory);
}

struct PieceCase {
    const char* name;
    std::string text;
    std::vector<std::size_t> lengths;
};

void PrintTo(const PieceCase& c, std::ostream* os) {
    *os << c.name;
}

class Pieces : public testing::TestWithParam<PieceCase> {};

TEST_P(Pieces, AtMost39CharactersUpToALineFeed) {
    ScratchFolder folder;
    std::vector<std::size_t> lengths;
    for (const auto& piece : pieces(folder.write("f", GetParam().text))) {
        lengths.push_back(piece.size());
    }
    // Line41: 40 letters and CR LF read as 41 characters, a full piece of 39, then "a\n" of 2;
    // EmptyLines gives two pieces because each ends after its LF.
    EXPECT_EQ(lengths, GetParam().lengths);
}

INSTANTIATE_TEST_SUITE_P(
    LineLengths, Pieces,
    testing::Values(PieceCase{"Line38", std::string(37, 'a') + "\n", {38}},
                    PieceCase{"Line39", std::string(38, 'a') + "\r\n", {39}},
                    PieceCase{"Line40", std::string(39, 'a') + "\n", {39, 1}},
                    PieceCase{"Line41", std::string(40, 'a') + "\r\n", {39, 2}},
                    PieceCase{"Line80", std::string(79, 'a') + "\n", {39, 39, 2}},
                    PieceCase{"NoLineEnd", "abc", {3}}, PieceCase{"EmptyLines", "\n\r\n", {1, 1}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Pieces, NulIsStoredAndTerminatesTheText) {
    ScratchFolder folder;
    CStdioFile file;
    file.open(folder.write("f", std::string("ab\0cd\r\nef\n", 10)), CStdioFile::Mode::read);
    char buffer[pieceSize];
    // "ab\0cd\r\n" reads as the 6 characters "ab\0cd\n"; STREQ sees only "ab" because the NUL ends
    // the C string.
    ASSERT_EQ(file.readPiece(buffer, pieceSize), 6u);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(std::string(buffer, 6), std::string("ab\0cd\n", 6));
    ASSERT_EQ(file.readPiece(buffer, pieceSize), 3u);
    EXPECT_STREQ(buffer, "ef\n");
    // At the end the buffer holds an empty string as well as the 0 return.
    EXPECT_EQ(file.readPiece(buffer, pieceSize), 0u);
    EXPECT_STREQ(buffer, "");
}

TEST(Pieces, RewindReadsFromTheStartAgain) {
    ScratchFolder folder;
    const auto path = folder.write("f", "PCB FILE 4\r\nFT\r\n1 2 3 4 5 6\r\n");
    CStdioFile file;
    file.open(path, CStdioFile::Mode::read);
    char buffer[pieceSize];
    while (file.readPiece(buffer, pieceSize)) {
    }
    file.rewind();
    // "PCB FILE 4\r\n" reads as 11 characters.
    ASSERT_EQ(file.readPiece(buffer, pieceSize), 11u);
    EXPECT_STREQ(buffer, "PCB FILE 4\n");
}

// A rewind may serve the buffered start again instead of reading it twice;
// either way the second reading is the first one, whether the first stopped
// after a piece or ran to the end, within one block or across many (with CR
// LF pairs and a Ctrl-Z at block boundaries).
TEST(Pieces, ASecondReadingAfterRewindIsTheFirst) {
    std::string text = "PCB FILE 4\r\n";
    for (int i = 0; i < 200; ++i) {
        text += "FT\r\n" + std::to_string(i) + " 2 3 4 5 6\r\n";
    }
    text += "ENDPCB\r\n\x1atrailing";
    // Shadows the file-level readAll so it keeps reading from the file already open.
    const auto readAll = [](CStdioFile& file) {
        std::string all;
        char buffer[pieceSize];
        while (const std::size_t got = file.readPiece(buffer, pieceSize)) {
            all.append(buffer, got);
        }
        return all;
    };
    ScratchFolder folder;
    const auto path = folder.write("f", text);
    // Three block sizes put the boundaries at different places; 0, 1 and 1000 first pieces mean
    // nothing buffered, the start buffered, or the whole file read before the rewind.
    for (const std::size_t block :
         {CStdioFile::minBlockSize, std::size_t{257}, CStdioFile::blockSize}) {
        for (const int piecesFirst : {0, 1, 1000}) {
            SCOPED_TRACE("block " + std::to_string(block) + ", pieces " +
                         std::to_string(piecesFirst));
            CStdioFile file;
            file.setBlockSize(block);
            file.open(path, CStdioFile::Mode::read);
            char buffer[pieceSize];
            for (int i = 0; i < piecesFirst && file.readPiece(buffer, pieceSize); ++i) {
            }
            file.rewind();
            const std::string first = readAll(file);
            file.rewind();
            EXPECT_EQ(readAll(file), first);
            // The bytes after the Ctrl-Z never appear, and endedAtCtrlZ reports why reading
            // stopped.
            EXPECT_TRUE(file.endedAtCtrlZ());
            EXPECT_EQ(first.substr(0, 14), "PCB FILE 4\nFT\n");
            // Before the Ctrl-Z lie 402 CR LF pairs: one in the header, two in each of 200
            // records, one after ENDPCB.
            EXPECT_EQ(first.size(), text.find('\x1a') - 402);  // each CR LF is one LF
        }
    }
}

TEST(Writing, EveryLineFeedBecomesCrLf) {
    ScratchFolder folder;
    const auto path = folder.at("out");
    CStdioFile file;
    file.open(path, CStdioFile::Mode::write);
    file.writeText("PCB FILE 4\n");
    file.writeText("a\rb\n\nlast");
    // The length is given, so the NUL is written and its LF still expands.
    file.writeText(std::string_view("x\0y\n", 4));
    // A literal becomes a string_view ending at its first NUL, so only "cut" is written.
    file.writeText("cut\0ignored");
    file.close();
    // 31 bytes: 12 for the header, 11 for "a\rb\r\n\r\nlast", 5 for "x\0y\r\n" and 3 for "cut";
    // the lone CR goes out as it is.
    EXPECT_EQ(bytesOf(path), std::string("PCB FILE 4\r\na\rb\r\n\r\nlastx\0y\r\ncut", 31));
}

TEST(Writing, TextsLargerThanTheBufferAndAcrossItsEnd) {
    ScratchFolder folder;
    const auto path = folder.at("out");
    std::string text;
    for (int i = 0; text.size() < 3 * CStdioFile::blockSize; ++i) {
        // Lines of 0 to 60 letters (i % 61), so LFs fall at every offset of the buffer's end.
        text += std::string(i % 61, 'a' + static_cast<char>(i % 26)) + "\n";
    }
    CStdioFile file;
    file.open(path, CStdioFile::Mode::write);
    file.writeText("start\n");
    file.writeText(text);
    file.close();
    EXPECT_EQ(bytesOf(path), crlf("start\n" + text));
}

// Texts of every length up to a few vectors, LFs dense, sparse, missing and
// first or last, each in a buffer of exactly its size, so that a read past
// its end is a sanitizer's finding.
TEST(Writing, EveryLevelExpandsLineFeedsAlike) {
    // Fixed seeds give the same texts on every run.
    std::mt19937 random(7);
    std::vector<std::string> texts = {
        "", "\n", "\n\n\n", std::string(100, '\n'), std::string(100, 'x'), "a\rb\r\n\n"};
    for (std::size_t length = 1; length < 200; ++length) {
        for (const int lineFeedPercent : {3, 30, 90}) {
            std::string text(length, ' ');
            for (char& c : text) {
                c = static_cast<int>(random() % 100) < lineFeedPercent
                        ? '\n'
                        : static_cast<char>('a' + random() % 26);
            }
            texts.push_back(text);
        }
    }
    for (const SimdLevel level : runnableSimdLevels()) {
        const SimdLevelInUse inUse(level);
        for (const std::string& text : texts) {
            // A heap copy with one zeroed byte after the text, so a read beyond it is a heap
            // overflow that a sanitizer reports.
            const auto exact = std::make_unique<char[]>(text.size() + 1);
            std::memcpy(exact.get(), text.data(), text.size());
            // At most two output bytes per input byte plus expansionSlack; the '?' fill sits
            // beyond the returned end, which bounds the compared text.
            std::string out(2 * text.size() + expansionSlack, '?');
            char* end = expandLineFeeds(out.data(), exact.get(), text.size());
            EXPECT_EQ(std::string(out.data(), end), crlf(text))
                << simdLevelName(level) << ", " << text.size() << " characters";
        }
    }
}

// The same texts for reading, CRs among the LFs: each level drops exactly
// the CRs that an LF follows, in place, and never writes past the text.
TEST(ReadTranslation, EveryLevelDropsTheCrOfEachCrLfAlike) {
    std::mt19937 random(5);
    std::vector<std::string> texts = {"", "\r", "\r\n", "\r\r\n\n\r", std::string(100, '\r')};
    for (std::size_t length = 1; length < 200; ++length) {
        for (const int percent : {3, 30, 90}) {
            std::string text(length, ' ');
            for (char& c : text) {
                const int roll = static_cast<int>(random() % 100);
                // Half the chosen percentage is CR and half LF, the rest 'x': at 30, rolls 0 to 14
                // give CR and 15 to 29 give LF, so pairs, lone CRs and CR runs all occur.
                c = roll < percent / 2 ? '\r' : roll < percent ? '\n' : 'x';
            }
            texts.push_back(text);
        }
    }
    for (const SimdLevel level : runnableSimdLevels()) {
        const SimdLevelInUse inUse(level);
        for (const std::string& text : texts) {
            std::string expected;
            for (std::size_t i = 0; i < text.size(); ++i) {
                // Reference rule: a CR goes only when an LF follows it; a CR at the text's end
                // stays.
                if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
                    expected += text[i];
                }
            }
            const auto exact = std::make_unique<char[]>(text.size() + 1);
            std::memcpy(exact.get(), text.data(), text.size());
            // Works on the exact copy in place and returns the new length.
            const std::size_t size = collapseLineEnds(exact.get(), text.size());
            EXPECT_EQ(std::string(exact.get(), size), expected)
                << simdLevelName(level) << ", " << text.size() << " characters";
        }
    }
}

TEST(Writing, ReservedTextGoesOutAsItIs) {
    ScratchFolder folder;
    const auto path = folder.at("out");
    CStdioFile file;
    file.setBlockSize(CStdioFile::minBlockSize);
    file.open(path, CStdioFile::Mode::write);
    std::string expected;
    for (int i = 0; i < 100; ++i) {
        file.writeText("a\n");
        // A bare LF and a CR LF: reserved text is not expanded, so they reach the disk unchanged
        // while the "a\n" before them becomes CR LF.
        constexpr std::string_view raw = "FT\r\n1 2\n\r\n";
        char* out = file.reserve(raw.size());
        std::memcpy(out, raw.data(), raw.size());
        // commit takes the end of what was filled; with the smallest blocks, 100 rounds cross many
        // block ends.
        file.commit(out + raw.size());
        expected += "a\r\nFT\r\n1 2\n\r\n";
    }
    file.close();
    EXPECT_EQ(bytesOf(path), expected);
}

// With small blocks, every position of a CR LF, a lone CR and 0x1A relative
// to a block's end comes up in a few kilobytes.
TEST(ReadTranslation, SmallBlocksGiveTheSameText) {
    ScratchFolder folder;
    std::string disk;
    std::string memory;
    for (int i = 0; disk.size() < 3000; ++i) {
        // Every fifth line has a lone CR before its number and every third ends in LF alone; each
        // still reads as the line plus LF.
        const std::string line = std::string(static_cast<std::size_t>(i % 7), 'x') +
                                 (i % 5 == 0 ? "\r" : "") + std::to_string(i);
        disk += line + (i % 3 == 0 ? "\n" : "\r\n");
        memory += line + "\n";
    }
    // The file ends in CR, Ctrl-Z, CR LF: the CR before the Ctrl-Z is kept and the rest is not
    // read, hence memory + "\r".
    const auto path = folder.write("f", disk + "\r\x1a\r\n");
    for (const SimdLevel level : runnableSimdLevels()) {
        const SimdLevelInUse inUse(level);
        // Forty consecutive block sizes shift each pattern across the block ends.
        for (std::size_t block = CStdioFile::minBlockSize; block < CStdioFile::minBlockSize + 40;
             ++block) {
            CStdioFile file;
            file.setBlockSize(block);
            file.open(path, CStdioFile::Mode::read);
            std::string text;
            char buffer[pieceSize];
            while (const std::size_t n = file.readPiece(buffer, pieceSize)) {
                text.append(buffer, n);
            }
            ASSERT_EQ(text, memory + "\r") << simdLevelName(level) << ", blocks of " << block;
        }
    }
}

TEST(Window, FillKeepsWhatTheWindowHoldsAndReadsBehindIt) {
    ScratchFolder folder;
    std::string disk;
    std::string memory;
    for (int i = 0; disk.size() < 5000; ++i) {
        disk += std::to_string(i * 37) + "\r\n";
        memory += std::to_string(i * 37) + "\n";
    }
    CStdioFile file;
    file.setBlockSize(CStdioFile::minBlockSize);
    file.open(folder.write("f", disk), CStdioFile::Mode::read);
    std::string text;
    // Takes run 1, 8, 15, then onward by sevens through step % 50 + 7, so they end at many places
    // in the window.
    for (std::size_t step = 1;; step = step % 50 + 7) {
        const std::string_view window = file.fillWindow(CStdioFile::windowKeep);
        if (window.empty()) {
            break;
        }
        // Short only at the end of the input, where it holds all the rest.
        if (window.size() < CStdioFile::windowKeep) {
            EXPECT_EQ(text.size() + window.size(), memory.size());
        }
        const std::size_t take = std::min(step, window.size());
        text.append(window.substr(0, take));
        // Marks the taken characters as used, so the next fillWindow starts after them.
        file.consume(take);
    }
    EXPECT_EQ(text, memory);
}

TEST(Blocks, ReadsAndWritesGoToTheSystemInLargeBlocks) {
    ScratchFolder folder;
    std::string design;
    // Each 32-byte record reads as two pieces; 125,000 records give 250,000 pieces, above the
    // 200,000 checked below.
    while (design.size() < 4'000'000) {
        design += "FT\r\n1000 2000 3000 4000 10 1 0\r\n";
    }
    const auto inputPath = folder.write("in", design);
    const auto before = systemCalls();
    ASSERT_GE(before.first, 0) << "/proc/self/io is not readable";
    CStdioFile input;
    CStdioFile output;
    input.open(inputPath, CStdioFile::Mode::read);
    output.open(folder.at("out"), CStdioFile::Mode::write);
    char buffer[pieceSize];
    std::size_t pieceCount = 0;
    while (input.readPiece(buffer, pieceSize)) {
        // Each piece ends in a NUL, so writeText takes it up to the NUL; its LFs turn back into CR
        // LF, so the output matches the input byte for byte.
        output.writeText(buffer);
        ++pieceCount;
    }
    output.close();
    const auto after = systemCalls();
    EXPECT_GT(pieceCount, 200'000u);
    // Four megabytes within 40 read and 40 write calls means neither side reaches the system once
    // per piece.
    EXPECT_LE(after.first - before.first, 40);
    EXPECT_LE(after.second - before.second, 40);
    EXPECT_EQ(bytesOf(folder.at("out")), design);
}

TEST(Sharing, AFileHeldOpenCannotBeOpenedAgain) {
    ScratchFolder folder;
    const auto path = folder.write("design.pcb", "PCB FILE 4\r\nENDPCB\r\n");
    {
        CStdioFile held;
        held.open(path, CStdioFile::Mode::read);
        EXPECT_EQ(causeOfOpen(path, CStdioFile::Mode::read), CFileException::sharingViolation);
        EXPECT_EQ(causeOfOpen(path, CStdioFile::Mode::write), CFileException::sharingViolation);
        std::filesystem::create_symlink(path, folder.at("link.pcb"));
        std::filesystem::create_hard_link(path, folder.at("hard.pcb"));
        // A symbolic link and a hard link name the held file, so the refusal follows the file, not
        // the name.
        EXPECT_EQ(causeOfOpen(folder.at("link.pcb"), CStdioFile::Mode::write),
                  CFileException::sharingViolation);
        EXPECT_EQ(causeOfOpen(folder.at("hard.pcb"), CStdioFile::Mode::write),
                  CFileException::sharingViolation);
    }
    // Refused writers never emptied the file; once released it opens again.
    EXPECT_EQ(bytesOf(path), "PCB FILE 4\r\nENDPCB\r\n");
    EXPECT_EQ(causeOfOpen(path, CStdioFile::Mode::read), CFileException::none);
}

TEST(Failures, OpeningGivesTheCauseOfTheSystemError) {
    ScratchFolder folder;
    folder.write("plain", "x");
    std::filesystem::create_directory(folder.at("folder"));
    // A missing file gives fileNotFound; a missing folder or a plain file used as one gives
    // badPath; a folder itself gives accessDenied in either mode.
    EXPECT_EQ(causeOfOpen(folder.at("missing.pcb"), CStdioFile::Mode::read),
              CFileException::fileNotFound);
    EXPECT_EQ(causeOfOpen(folder.at("no-such-folder/a.pcb"), CStdioFile::Mode::read),
              CFileException::badPath);
    EXPECT_EQ(causeOfOpen(folder.at("no-such-folder/a.pcb"), CStdioFile::Mode::write),
              CFileException::badPath);
    EXPECT_EQ(causeOfOpen(folder.at("plain/a.pcb"), CStdioFile::Mode::read),
              CFileException::badPath);
    EXPECT_EQ(causeOfOpen(folder.at("folder"), CStdioFile::Mode::read),
              CFileException::accessDenied);
    EXPECT_EQ(causeOfOpen(folder.at("folder"), CStdioFile::Mode::write),
              CFileException::accessDenied);
}

TEST(Failures, ExceptionCarriesCauseErrorAndFile) {
    ScratchFolder folder;
    const auto path = folder.at("missing.pcb");
    CStdioFile file;
    try {
        file.open(path, CStdioFile::Mode::read);
        FAIL() << "opened a missing file";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.cause(), CFileException::fileNotFound);
        EXPECT_EQ(e.osError(), ENOENT);
        EXPECT_EQ(e.fileName(), path);
        // what() is the file name, a colon and the cause text.
        EXPECT_EQ(std::string(e.what()),
                  path + ": file not found (No such file or directory).  Code: 2.");
    }
    // A failed open leaves the file closed.
    EXPECT_FALSE(file.isOpen());
}

TEST(Failures, AFullDiskIsCause13) {
    ScratchFolder folder;
    const FileSizeLimit limit(1000);
    CStdioFile file;
    file.open(folder.at("out"), CStdioFile::Mode::write);
    int cause = CFileException::none;
    try {
        // 100,000 records of 26 bytes far exceed the 1000-byte limit, so the failure comes from
        // writeText or close().
        for (int i = 0; i < 100'000; ++i) {
            file.writeText("FT\n100 200 300 400 10 9 0\n");
        }
        file.close();
    } catch (const CFileException& e) {
        cause = e.cause();
        // Going past the size limit fails with EFBIG, which is reported as diskFull, as a full
        // disk is.
        EXPECT_EQ(e.osError(), EFBIG);
    }
    EXPECT_EQ(cause, CFileException::diskFull);
}

// Only an output written as a stream can be a pipe.
TEST(Failures, RewindingWhatCannotSeekIsCause9) {
    ScratchFolder folder;
    const auto path = folder.at("pipe");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // Holding the other end lets the write side open without waiting.
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    CStdioFile file;
    file.open(path, CStdioFile::Mode::writeStream);
    try {
        file.rewind();
        ADD_FAILURE() << "rewound a pipe";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.cause(), CFileException::badSeek);
        EXPECT_EQ(e.osError(), ESPIPE);
    }
    ::close(reader);
}

TEST(Failures, CausesOfSystemErrors) {
    // Each pair is an errno and the cause expected for it; errno 0 gives cause 0.
    const std::pair<int, int> table[] = {
        {0, 0},      {EMFILE, 4},  {ENFILE, 4},   {EACCES, 5},       {EPERM, 5},
        {EROFS, 5},  {EEXIST, 5},  {EBADF, 6},    {ENOSPC, 13},      {EDQUOT, 13},
        {EIO, 10},   {ENXIO, 1},   {ESPIPE, 9},   {EAGAIN, 11},      {ETXTBSY, 11},
        {EBUSY, 11}, {ENOLCK, 12}, {EDEADLK, 12}, {ENAMETOOLONG, 3}, {ELOOP, 3},
        {EINVAL, 1}, {ENOMEM, 1},  {EFBIG, 13},
    };
    for (const auto& [error, cause] : table) {
        EXPECT_EQ(causeFromErrno(error, "/tmp/x"), cause) << "errno " << error;
    }
}

TEST(Failures, CauseTextHasTheWordsTheSystemsTextAndTheCode) {
    // Cause words, the system's text in parentheses, two spaces, then "Code:" and the cause; with
    // osError 0 the parenthesised part is left out.
    EXPECT_EQ(CFileException(CFileException::diskFull, ENOSPC, "f").causeText(),
              "disk full (No space left on device).  Code: 13.");
    EXPECT_EQ(CFileException(CFileException::genericException, EXDEV, "f").causeText(),
              "other error (Invalid cross-device link).  Code: 1.");
    EXPECT_EQ(CFileException(CFileException::invalidFile, 0, "f").causeText(),
              "invalid file.  Code: 6.");
}

}  // namespace
