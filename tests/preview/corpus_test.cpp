// Every design of the corpus previews without error, as a PNG with the
// ground plane alone and as an SVG with both planes, pads and vias.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "preview_support.h"
#include "support/corpus.h"
#include "support/run_cli.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

struct Setting {
    const char* name;
    std::vector<std::string> arguments;
    const char* picture;
};

const Setting settings[] = {
    {"GroundPlanePng", {}, "planes.png"},
    {"BothPlanesSvg",
     {"--ground", "1", "--power", "6", "--ground-pads-vias", "--power-pads-vias"},
     "planes.svg"},
};

using CorpusCase = ::CorpusCase<Setting>;

class CorpusPreview : public testing::TestWithParam<CorpusCase> {};

TEST_P(CorpusPreview, IsDrawnWithoutError) {
    const Setting& setting = *GetParam().setting;
    ScratchFolder folder;
    // A copy: the input is held without sharing, and other tests read it too.
    const std::string input = folder.write("design.pcb", bytesOf(GetParam().design));
    const std::string picture = folder.at(setting.picture);
    std::vector<std::string> arguments = setting.arguments;
    arguments.insert(arguments.end(), {"--preview", picture, input});
    const CliRun run = runCli(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    if (fs::path(picture).extension() == ".png") {
        const PngPicture png(picture);
        ASSERT_TRUE(png.loaded());
        EXPECT_GE(png.width(), preview::defaultWidth);
        EXPECT_LE(png.width(), preview::maxWidth);
    } else {
        const std::string svg = bytesOf(picture);
        EXPECT_TRUE(svg.starts_with("<?xml"));
        EXPECT_TRUE(svg.ends_with("</svg>\n"));
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusPreview, testing::ValuesIn(corpusCases(settings)),
                         [](const testing::TestParamInfo<CorpusCase>& param) {
                             return param.param.testName();
                         });

}  // namespace
