// The pass over whole files: what is copied, where it stops, which pieces are
// taken as records, and which records are reported as damaged.
#include <gtest/gtest.h>

#include "platform/file_exception.h"
#include "platform/stdio_file.h"
#include "support/pass_harness.h"

namespace {

using namespace std::string_literals;

// Both planes with pads and vias, and both take layer 1. In the cases below each plane uses
// enlargement 10, so a width-10 track on layer 1 gains copies of width 30 on layers 9 and 10. A
// round 62 pad gains two arcs of radius 36.
constexpr PlaneOptions everything = everythingOn(1, 1);

// Pads the text with blanks, or cuts it, to exactly length characters. This lets a data line end
// just before or just after a piece boundary.
std::string padded(std::string text, std::size_t length) {
    text.resize(length, ' ');
    return text;
}

// One run of the pass. The input goes in as it stands, so NULs, lone CRs and 0x1A reach the pass
// untouched. The expected output is compared only after crlf.
struct PassCase {
    const char* name;
    std::string input;  // bytes on disk
    PlaneOptions options;
    std::string output;  // expected, with LF line ends (written as CR LF)
    // Keyword line numbers of the records reported as damaged, in the order they are reported. It
    // stays empty when no record is damaged.
    std::vector<std::int64_t> damagedLines = {};
};

// Lets GoogleTest name a case by its name rather than dump its raw bytes.
void PrintTo(const PassCase& c, std::ostream* os) {
    *os << c.name;
}

class Pass : public testing::TestWithParam<PassCase> {};

TEST_P(Pass, CopiesAndInserts) {
    const auto& c = GetParam();
    const auto result = runPass(c.input, c.options);
    EXPECT_EQ(result.output, crlf(c.output));
    std::vector<std::int64_t> lines;
    for (const auto& record : result.damaged) {
        // Only line numbers are compared here. Family, kind and reason are checked in
        // DamagedRecords.CarryKindFamilyAndReason.
        lines.push_back(record.lineNumber);
    }
    EXPECT_EQ(lines, c.damagedLines);
}

const std::string header = "PCB FILE 4\n";
// A free track of width 10 on layer 1, with a seventh integer of 0.
const std::string track = "FT\n1 2 3 4 10 1 0\n";
// The one copy firstRun adds behind track. Its width is 10 + 2 × 10 = 30, its layer is 9, and the
// seventh integer is carried over.
const std::string trackCopy = "FT\n1 2 3 4 30 9 0\n";

// CR LF and a bare LF both end a line, while a lone CR stays as ordinary text. 0x1A ends the input
// where it stands, even before ENDPCB. A last line without a line end is copied without one.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, Pass,
    testing::Values(PassCase{"HeaderAndEnd", "PCB FILE 4\r\nENDPCB\r\n", firstRun,
                             header + "ENDPCB\n"},
                    PassCase{"LfOnly", "PCB FILE 4\nFT\n1 2 3 4 10 1 0\nENDPCB\n", firstRun,
                             header + track + trackCopy + "ENDPCB\n"},
                    PassCase{"MixedLineEnds", "PCB FILE 4\r\nFT\n1 2 3 4 10 1 0\r\nENDPCB\n",
                             firstRun, header + track + trackCopy + "ENDPCB\n"},
                    PassCase{"LoneCrKept", "PCB FILE 4\r\nA\rB\r\nENDPCB\r\n", firstRun,
                             header + "A\rB\nENDPCB\n"},
                    PassCase{"CtrlZEndsTheInput",
                             "PCB FILE 4\r\nFT\r\n1 2 3 4 10 1 0\r\n\x1a"
                             "ENDPCB\r\n",
                             firstRun, header + track + trackCopy},
                    PassCase{"NoEndMarkerLastLineUnended", "PCB FILE 4\nFA\n1 2 3 4 10 1\nlast",
                             firstRun, header + "FA\n1 2 3 4 10 1\nFA\n1 2 3 4 30 9\nlast"}),
    [](const auto& test) { return std::string(test.param.name); });

// Forty characters, more than one piece holds, so whatever follows ENDPCB on that line spills into
// further pieces.
const std::string longTail(40, 'z');

