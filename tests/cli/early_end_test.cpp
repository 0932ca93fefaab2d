// A design that ends before its ENDPCB line converts into what the reading
// rules give, and the user is told where and why: a warning with the line,
// damage for --check.

#include <gtest/gtest.h>

#include <string>

#include "support/corpus.h"
#include "support/file_messages.h"
#include "support/run_cli.h"
#include "support/scratch_folder.h"

namespace {

// Reads DEMO.PCB from the corpus. It gives an empty string when the file is missing, which the
// size assertion in the test then rejects.
std::string demoDesign() {
    for (const auto& path : corpusDesigns()) {
        if (path.filename() == "DEMO.PCB") {
            return bytesOf(path);
        }
    }
    return {};
}

// The offset of the start of line `line` (from 1) in CR LF text.
std::size_t lineStart(const std::string& text, int line) {
    std::size_t at = 0;
    for (int i = 1; i < line; ++i) {
        at = text.find('\n', at) + 1;
    }
    return at;
}

TEST(EarlyEnd, IsReportedWithItsLineAndTheOutputIsWhatComesBefore) {
    const std::string demo = demoDesign();
    ASSERT_GT(demo.size(), 50000u);
    const std::size_t at = lineStart(demo, 2207);
    const struct {
        const char* name;
        std::string design;
        std::string warning;
    } cases[] = {
        {"NUL", demo.substr(0, at) + '\0' + demo.substr(at),
         "2207: warning: the design ends here, before its ENDPCB line (a NUL byte); nothing "
         "after it is copied"},
        {"Ctrl-Z", demo.substr(0, at) + '\x1a' + demo.substr(at),
         "2207: warning: the design ends here, before its ENDPCB line (a Ctrl-Z byte, which ends "
         "a text file); nothing after it is copied"},
        {"cut", demo.substr(0, at),
         "2206: warning: the design ends here, before its ENDPCB line (the end of the file): it "
         "may have been cut short"},
    };
    ScratchFolder folder;
    // The reference output is the conversion of the file cut at the same place, written as
    // _UT.PCB. Each early ending must give exactly these bytes.
    folder.write("CUT.PCB", demo.substr(0, at));
    ASSERT_EQ(
        runCli({"--power", "6", "--power-pads-vias", "CUT.PCB"}, folder.path().string()).status, 0);
    const std::string truncated = bytesOf(folder.at("_UT.PCB"));
    for (const auto& c : cases) {
        folder.write("X.PCB", c.design);
        const CliRun run =
            runCli({"--power", "6", "--power-pads-vias", "X.PCB"}, folder.path().string());
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_EQ(run.err, "cuprena-cli: X.PCB:" + c.warning + "\n") << c.name;
        // X.PCB with its first letter replaced by an underscore gives _.PCB.
        EXPECT_EQ(bytesOf(folder.at("_.PCB")), truncated) << c.name;

        const CliRun check = runCli({"--check", "X.PCB"}, folder.path().string());
        // --check reports an early end with status 3 and repeats the conversion's warning.
        EXPECT_EQ(check.status, 3) << c.name;
        EXPECT_NE(check.err.find("cuprena-cli: X.PCB:" + c.warning + "\n"), std::string::npos)
            << c.name << check.err;
        EXPECT_NE(check.err.find("no damaged records; the design ends at line"), std::string::npos)
            << c.name << check.err;
    }
}

TEST(EarlyEnd, LinesEndedByCrAloneAreNamed) {
    ScratchFolder folder;
    folder.write("CR.PCB", "PCB FILE 4\r\nFT\r1 2 3 4 10 1\rENDPCB\r");
    const CliRun check = runCli({"--check", "CR.PCB"}, folder.path().string());
    EXPECT_EQ(check.status, 3);
    EXPECT_TRUE(check.err.starts_with(
        "cuprena-cli: CR.PCB:2: warning: the design ends here, before its ENDPCB line (no line "
        "feed after the header"))
        << check.err;
    // A whole design says nothing of its end.
    folder.write("OK.PCB", smallDesign);
    EXPECT_EQ(runCli({"OK.PCB"}, folder.path().string()).err, "");
}

}  // namespace
