// An SVG preview holds two drawn elements per panel, whatever the design:
// the outlines of its cut-outs, the records on its plane, and the outlines of
// the copper laid over them, those on its source layer, the multi-layer pads
// and the vias, filled once, translucent, so that overlapping copper shows as
// one piece.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "pcbfile/data_line.h"
#include "planes/plane_options.h"
#include "preview_support.h"
#include "support/pass_harness.h"
#include "support/scratch_folder.h"

namespace {

// Records of a converted design (no components, no net lists) by layer:
// `layer` of each record and of every via (-1: it goes through all layers).
std::map<int, int> recordsByLayer(const std::string& design) {
    std::istringstream lines(design);
    std::map<int, int> count;
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.size() != 2 || (line[0] != 'F' && line[0] != 'C')) {
            continue;
        }
        const std::size_t layerField = line[1] == 'P' ? 7 : line[1] == 'F' ? 4 : 5;
        std::string data;
        std::getline(lines, data);
        std::array<std::int32_t, 8> fields{};
        pcbfile::readDataLine(data.c_str(), fields);
        ++count[line[1] == 'V' ? -1 : fields[layerField]];
        if (line[1] == 'P') {
            std::getline(lines, data);  // the name
        }
    }
    return count;
}

struct SvgPath {
    double x;  // where it starts
    double y;
    std::array<double, 3> colour;  // of its stroke or fill, 0 to 1
    double opacity;                // of its fill
    int outlines;                  // closed sub-paths
};

// The <path> elements between `from` and `to`.
std::vector<SvgPath> pathsIn(std::string_view svg, std::size_t from, std::size_t to) {
    std::vector<SvgPath> paths;
    for (std::size_t at = svg.find("<path ", from); at < to; at = svg.find("<path ", at + 1)) {
        const std::size_t end = svg.find("/>", at);
        const std::string element(svg.substr(at, end - at));
        SvgPath path{};
        std::size_t colour = element.find("stroke:rgb(");
        colour = colour == std::string::npos ? element.find("fill:rgb(") : colour;
        if (colour != std::string::npos) {
            std::sscanf(element.c_str() + element.find('(', colour) + 1, "%lf%%,%lf%%,%lf%%",
                        &path.colour[0], &path.colour[1], &path.colour[2]);
            for (double& c : path.colour) {
                c /= 100;
            }
        }
        path.opacity = 1;
        if (const std::size_t opacity = element.find("fill-opacity:");
            opacity != std::string::npos) {
            path.opacity = std::stod(element.substr(opacity + 13));
        }
        const std::size_t data = element.find(" d=\"") + 4;
        std::sscanf(element.c_str() + data, "M %lf %lf", &path.x, &path.y);
        for (std::size_t close = element.find('Z', data); close != std::string::npos;
             close = element.find('Z', close + 1)) {
            ++path.outlines;
        }
        paths.push_back(path);
    }
    return paths;
}

bool inside(const preview::Panel& panel, const SvgPath& path) {
    return path.x >= panel.left && path.x <= panel.left + panel.width && path.y >= panel.top &&
           path.y <= panel.top + panel.height;
}

bool is(preview::Colour c, const SvgPath& path) {
    return std::abs(path.colour[0] - c.red) < 0.01 && std::abs(path.colour[1] - c.green) < 0.01 &&
           std::abs(path.colour[2] - c.blue) < 0.01;
}

TEST(PreviewSvg, EachPanelFillsItsCutOutsAndTheCopperOverThemOnce) {
    // Tracks of six and seven integers, arcs, a via, pads of every shape
    // with plane codes for both planes, ground only and power only, an SMD
    // pad and a fill on the top layer, and the board's edge on neither plane.
    const std::string design = designOf(R"(
FT
1000 1000 1400 1000 20 1
FT
1000 1200 1400 1300 12 1 1
FT
1000 1500 1600 1500 25 6
FA
1800 1800 100 3 10 1
FA
1800 1300 80 15 10 6
FV
1500 1700 50 28
FP
1200 1800 60 60 1 30 1 13
1
FP
1300 1800 60 60 2 30 4 13
2
FP
1400 1800 60 60 3 30 2 13
3
FP
1500 1800 90 50 4 30 1 13
4
FP
1600 1100 40 80 2 0 1 1
SMD
FF
2000 1000 2100 1100 1
FT
900 900 2200 900 8 11
)");
    PlaneOptions options = firstRunOptions();
    options.groundPadsAndVias = 1;
    options.buildPower = 1;
    options.powerSource = 6;
    options.powerEnlargement = 20;
    options.powerPadsAndVias = 1;
    const auto counts = recordsByLayer(runPass(design, options).output);
    ASSERT_GT(counts.at(9), 0);
    ASSERT_GT(counts.at(10), 0);

    ScratchFolder folder;
    const auto result = convertAndDraw(folder, design, options, "planes.svg", 0);
    ASSERT_EQ(result.panelCount, 2);
    const std::string svg = bytesOf(folder.at("planes.svg"));
    // What is drawn comes after the definitions (of the glyphs).
    const auto paths = pathsIn(svg, svg.find("</defs>"), svg.size());

    const int sourceLayer[2] = {1, 6};
    for (int i = 0; i < 2; ++i) {
        const preview::Panel& panel = result.panels[static_cast<std::size_t>(i)];
        SCOPED_TRACE(panel.layer);
        std::vector<SvgPath> cutOuts;
        std::vector<SvgPath> copper;
        for (const auto& path : paths) {
            if (inside(panel, path) && is(preview::colour::cleared, path)) {
                cutOuts.push_back(path);
            }
            if (inside(panel, path) && is(preview::colour::sourceCopper, path)) {
                copper.push_back(path);
            }
        }
        ASSERT_EQ(cutOuts.size(), 1u);
        ASSERT_EQ(copper.size(), 1u);
        EXPECT_EQ(cutOuts[0].opacity, 1.0);
        EXPECT_NEAR(copper[0].opacity, preview::colour::sourceAlpha, 0.01);
        // Every record has an outline at least.
        EXPECT_GE(cutOuts[0].outlines, counts.at(panel.layer));
        EXPECT_GE(copper[0].outlines, counts.at(sourceLayer[i]) + counts.at(13) + counts.at(-1));
        EXPECT_EQ(panel.cutOuts, counts.at(panel.layer));
        EXPECT_EQ(panel.sourceCopper, counts.at(sourceLayer[i]) + counts.at(13) + counts.at(-1));
    }
}

}  // namespace