// ENDPCB is found anywhere inside a piece. That piece is copied whole, and nothing after it is
// copied: not the later pieces of its line, nor that line's end. In LaterPiecesOfItsLineNot the
// first piece is ENDPCB plus 33 z's, which is 39 characters. Inside the COMP header ENDPCB still
// ends the pass. As a track's data line or a pad's name line it does not.
INSTANTIATE_TEST_SUITE_P(
    EndMarker, Pass,
    testing::Values(
        PassCase{"NothingBehindIt", header + "ENDPCB\n" + track, firstRun, header + "ENDPCB\n"},
        PassCase{"RestOfItsPieceCopied", header + "xxENDPCByy\nmore\n", firstRun,
                 header + "xxENDPCByy\n"},
        PassCase{"LaterPiecesOfItsLineNot", header + "ENDPCB" + longTail + "\nmore\n", firstRun,
                 header + "ENDPCB" + longTail.substr(0, 33)},
        // Starting at the 36th character it lies in two pieces and is not found.
        PassCase{"AcrossAPieceBoundary",
                 header + std::string(35, 'a') + "ENDPCB\n" + track + "ENDPCB\n" + track, firstRun,
                 header + std::string(35, 'a') + "ENDPCB\n" + track + trackCopy + "ENDPCB\n"},
        PassCase{"InsideTheComponentHeader", header + "COMP\nR1\nENDPCB\n" + track, firstRun,
                 header + "COMP\nR1\nENDPCB\n"},
        PassCase{"InADataLineDoesNotEnd",
                 header + "FT\nENDPCB 1 2\n" + track + "ENDPCB\n",
                 firstRun,
                 header + "FT\nENDPCB 1 2\n" + track + trackCopy + "ENDPCB\n",
                 {2}},
        PassCase{"InANameLineDoesNotEnd",
                 header + "FP\n0 0 62 62 1 30 1 13\nENDPCB\n" + track + "ENDPCB\n", everything,
                 header +
                     "FP\n0 0 62 62 1 30 1 13\nENDPCB\nFA\n0 0 36 15 10 9\nFA\n0 0 36 15 10 10\n" +
                     track + trackCopy + "FT\n1 2 3 4 30 10 0\nENDPCB\n"}),
    [](const auto& test) { return std::string(test.param.name); });

