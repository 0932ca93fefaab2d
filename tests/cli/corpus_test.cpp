/*
 * Converts every corpus design under each of five option settings and checks what comes out. Each
 * case pairs a Setting with one corpus design. The program runs on a scratch copy of the design
 * with that setting's arguments, and checkConvertedDesign compares the output with the input for
 * the setting's plane layers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "support/corpus.h"
#include "support/design_check.h"
#include "support/run_cli.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// One way of running the program, with the plane layers its output is expected to hold.
struct Setting {
    const char* name;
    std::vector<std::string> arguments;
    // Layers on which checkConvertedDesign expects plane records; an empty set means no plane, as
    // in EverythingOff.
    std::set<int> planeLayers;
    bool padsReachAPlane;  // every corpus design then gets inserted records
};

const Setting settings[] = {
    {"Defaults", {}, {9}, false},
    {"BothPlanesWithPadsAndVias",
     {"--ground", "1", "--power", "6", "--ground-pads-vias", "--power-pads-vias"},
     {9, 10},
     true},
    {"BothPlanesFromOneLayer",
     {"--ground", "6", "--power", "6", "--ground-enlargement", "0", "--power-enlargement", "100",
      "--ground-pads-vias", "--power-pads-vias"},
     {9, 10},
     true},
    {"PowerPlaneOnly", {"--ground", "off", "--power", "1", "--power-pads-vias"}, {10}, true},
    {"EverythingOff", {"--ground", "off"}, {}, false},
};

using CorpusCase = ::CorpusCase<Setting>;

class CorpusConversion : public testing::TestWithParam<CorpusCase> {};

TEST_P(CorpusConversion, OutputIsTheInputWithWellMadePlaneRecords) {
    const Setting& setting = *GetParam().setting;
    const std::string input = bytesOf(GetParam().design);
    ScratchFolder folder;
    // The run works on a copy, so the corpus file itself is never written.
    const std::string copy = folder.write("design.pcb", input);

    std::vector<std::string> arguments = setting.arguments;
    arguments.push_back(copy);
    const CliRun run = runCli(arguments);

    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "") << "no corpus design has a damaged record";
    // The output is named beside the input with its first letter replaced by an underscore:
    // design.pcb gives _esign.pcb.
    const std::string output = bytesOf(folder.at("_esign.pcb"));
    const DesignCheck check = checkConvertedDesign(input, output, setting.planeLayers);
    EXPECT_EQ(check.problems, std::vector<std::string>{});
    // With no plane layers the output must match the input byte for byte. Otherwise, when pads
    // reach a plane, at least one record must be inserted.
    if (setting.planeLayers.empty()) {
        EXPECT_EQ(output, input) << "with both planes off the output is the input";
    } else if (setting.padsReachAPlane) {
        EXPECT_GT(check.insertedRecords, 0) << "every design has pads that reach a plane";
    }
    // The copy given as input must be left unchanged.
    EXPECT_EQ(bytesOf(copy), input);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusConversion, testing::ValuesIn(corpusCases(settings)),
                         [](const testing::TestParamInfo<CorpusCase>& param) {
                             return param.param.testName();
                         });

}  // namespace
