// Warnings: where they point, how many are written, -q, and settings that
// change nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "support/run_cli.h"
#include "support/scratch_folder.h"

namespace {

// A design with `count` free tracks whose data lines are too short, on the
// even lines 2, 4, ...
std::string damagedDesign(int count) {
    // Each record is an "FT" line followed by the data line "1 2", which has too few integers;
    // CRLF endings throughout.
    std::string design = "PCB FILE 4\r\n";
    for (int i = 0; i < count; ++i) {
        design += "FT\r\n1 2\r\n";
    }
    return design + "ENDPCB\r\n";
}

// The expected text of one warning, which names the file and the line number.
std::string damageWarning(int line) {
    return "cuprena-cli: in.pcb:" + std::to_string(line) +
           ": warning: free track record: its data line has too few integers\n";
}

TEST(Warnings, AtMostTwentyADesignThenHowManyMore) {
    ScratchFolder folder;
    folder.write("in.pcb", damagedDesign(25));
    std::string twenty;
    for (int record = 0; record < 20; ++record) {
        twenty += damageWarning(2 + 2 * record);
    }

    const CliRun run = runCli({"in.pcb"}, folder.path().string());
    // in.pcb is rewritten only after the first run has finished, so the second run reads twenty
    // damaged records.
    folder.write("in.pcb", damagedDesign(20));
    const CliRun justTwenty = runCli({"in.pcb"}, folder.path().string());

    EXPECT_EQ(run.status, 0);
    // With 25 damaged records, the first twenty are shown in file order and one line counts the
    // other 5. Warnings alone leave the status at 0.
    EXPECT_EQ(run.err, twenty + "cuprena-cli: in.pcb: 5 more warnings were not shown\n");
    EXPECT_EQ(justTwenty.err, twenty) << "twenty are all shown, with no count";
}

TEST(Warnings, QuietDropsThemButNotTheirEffectOnCheck) {
    ScratchFolder folder;
    folder.write("in.pcb", damagedDesign(3));
    // The unquieted run writes the reference output that the -q run is compared against.
    const CliRun loud = runCli({"-o", "loud.pcb", "in.pcb"}, folder.path().string());

    const CliRun quiet = runCli({"-q", "-o", "quiet.pcb", "in.pcb"}, folder.path().string());
    const CliRun check = runCli({"--check", "--quiet", "in.pcb"}, folder.path().string());
    const CliRun missing = runCli({"-q", "missing.pcb"}, folder.path().string());

    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(bytesOf(folder.at("quiet.pcb")), bytesOf(folder.at("loud.pcb")));
    // Under --quiet, --check still finds the damage: status 3 and the count line remain, and only
    // the per-record warnings are gone.
    EXPECT_EQ(check.status, 3);
    EXPECT_EQ(check.err.find("warning"), std::string::npos) << check.err;
    EXPECT_NE(check.err.find("cuprena-cli: in.pcb: 3 damaged records\n"), std::string::npos);
    // -q must not hide a failure to read: a missing input still exits 1 with text on standard
    // error.
    EXPECT_EQ(missing.status, 1) << "errors are not warnings";
    EXPECT_NE(missing.err, "");
}

// One row: the words, and the warnings parseCommandLine must return for them, in order.
struct WithoutEffect {
    std::vector<std::string> arguments;
    std::vector<std::string> warnings;
};

void PrintTo(const WithoutEffect& c, std::ostream* out) {
    for (const std::string& word : c.arguments) {
        *out << word << ' ';
    }
}

class SettingWithoutEffect : public testing::TestWithParam<WithoutEffect> {};

TEST_P(SettingWithoutEffect, IsNamedWithWhatWouldMakeItCount) {
    // The parser is called directly, with no process, so only its warnings list is checked; ASSERT
    // stops the row if parsing itself failed.
    const ParsedCommandLine parsed = parseCommandLine(GetParam().arguments);

    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.warnings, GetParam().warnings);
}

const std::string powerEnlargement =
    "--power-enlargement has no effect: the power plane is not built (add --power LAYER)";
const std::string powerPadsVias =
    "--power-pads-vias has no effect: the power plane is not built (add --power LAYER)";
const std::string groundEnlargement =
    "--ground-enlargement has no effect: the ground plane is not built (add --ground LAYER)";
const std::string groundPadsVias =
    "--ground-pads-vias has no effect: the ground plane is not built (add --ground LAYER)";

// The last --power wins, so "--power 6 --power off" builds no power plane. The enlargement warning
// comes before the pads-vias one even when the options are given the other way round. The ground
// plane is built when --ground is absent, so ground settings alone draw no warning, and "--ground
// off" alone gives none because no ground setting is named.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingWithoutEffect,
    testing::Values(WithoutEffect{{"--power-enlargement", "20", "a.pcb"}, {powerEnlargement}},
                    WithoutEffect{{"--power-pads-vias", "--power-e=5", "a.pcb"},
                                  {powerEnlargement, powerPadsVias}},
                    WithoutEffect{{"--power", "6", "--power", "off", "--power-pads-vias", "a.pcb"},
                                  {powerPadsVias}},
                    WithoutEffect{{"--ground", "off", "--ground-enlargement", "5",
                                   "--ground-pads-vias", "a.pcb"},
                                  {groundEnlargement, groundPadsVias}},
                    // The plane built, wherever its option stands: nothing to say.
                    WithoutEffect{
                        {"--power-enlargement", "20", "--power-pads-vias", "--power", "6", "a.pcb"},
                        {}},
                    WithoutEffect{{"--ground-enlargement", "5", "--ground-pads-vias", "a.pcb"}, {}},
                    WithoutEffect{{"--ground", "off", "a.pcb"}, {}}));

TEST(SettingWithoutEffect, IsAWarningThatChangesNeitherOutputNorStatus) {
    ScratchFolder folder;
    folder.write("in.pcb", smallDesign);
    const CliRun plain = runCli({"-o", "plain.pcb", "in.pcb"}, folder.path().string());

    const CliRun run =
        runCli({"--power-enlargement", "20", "-o", "out.pcb", "in.pcb"}, folder.path().string());
    const CliRun quiet =
        runCli({"-q", "--power-enlargement", "20", "in.pcb"}, folder.path().string());

    EXPECT_EQ(run.status, 0);
    // In the program, the warning carries the "warning: " prefix and no file name. Output bytes
    // and status match a run without the setting, and -q silences the warning.
    EXPECT_EQ(run.err, "cuprena-cli: warning: " + powerEnlargement + "\n");
    EXPECT_EQ(bytesOf(folder.at("out.pcb")), bytesOf(folder.at("plain.pcb")));
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
}

}  // namespace