// Pieces hold at most 39 characters, a line feed included, and a piece is classified only by how
// it begins. FAB counts as an arc and COMPONENT as a component header, while a leading blank or
// lower case counts as nothing. A 50-character line is therefore two pieces, and a keyword can
// start a line's second piece. A data line of 39 characters pushes its line feed into the next
// piece, so the record is reported. The same holds for a pad's name line longer than a piece.
INSTANTIATE_TEST_SUITE_P(
    Classification, Pass,
    testing::Values(
        // The six pieces behind COMP are never records, COMP among them included.
        PassCase{"SixPiecesBehindComp",
                 header + "COMP\nFA\nCT\nCOMP\nFT\n1 2 3 4 10 1 0\nx\n" + track, firstRun,
                 header + "COMP\nFA\nCT\nCOMP\nFT\n1 2 3 4 10 1 0\nx\n" + track + trackCopy},
        // A line of two pieces uses up two of the six, so the sixth line is classified.
        PassCase{"SkipCountCountsPieces",
                 header + "COMP\n" + std::string(50, 'L') + "\na\nb\nc\nd\n" + track, firstRun,
                 header + "COMP\n" + std::string(50, 'L') + "\na\nb\nc\nd\n" + track + trackCopy},
        PassCase{"SixthLineSkippedWhenLinesAreShort", header + "COMP\nL\na\nb\nc\nd\n" + track,
                 firstRun, header + "COMP\nL\na\nb\nc\nd\n" + track},
        PassCase{"LongerKeywordsStillMatch",
                 header + "COMPONENT\n1\n2\n3\n4\n5\n6\nFAB\n1 2 3 4 10 1\n", firstRun,
                 header + "COMPONENT\n1\n2\n3\n4\n5\n6\nFAB\n1 2 3 4 10 1\nFA\n1 2 3 4 30 9\n"},
        PassCase{"BlankOrLowerCaseIsNoKeyword",
                 header + " FT\n1 2 3 4 10 1 0\nft\n1 2 3 4 10 1 0\n", firstRun,
                 header + " FT\n1 2 3 4 10 1 0\nft\n1 2 3 4 10 1 0\n"},
        // Fills and strings get no copies: their lines are passed over, short or not.
        PassCase{"FillsAndStringsAreNoRecords", header + "FF\n1 2\nCS\n1 2 3\ntext\n", everything,
                 header + "FF\n1 2\nCS\n1 2 3\ntext\n"},
        // A line's 40th and 41st characters begin its second piece.
        PassCase{"KeywordInASecondPiece", header + std::string(39, 'a') + "FT\n1 2 3 4 10 1 0\n",
                 firstRun, header + std::string(39, 'a') + "FT\n1 2 3 4 10 1 0\n" + trackCopy},
        PassCase{"Line39ItsLineFeedAPieceOfItsOwn", header + std::string(39, 'F') + "\n" + track,
                 firstRun, header + std::string(39, 'F') + "\n" + track + trackCopy},
        PassCase{"DataLine38Characters", header + "FT\n" + padded("1 2 3 4 10 1 0", 38) + "\n",
                 firstRun, header + "FT\n" + padded("1 2 3 4 10 1 0", 38) + "\n" + trackCopy},
        // Its line feed falls into the next piece: no copies, the record is reported.
        PassCase{"DataLine39Characters",
                 header + "FT\n" + padded("1 2 3 4 10 1 0", 39) + "\n",
                 firstRun,
                 header + "FT\n" + padded("1 2 3 4 10 1 0", 39) + "\n",
                 {2}},
        PassCase{"RestOfALongDataLineIsClassified",
                 header + "FT\n" + padded("1 2 3 4 10 1 0", 39) + "FA\n5 5 5 15 10 1\n",
                 firstRun,
                 header + "FT\n" + padded("1 2 3 4 10 1 0", 39) +
                     "FA\n5 5 5 15 10 1\nFA\n5 5 5 15 30 9\n",
                 {2}},
        PassCase{"LongNameLine",
                 header + "FP\n0 0 62 62 1 30 1 13\n" + std::string(45, 'n') + "\n",
                 everything,
                 header + "FP\n0 0 62 62 1 30 1 13\n" + std::string(45, 'n') + "\n",
                 {2}}),
    [](const auto& test) { return std::string(test.param.name); });

// A piece that begins with NUL ends the pass. A NUL later in a piece keeps only the bytes before
// it and drops the rest of that piece, line end included, so AB and EF join into one line. A
// record cut off by the end of input, before its data line or before a pad's name line, is
// reported at its keyword line and gets no copies.
INSTANTIATE_TEST_SUITE_P(
    NulAndEarlyEnd, Pass,
    testing::Values(
        PassCase{"NulFirstEndsThePass", header + "\0FT\n"s + track + "ENDPCB\n", firstRun, header},
        PassCase{"NulCutsItsPiece", header + "AB\0CD\nEF\nENDPCB\n"s, firstRun,
                 header + "ABEF\nENDPCB\n"},
        PassCase{"NulHidesAnEndMarker", header + "A\0ENDPCB\n"s + track, firstRun,
                 header + "A" + track + trackCopy},
        PassCase{"NulInADataLine",
                 header + "FT\n1 2 3 4 10 1 0\0x\n"s + track,
                 firstRun,
                 header + "FT\n1 2 3 4 10 1 0" + track + trackCopy,
                 {2}},
        PassCase{"EndsAfterAKeywordLine", header + "FT\n", firstRun, header + "FT\n", {2}},
        PassCase{"EndsAfterAnUnendedKeyword", header + "FT", firstRun, header + "FT", {2}},
        PassCase{"EndsAfterAPadDataLine",
                 header + "CP\n0 0 62 62 1 30 1 13\n",
                 everything,
                 header + "CP\n0 0 62 62 1 30 1 13\n",
                 {2}}),
    [](const auto& test) { return std::string(test.param.name); });

