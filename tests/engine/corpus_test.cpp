// The real designs of the test data, converted under several settings.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/corpus.h"
#include "support/design_check.h"
#include "support/pass_harness.h"

namespace {

std::vector<std::string> crlfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const auto end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The pass's output passes the structural check with the planes on
// `planeLayers`, and no record was damaged. Returns how many records the pass
// inserted.
int checkOnlyRecordsInserted(const std::string& input, const PassResult& result,
                             const std::set<int>& planeLayers) {
    const DesignCheck check = checkConvertedDesign(input, result.output, planeLayers);
    EXPECT_EQ(check.problems, std::vector<std::string>{});
    EXPECT_TRUE(result.damaged.empty()) << describeDamage(result.damaged.front());
    return check.insertedRecords;
}

class Corpus : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(Corpus, WithBothPlanesOffTheOutputIsTheInput) {
    const std::string input = bytesOf(GetParam());
    const auto end = input.find("ENDPCB\r\n");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(runPass(input, copyOnly).output, input.substr(0, end + 8));
}

TEST_P(Corpus, LineFeedsAloneGiveTheSameOutput) {
    const std::string input = bytesOf(GetParam());
    std::string lfOnly = input;
    std::erase(lfOnly, '\r');
    const PlaneOptions options{.buildGround = 1, .buildPower = 1, .powerSource = 6};
    EXPECT_EQ(runPass(lfOnly, options).output, runPass(input, options).output);
}

TEST_P(Corpus, WithEverythingOnOnlyWholeRecordsAreInserted) {
    const std::string input = bytesOf(GetParam());
    for (const auto& options : {everythingOn(1, 6, 10, 11), everythingOn(1, 1, 0, 100)}) {
        EXPECT_GT(checkOnlyRecordsInserted(input, runPass(input, options), {9, 10}), 0);
    }
    // From an internal layer a design may have nothing to copy, but what is
    // inserted must still be whole records.
    for (const auto& options : everythingFromEachLayer) {
        SCOPED_TRACE("both planes from layer " + std::to_string(options.groundSource));
        checkOnlyRecordsInserted(input, runPass(input, options), {9, 10});
    }
}

INSTANTIATE_TEST_SUITE_P(Designs, Corpus, testing::ValuesIn(corpusDesigns()),
                         [](const auto& test) { return corpusTestName(test.param); });

TEST(Corpus, DemoBoardGetsItsCopies) {
    // DEMO.PCB: count what the default settings insert, per kind, against the
    // records on the top layer that an independent reading finds.
    const std::string input =
        bytesOf(std::filesystem::path(CUPRENA_TEST_DATA_DIR) / "corpus/real/DEMO.PCB");
    const auto in = crlfLines(input);
    int topTracksAndArcs = 0;
    int skip = 0;
    for (std::size_t i = 0; i + 1 < in.size(); ++i) {
        if (skip > 0) {
            --skip;
            continue;
        }
        if (in[i].rfind("COMP", 0) == 0) {
            skip = 6;
        } else if (in[i] == "FT" || in[i] == "CT" || in[i] == "FA" || in[i] == "CA") {
            std::istringstream fields(in[i + 1]);
            long v[6] = {};
            for (auto& value : v) {
                fields >> value;
            }
            topTracksAndArcs += v[5] == 1 ? 1 : 0;
            ++i;
        }
    }
    EXPECT_GT(topTracksAndArcs, 100);
    EXPECT_EQ(checkOnlyRecordsInserted(input, runPass(input, firstRun), {9}), topTracksAndArcs);
}

}  // namespace
