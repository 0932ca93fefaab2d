#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CStdioFile;

// A picture of a design's planes, for checking them before the board is made.
//
// A plane layer is negative: what lies on it is copper removed. Each plane
// that holds anything gets a panel: the design's extent as plane copper with
// every primitive of the plane cut out of it, and the copper of the plane's
// source layer, of multi-layer pads and of vias over it, translucent, so that
// the clearance around each piece of copper is what the eye sees.
namespace preview {

enum class PictureFormat { png, svg, pdf };

// The format that a picture's extension names (".png", ".svg" or ".pdf", in
// any case), or none.
std::optional<PictureFormat> pictureFormatFor(std::string_view path);

// A PNG's width in pixels; the height follows from the design's shape. SVG
// and PDF pictures are drawn at true size instead, in points. Unless a width
// is asked for, a PNG is at least defaultWidth wide, and wider, up to
// maxWidth, where that is what it takes to draw the smallest clearance of a
// plane this run built 3 pixels wide.
inline constexpr int defaultWidth = 1600;
inline constexpr double pointsPerMil = 72.0 / 1000.0;
// The least width of an SVG or PDF page, in points; a larger board widens it.
inline constexpr int vectorPageWidth = 600;
inline constexpr int minWidth = 100;
inline constexpr int maxWidth = 8000;

// How this run made a plane, for its panel's title.
struct PlaneSource {
    bool built = false;  // false: the plane shows what the design held already
    std::int32_t sourceLayer = 0;
    std::int32_t clearance = 0;  // mils
    bool padsAndVias = false;
};

struct PreviewRequest {
    std::string picturePath;
    PictureFormat format = PictureFormat::png;
    int width = 0;  // 0: chosen for the clearances, from defaultWidth up
    // 0: as many picture units per mil as fit the width. Otherwise exactly
    // this many, the panels one above the other, the picture widened to hold
    // them if need be: a scale on which design points fall on known pixels.
    double pixelsPerMil = 0;
    std::string designName;  // shown at the top
    PlaneSource ground;
    PlaneSource power;
};

// The colours of a preview. Source copper is laid over the plane with the
// alpha given, so it shows what lies beneath.
struct Colour {
    double red, green, blue;
};
namespace colour {
inline constexpr Colour background{1.0, 1.0, 1.0};
inline constexpr Colour planeCopper{0.85, 0.55, 0.25};
inline constexpr Colour cleared{0.13, 0.22, 0.16};
inline constexpr Colour sourceCopper{0.30, 0.75, 1.0};
inline constexpr double sourceAlpha = 0.6;
inline constexpr Colour text{0.1, 0.1, 0.1};
inline constexpr Colour boardEdge{0.85, 0.1, 0.55};
}  // namespace colour

// One plane's panel: where its board area lies in the picture, how design
// points (mils, y growing upward) map onto it, and what was drawn there.
struct Panel {
    std::int32_t layer = 0;  // the plane's layer, 9 or 10
    double left = 0;         // the board area, in picture units
    double top = 0;
    double width = 0;
    double height = 0;
    double scale = 1;  // picture units per mil
    double minX = 0;   // the design point at the area's top left corner
    double maxY = 0;
    std::int64_t cutOuts = 0;       // primitives of the plane drawn as copper removed
    std::int64_t sourceCopper = 0;  // primitives drawn as copper over it

    double pictureX(double x) const { return left + (x - minX) * scale; }
    double pictureY(double y) const { return top + (maxY - y) * scale; }
};

struct PreviewResult {
    int width = 0;  // of the picture
    int height = 0;
    std::array<Panel, 2> panels{};    // ground first
    int panelCount = 0;               // 0: neither plane holds anything, and the picture says so
    std::int64_t damagedRecords = 0;  // records that could not be read, and were not drawn
    // The smallest clearance of a plane this run built, in picture units (0:
    // none). A PNG that shows it less than 3 pixels wide says so under its key.
    double smallestClearance = 0;
};

// Reads the design in `design` twice, once for its extent and what lies on
// each plane, once to draw it, holding no record beyond the one being read
// (an SVG or PDF page holds the outlines it draws until it is written);
// draws the picture and puts it at request.picturePath whole (a file there is
// replaced only by the complete new picture; a device or FIFO is written
// directly). Throws CFileException when the design cannot be read (against
// its path) or the picture cannot be written (against the picture's path),
// std::runtime_error when drawing fails otherwise.
PreviewResult drawPreview(CStdioFile& design, const PreviewRequest& request);

// Lets go of what cairo and fontconfig keep for the life of the process (the
// font caches, the font configuration), so that a leak checker finds nothing
// at exit. Only while no preview is being drawn; the next one loads them
// again, which takes a while.
void releaseCaches();

}  // namespace preview