INSTANTIATE_TEST_SUITE_P(
    DamagedRecords, Pass,
    testing::Values(
        // Reported whatever the settings, with the line of the keyword.
        PassCase{"TooFewIntegers",
                 header + "FT\n1 2 3\nFA\n1 2 x 4 5 6\nFV\n1 2\nFP\n1 2 3 4 5 6 7\nname\n"
                          "ENDPCB\n",
                 copyOnly,
                 header + "FT\n1 2 3\nFA\n1 2 x 4 5 6\nFV\n1 2\nFP\n1 2 3 4 5 6 7\nname\nENDPCB\n",
                 {2, 4, 6, 8}},
        // Nothing is carried over from an earlier record.
        PassCase{"NothingCarriedOver",
                 header + track + "FT\n5 6\n",
                 firstRun,
                 header + track + trackCopy + "FT\n5 6\n",
                 {4}},
        // A keyword line with more behind the keyword is not reported.
        PassCase{"NetNamesAreNotReported", header + "CPUCLK\nGND\nFTDI\n\n", everything,
                 header + "CPUCLK\nGND\nFTDI\n\n"},
        PassCase{"LineNumbersCountLinesNotPieces",
                 header + std::string(100, 'x') + "\n" + track + "CT\n1\n",
                 firstRun,
                 header + std::string(100, 'x') + "\n" + track + trackCopy + "CT\n1\n",
                 {5}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(DamagedRecords, CarryKindFamilyAndReason) {
    const auto result = runPass(header + "CP\n1 2 3\nn\nFT\n" + padded("1", 39) + "\n", everything);
    ASSERT_EQ(result.damaged.size(), 2u);
    // A CP record is reported with the component family and the pad kind, both taken from its
    // keyword.
    EXPECT_EQ(result.damaged[0].family, pcbfile::RecordFamily::component);
    EXPECT_EQ(result.damaged[0].kind, pcbfile::RecordKind::pad);
    EXPECT_EQ(result.damaged[0].reason, DamageReason::missingFields);
    EXPECT_EQ(describeDamage(result.damaged[0]),
              "line 2: component pad record: its data line has too few integers");
    EXPECT_EQ(result.damaged[1].lineNumber, 5);
    EXPECT_EQ(result.damaged[1].reason, DamageReason::lineNotEnded);
    EXPECT_EQ(describeDamage(result.damaged[1]),
              "line 5: free track record: its data line is too long, holds a NUL or is missing");
}

// Where the pass stops, and the line it names: the output is what the reading
// rules give in every case; only the report tells a whole design from one
// that ends early.
TEST(DesignEnds, ThePassSaysWhereAndWhyItStopped) {
    // Each case gives an input, the kind of end expected, and the line the pass names. That line
    // is the ENDPCB line, the line holding the NUL or 0x1A, or the last line read when the input
    // runs out.
    const struct {
        const char* name;
        std::string input;
        DesignEndKind kind;
        std::int64_t line;
    } cases[] = {
        {"end marker", "PCB FILE 4\r\nFT\r\n1 2 3 4 10 1\r\nENDPCB\r\nrest\r\n",
         DesignEndKind::endMarker, 4},
        {"end marker inside a line", "PCB FILE 4\nxxENDPCB\n", DesignEndKind::endMarker, 2},
        {"NUL at a line's start", "PCB FILE 4\r\nFT\r\n1 2 3 4 10 1\r\n\0FT\r\nENDPCB\r\n"s,
         DesignEndKind::nul, 4},
        {"Ctrl-Z in mid-file",
         "PCB FILE 4\r\nFT\r\n1 2 3 4 10 1\r\nab\x1a"
         "ENDPCB\r\n",
         DesignEndKind::ctrlZ, 4},
        {"cut at a record boundary", "PCB FILE 4\r\nFT\r\n1 2 3 4 10 1\r\n",
         DesignEndKind::endOfFile, 3},
        {"cut inside a line", "PCB FILE 4\r\nFT\r\n1 2 3", DesignEndKind::endOfFile, 3},
        {"header alone", "PCB FILE 5\r\n", DesignEndKind::endOfFile, 1},
        {"lines that end in CR alone", "PCB FILE 4\r\nFT\r1 2 3 4 10 1\rENDPC\r" + longTail,
         DesignEndKind::noLineEnds, 2},
        {"CR alone, ENDPCB found", "PCB FILE 4\r\nFT\r1 2 3 4 10 1\rENDPCB\r",
         DesignEndKind::noLineEnds, 2},
        {"a lone CR ending the end marker's line", "PCB FILE 4\r\nENDPCB\r",
         DesignEndKind::endMarker, 2},
        {"one unended line, no CR", "PCB FILE 4\nlast", DesignEndKind::endOfFile, 2},
    };
    for (const auto& c : cases) {
        const auto result = runPass(c.input, firstRun);
        EXPECT_EQ(result.end.kind, c.kind) << c.name;
        EXPECT_EQ(result.end.lineNumber, c.line) << c.name;
        // early() is false only for the end marker. Every other kind reports a design that stopped
        // short.
        EXPECT_EQ(result.end.early(), c.kind != DesignEndKind::endMarker) << c.name;
    }
    EXPECT_EQ(describeDesignEnd({DesignEndKind::nul, 7}),
              "the design ends here, before its ENDPCB line (a NUL byte); nothing after it is "
              "copied");
}

// One input, opened once, serves two passes in turn, and each pass writes out.pcb afresh. The two
// outputs must match byte for byte.
TEST(PassOverAnOpenInput, TwoPassesGiveIdenticalOutputs) {
    ScratchFolder folder;
    const auto inputPath =
        folder.write("in.pcb", crlf(header + "COMP\na\nb\nc\nd\ne\nf\n" + track +
                                    "FP\n0 0 62 62 2 30 1 13\nx\nENDPCB\ntrailing\n"));
    CStdioFile input;
    input.open(inputPath, CStdioFile::Mode::read);
    // The header has been read already, as the file handling leaves it.
    char first[80];
    // The 80-byte buffer takes the whole header line. The expected output below still begins with
    // that header.
    input.readPiece(first, sizeof first);
    std::string outputs[2];
    for (auto& bytes : outputs) {
        CStdioFile output;
        output.open(folder.at("out.pcb"), CStdioFile::Mode::write);
        BuildPlanes(input, output, everything);
        output.close();
        bytes = bytesOf(folder.at("out.pcb"));
    }
    EXPECT_EQ(outputs[0], outputs[1]);
    // COMP is followed by exactly six lines, so the track behind them gets both copies. The
    // rectangular 62 by 62 pad with enlargement 10 has half-sides (62 + 10) / 2 = 36, giving four
    // tracks of width 10 per plane, ground first. The trailing line after ENDPCB is not copied.
    EXPECT_EQ(outputs[0], crlf(header + "COMP\na\nb\nc\nd\ne\nf\n" + track + trackCopy +
                               "FT\n1 2 3 4 30 10 0\nFP\n0 0 62 62 2 30 1 13\nx\n"
                               "FT\n-36 36 36 36 10 9\nFT\n36 36 36 -36 10 9\n"
                               "FT\n36 -36 -36 -36 10 9\nFT\n-36 -36 -36 36 10 9\n"
                               "FT\n-36 36 36 36 10 10\nFT\n36 36 36 -36 10 10\n"
                               "FT\n36 -36 -36 -36 10 10\nFT\n-36 -36 -36 36 10 10\nENDPCB\n"));
}

// A file size limit of half a block makes an output write fail with EFBIG. The pass must raise
// that failure as a CFileException with the diskFull cause.
TEST(PassFailures, AWriteThatFailsStopsThePassWithCause13) {
    ScratchFolder folder;
    std::string design = header;
    // The input is at least two blocks long, and the output, carrying copies as well, is longer
    // still, so it passes the limit well before the end.
    while (design.size() < 2 * CStdioFile::blockSize) {
        design += track;
    }
    CStdioFile input;
    input.open(folder.write("in.pcb", crlf(design)), CStdioFile::Mode::read);
    const FileSizeLimit limit(CStdioFile::blockSize / 2);
    CStdioFile output;
    output.open(folder.at("out.pcb"), CStdioFile::Mode::write);
    try {
        BuildPlanes(input, output, firstRun);
        // close sits inside the try, so a failure that surfaces only when buffered bytes are
        // written is caught as well.
        output.close();
        FAIL() << "a full disk went unnoticed";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.cause(), CFileException::diskFull);
        EXPECT_EQ(e.osError(), EFBIG);
    }
}

}  // namespace
