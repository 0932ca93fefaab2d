// Reading a design record by record: every kind with its fields, lines that
// only look like records, and damaged records skipped and counted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pcbfile/design_reader.h"
#include "platform/stdio_file.h"
#include "preview_support.h"
#include "support/scratch_folder.h"

namespace {

// Each record as one line of text: its keyword's family and kind, then its
// fields; damaged records by keyword and line.
class Recorder : public pcbfile::DesignVisitor {
public:
    // Every visitor call adds one line here, in the order the reader makes the calls, so damaged
    // records appear in place among the good ones.
    std::vector<std::string> seen;

    void arc(const pcbfile::ArcRecord& r) override {
        add(r.family, "arc", {r.x, r.y, r.radius, r.segments, r.width, r.layer});
    }
    void track(const pcbfile::TrackRecord& r) override {
        add(r.family, "track", {r.x1, r.y1, r.x2, r.y2, r.width, r.layer});
    }
    // Only three via fields are recorded, so a fourth integer such as the 28 in "700 800 50 28" is
    // read but not checked here.
    void via(const pcbfile::ViaRecord& r) override { add(r.family, "via", {r.x, r.y, r.size}); }
    void pad(const pcbfile::PadRecord& r) override {
        add(r.family, "pad", {r.x, r.y, r.xSize, r.ySize, r.shape, r.hole, r.planeCode, r.layer});
        // The name is quoted after the fields, so a name that looks like a keyword, such as CA1,
        // shows as a name and not as a record.
        seen.back() += " '" + std::string(r.name) + "'";
    }
    void fill(const pcbfile::FillRecord& r) override {
        add(r.family, "fill", {r.x1, r.y1, r.x2, r.y2, r.layer});
    }
    void string(const pcbfile::StringRecord& r) override {
        add(r.family, "string", {r.x, r.y, r.height, r.rotation, r.width, r.layer});
        seen.back() += " '" + std::string(r.text) + "'";
    }
    void damaged(std::string_view keyword, std::int64_t lineNumber) override {
        seen.push_back("damaged " + std::string(keyword) + " at " + std::to_string(lineNumber));
    }

private:
    void add(pcbfile::RecordFamily family, const char* kind, std::vector<std::int32_t> fields) {
        // Any family other than free is written as "component".
        std::string text = family == pcbfile::RecordFamily::free ? "free " : "component ";
        text += kind;
        for (const auto field : fields) {
            text += " " + std::to_string(field);
        }
        seen.push_back(text);
    }
};

struct Read {
    std::vector<std::string> seen;
    pcbfile::DesignSummary summary;
};

// The file is declared after the folder, so it is closed before the folder is destroyed; the whole
// summary is returned with the lines seen.
Read readBytes(const std::string& bytes) {
    ScratchFolder folder;
    CStdioFile file;
    file.open(folder.write("design.pcb", bytes), CStdioFile::Mode::read);
    Recorder recorder;
    const auto summary = pcbfile::readDesign(file, recorder);
    return {recorder.seen, summary};
}

// A track of seven integers and a signed "+3" are both accepted; only the six recorded fields of
// that track are compared.
TEST(DesignReader, EveryRecordKindIsHandedOnWithItsFields) {
    // A pad's name and a string's text may look like keywords.
    const auto read = readBytes(designOf(R"(
FA
100 200 50 9 10 6
FT
1 2 3 4 5 1
FT
-1 -2 +3 4 5 6 1
FV
700 800 50 28
FP
10 20 62 70 3 30 4 13
CA1
FF
0 0 100 50 1
FS
3650 125 80 0 12 1
FT
CS
1 2 3 4 5 7
R1
)"));
    EXPECT_EQ(read.seen, (std::vector<std::string>{
                             "free arc 100 200 50 9 10 6",
                             "free track 1 2 3 4 5 1",
                             "free track -1 -2 3 4 5 6",
                             "free via 700 800 50",
                             "free pad 10 20 62 70 3 30 4 13 'CA1'",
                             "free fill 0 0 100 50 1",
                             "free string 3650 125 80 0 12 1 'FT'",
                             "component string 1 2 3 4 5 7 'R1'",
                         }));
    EXPECT_TRUE(read.summary.header);
    EXPECT_TRUE(read.summary.endMarker);
    // Records counts the good records handed on, eight here, one for each line in seen.
    EXPECT_EQ(read.summary.records, 8);
    EXPECT_EQ(read.summary.damaged, 0);
}

// The six lines after "COMP" and every line of a net list are no records,
// whatever they look like; what follows them is read again.
TEST(DesignReader, ComponentHeadersAndNetListsAreNotRecords) {
    // The second net has no connections, the third no pins in "(" ... ")":
    // only its two lines are passed over. The fourth ends the design.
    const auto read = readBytes(designOf(R"(
COMP
CT
FT
CS_XCVR
CP
1 2 3 4 5 6
800 2875 1 1 2
CP
800 2875 62 70 1 30 4 13
1
ENDCOMP
NETDEF
CPUCLK
1
(
FT
CA
)
{
FV
1 2 1
}
NETDEF
CT
0
(
CP
U1-3
)
FT
1 2 3 4 5 1
NETDEF
VCC
U1-1 U2-2
FV
7 8 9
NETDEF
GND
0
(
U2-1
)
)"));
    // The pad inside COMP ... ENDCOMP is a CP record and so reports the component family;
    // everything in the four nets is passed over except the track and via that follow them.
    EXPECT_EQ(read.seen, (std::vector<std::string>{
                             "component pad 800 2875 62 70 1 30 4 13 '1'",
                             "free track 1 2 3 4 5 1",
                             "free via 7 8 9",
                         }));
}

TEST(DesignReader, DamagedRecordsAreSkippedCountedAndTheNextOneIsRead) {
    // Six valid integers followed by 300 spaces, so only the line's length can make it damaged.
    const std::string tooLong = "FT\n1 2 3 4 5 6" + std::string(300, ' ') + "\nFV\n1 2 3\n";
    const struct {
        const char* name;
        std::string lines;
        std::vector<std::string> seen;
    } cases[] = {
        {"arc of five integers",
         "FA\n1 2 3 4 5\nFV\n1 2 3\n",
         {"damaged FA at 2", "free via 1 2 3"}},
        {"track of five", "CT\n1 2 3 4 5\nFV\n1 2 3\n", {"damaged CT at 2", "free via 1 2 3"}},
        {"via of two", "FV\n1 2\nFV\n1 2 3\n", {"damaged FV at 2", "free via 1 2 3"}},
        {"pad of seven",
         "FP\n1 2 3 4 5 6 7\nP1\nFV\n1 2 3\n",
         {"damaged FP at 2", "free via 1 2 3"}},
        {"fill of four", "FF\n1 2 3 4\nFV\n1 2 3\n", {"damaged FF at 2", "free via 1 2 3"}},
        {"string of five",
         "FS\n1 2 3 4 5\ntext\nFV\n1 2 3\n",
         {"damaged FS at 2", "free via 1 2 3"}},
        {"text for an integer",
         "FT\n1 2 x 4 5 6\nFV\n1 2 3\n",
         {"damaged FT at 2", "free via 1 2 3"}},
        {"integer beyond 32 bits",
         "FT\n1 2 3 4 5 4294967297\nFV\n1 2 3\n",
         {"damaged FT at 2", "free via 1 2 3"}},
        {"data line too long to read", tooLong, {"damaged FT at 2", "free via 1 2 3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = readBytes(designOf(c.lines));
        EXPECT_EQ(read.seen, c.seen);
        EXPECT_EQ(read.summary.damaged, 1);
        EXPECT_EQ(read.summary.firstDamagedLine, 2);
        // A damaged record is not counted among the records.
        EXPECT_EQ(read.summary.records, 1);
    }
}

TEST(DesignReader, TheDesignEndsAtEndpcbOrWhereItsLinesRunOut) {
    // CR LF line ends; reading stops at ENDPCB, so the via after it is never handed on.
    const auto ended = readBytes("PCB FILE 5\r\nFV\r\n1 2 3\r\nENDPCB\r\nFV\r\n4 5 6\r\n");
    EXPECT_EQ(ended.seen, (std::vector<std::string>{"free via 1 2 3"}));
    EXPECT_TRUE(ended.summary.header);
    EXPECT_TRUE(ended.summary.endMarker);

    // A pad whose name line never comes is damaged.
    const auto cut = readBytes("PCB FILE 4\r\nFV\r\n1 2 3\r\nFP\r\n1 2 3 4 5 6 7 8\r\n");
    EXPECT_EQ(cut.seen, (std::vector<std::string>{"free via 1 2 3", "damaged FP at 4"}));
    EXPECT_FALSE(cut.summary.endMarker);

    const auto notADesign = readBytes("PCB FILE 3\r\nFV\r\n1 2 3\r\n");
    // Headers "PCB FILE 4" and "PCB FILE 5" are accepted, and "PCB FILE 3" is not.
    EXPECT_FALSE(notADesign.summary.header);
}

}  // namespace
