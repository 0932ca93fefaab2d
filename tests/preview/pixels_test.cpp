// What the pixels of a preview show around each kind of copper, on designs
// converted by the real pass and drawn at one pixel per mil, so that a design
// point falls on a known pixel: as a PNG, and as a PDF rendered back.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

#include "planes/plane_options.h"
#include "preview_support.h"
#include "support/scratch_folder.h"

namespace {

struct Probe {
    double x;
    double y;
    Seen seen;
};

// The point at `radius` from (1000, 1000) in direction `degrees`, y upward.
Probe polar(double degrees, double radius, Seen seen) {
    const double angle = degrees * std::numbers::pi / 180;
    return {1000 + radius * std::cos(angle), 1000 + radius * std::sin(angle), seen};
}

void expectProbes(const PngPicture& picture, const preview::Panel& panel,
                  const std::vector<Probe>& probes) {
    for (const Probe& probe : probes) {
        EXPECT_STREQ(nameOf(picture.at(panel, probe.x, probe.y)), nameOf(probe.seen))
            << "at (" << probe.x << ", " << probe.y << ")";
    }
}

constexpr Seen source = Seen::sourceCopper;
constexpr Seen cleared = Seen::cleared;
constexpr Seen copper = Seen::planeCopper;

// The ground plane from the top layer with a clearance of 10 mil, pads and
// vias included. Every piece of copper lies around (1000, 1000).
TEST(PreviewPixels, CopperOfEveryKindShowsItsClearanceOnThePlane) {
    const struct {
        const char* name;
        const char* records;
        std::vector<Probe> probes;
    } cases[] = {
        {"20 mil track",
         "FT\n1000 1000 1400 1000 20 1\n",
         {{1200, 1000, source},
          {1200, 1015, cleared},
          {1200, 985, cleared},
          {1200, 1025, copper},
          {1200, 975, copper},
          {1408, 1000, source},
          {1415, 1000, cleared},
          {1425, 1000, copper}}},
        // Its outline is a ring from 30 to 40 mil: the plane is left under the pad.
        {"round pad",
         "FP\n1000 1000 60 60 1 30 1 13\n1\n",
         {{1000, 1000, source},
          {1025, 1000, source},
          {1035, 1000, cleared},
          {1000, 965, cleared},
          {1045, 1000, copper},
          {1000, 955, copper}}},
        // Half size 30 with corners cut 15 from each end: (1027, 1027) lies
        // beyond the pad's corner, under its outline.
        {"octagonal pad",
         "FP\n1000 1000 60 60 3 30 1 13\n1\n",
         {{1000, 1000, source},
          {1025, 1000, source},
          {1020, 1020, source},
          {1035, 1000, cleared},
          {1000, 1035, cleared},
          {1027, 1027, cleared},
          {1045, 1000, copper},
          {1035, 1035, copper}}},
        {"oblong pad",
         "FP\n1000 1000 90 50 4 30 1 13\n1\n",
         {{1000, 1000, source},
          {1040, 1000, source},
          {1000, 1020, source},
          {1050, 1000, cleared},
          {1000, 1030, cleared},
          {960, 1000, source},
          {950, 1000, cleared},
          {1060, 1000, copper},
          {1000, 1040, copper}}},
        // A disc out to 40 / 2 + 10 = 30 mil around a via of 40.
        {"via",
         "FV\n1000 1000 40 20\n",
         {{1000, 1000, source},
          {1010, 1000, source},
          {1025, 1000, cleared},
          {1000, 975, cleared},
          {1035, 1000, copper}}},
        // The upper right quarter only: its copy is 40 mil wide.
        {"arc, one quarter",
         "FA\n1000 1000 100 1 20 1\n",
         {polar(45, 100, source),
          polar(45, 115, cleared),
          polar(45, 85, cleared),
          polar(45, 125, copper),
          polar(45, 75, copper),
          polar(135, 100, copper),
          polar(225, 100, copper),
          polar(315, 100, copper),
          {1100, 1000, source},
          {1100, 985, cleared},
          {1100, 975, copper}}},
        // Upper right and lower right: one arc across the angle 0.
        {"arc, right half",
         "FA\n1000 1000 100 9 20 1\n",
         {polar(45, 100, source),
          polar(315, 100, source),
          polar(0, 100, source),
          polar(0, 115, cleared),
          polar(135, 100, copper),
          polar(225, 100, copper),
          {1000, 1100, source},
          {985, 1100, cleared},
          {975, 1100, copper}}},
        {"arc, opposite quarters",
         "FA\n1000 1000 100 5 20 1\n",
         {polar(45, 100, source), polar(225, 100, source), polar(225, 115, cleared),
          polar(135, 100, copper), polar(315, 100, copper)}},
        // A round pen on a circle of radius 0 is a dot as wide as the arc; its
        // copy, 40 mil wide, etches the plane.
        {"arc of radius 0",
         "FA\n1000 1000 0 15 20 1\n",
         {{1000, 1000, source},
          {1007, 1000, source},
          {1000, 993, source},
          {1015, 1000, cleared},
          {1000, 985, cleared},
          {1025, 1000, copper},
          {1000, 975, copper}}},
        // Where copper overlaps, at a corner, a T and a track's end on a pad,
        // it shows as one piece, no brighter than elsewhere.
        {"junctions",
         "FT\n800 1000 1200 1000 20 1\nFT\n1000 1000 1000 1200 20 1\n"
         "FT\n1200 1000 1200 1200 20 1\nFP\n800 1000 60 60 1 30 1 13\n1\n",
         {{1000, 1000, source},
          {1004, 1004, source},
          {996, 996, source},
          {1200, 1000, source},
          {1204, 996, source},
          {810, 1000, source},
          {825, 1000, source},
          {1015, 1030, cleared}}},
    };
    PlaneOptions options = firstRunOptions();
    options.groundPadsAndVias = 1;
    for (const auto format : {preview::PictureFormat::png, preview::PictureFormat::pdf}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(format == preview::PictureFormat::png ? "PNG" : "PDF");
            ScratchFolder folder;
            const auto drawn = drawAtOnePixelPerMil(folder, designOf(c.records), options, format);
            ASSERT_EQ(drawn.result.panelCount, 1);
            EXPECT_EQ(drawn.result.panels[0].layer, 9);
            ASSERT_TRUE(drawn.picture->loaded());
            expectProbes(*drawn.picture, drawn.result.panels[0], c.probes);
        }
    }
}

// An arc of radius 0 alone on the plane makes it hold something, and the
// picture reaches around it.
TEST(PreviewPixels, AnArcOfRadiusZeroCountsInTheExtent) {
    PlaneOptions options = firstRunOptions();
    ScratchFolder folder;
    const auto result =
        convertAndDraw(folder, designOf("FT\n1000 1000 1400 1000 20 1\nFA\n3000 2000 0 15 60 9\n"),
                       options, "dot.png");
    ASSERT_EQ(result.panelCount, 1);
    const PngPicture picture(folder.at("dot.png"));
    ASSERT_TRUE(picture.loaded());
    expectProbes(picture, result.panels[0],
                 {{3000, 2000, cleared}, {3025, 2000, cleared}, {3000, 2040, copper}});
}

// The outline on the board layer is traced over each panel, and the plane's
// copper, and what is cut out of it, end at the outline's box.
TEST(PreviewPixels, TheBoardsEdgeIsDrawnAndThePlaneEndsThere) {
    const std::string design = designOf(R"(
FT
800 800 1200 800 10 11
FT
1200 800 1200 1200 10 11
FT
1200 1200 800 1200 10 11
FT
800 1200 800 800 10 11
FT
1000 1000 1300 1000 20 1
)");
    PlaneOptions options = firstRunOptions();
    for (const auto format : {preview::PictureFormat::png, preview::PictureFormat::pdf}) {
        SCOPED_TRACE(format == preview::PictureFormat::png ? "PNG" : "PDF");
        ScratchFolder folder;
        const auto drawn = drawAtOnePixelPerMil(folder, design, options, format);
        ASSERT_EQ(drawn.result.panelCount, 1);
        ASSERT_TRUE(drawn.picture->loaded());
        expectProbes(*drawn.picture, drawn.result.panels[0],
                     {{1000, 1100, copper},
                      {1100, 1000, source},
                      {1100, 1015, cleared},
                      {1200, 1100, Seen::boardEdge},
                      {1000, 800, Seen::boardEdge},
                      {1250, 1100, Seen::background},
                      {1250, 1015, Seen::background},
                      {1000, 780, Seen::background}});
    }
}

// Each panel shows its own plane's cut-outs under its own source layer.
TEST(PreviewPixels, EachPlaneShowsItsOwnSourceLayer) {
    PlaneOptions options = firstRunOptions();
    options.buildPower = 1;
    options.powerSource = 6;
    options.powerEnlargement = 20;
    ScratchFolder folder;
    const auto result = convertAndDraw(
        folder, designOf("FT\n1000 1000 1400 1000 20 1\nFT\n1000 1200 1400 1200 20 6\n"), options,
        "planes.png");
    ASSERT_EQ(result.panelCount, 2);
    const PngPicture picture(folder.at("planes.png"));
    ASSERT_TRUE(picture.loaded());
    const preview::Panel& ground = result.panels[0];
    const preview::Panel& power = result.panels[1];
    EXPECT_EQ(ground.layer, 9);
    EXPECT_EQ(power.layer, 10);
    {
        SCOPED_TRACE("ground plane");
        expectProbes(picture, ground,
                     {{1200, 1000, source}, {1200, 1015, cleared}, {1200, 1200, copper}});
    }
    {
        SCOPED_TRACE("power plane, clearance 20");
        expectProbes(picture, power,
                     {{1200, 1200, source},
                      {1200, 1225, cleared},
                      {1200, 1235, copper},
                      {1200, 1000, copper}});
    }
}

// A plane that this run did not build shows what the design held on it;
// its source layer is unknown, so only what goes through every layer, a via,
// shows over it.
TEST(PreviewPixels, APlaneHeldAlreadyShowsItsArtworkAndWhatPassesThroughIt) {
    PlaneOptions options = firstRunOptions();
    options.buildGround = 0;
    ScratchFolder folder;
    const auto result = convertAndDraw(folder, designOf(R"(
FT
1000 1000 1400 1000 20 1
FT
1000 1000 1400 1000 40 9
FV
1000 1300 40 20
)"),
                                       options, "held.png");
    ASSERT_EQ(result.panelCount, 1);
    const PngPicture picture(folder.at("held.png"));
    ASSERT_TRUE(picture.loaded());
    expectProbes(picture, result.panels[0],
                 {{1200, 1000, cleared},
                  {1200, 1015, cleared},
                  {1200, 1025, copper},
                  {1000, 1300, source},
                  {1000, 1325, copper}});
}

}  // namespace
