#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "planes/plane_options.h"
#include "preview/preview.h"
#include "support/scratch_folder.h"

// A design of the given lines, each ended with LF here and with CR LF on
// disk, between the header line and "ENDPCB". A first line feed is dropped,
// so that a raw string may begin on a line of its own.
std::string designOf(std::string_view lines);

// Runs the pass over `design` with `options` and draws the planes of its
// output into `picture` (a name in `folder`) at `pixelsPerMil` (0: fit the
// default width), with titles for those options.
// `width` 0 lets the preview choose a PNG's width.
preview::PreviewResult convertAndDraw(const ScratchFolder& folder, std::string_view design,
                                      const PlaneOptions& options, const std::string& picture,
                                      double pixelsPerMil = 1, int width = 0);

// What a pixel of a preview shows.
enum class Seen { planeCopper, cleared, sourceCopper, background, boardEdge, other };
const char* nameOf(Seen seen);

// A PNG read back into memory.
class PngPicture {
public:
    explicit PngPicture(const std::string& path);
    ~PngPicture();
    PngPicture(const PngPicture&) = delete;
    PngPicture& operator=(const PngPicture&) = delete;

    bool loaded() const;
    int width() const;
    int height() const;
    // The pixel's colour, 0xRRGGBB.
    std::uint32_t rgb(int x, int y) const;
    // What the pixel that holds a design point of a panel shows.
    Seen at(const preview::Panel& panel, double x, double y) const;
    // How many pixels show plane copper.
    std::int64_t planeCopperPixels() const;
    // How many pixels from row `top` down show source copper over plane
    // copper (a pad's island, copper joined to the plane).
    std::int64_t copperOnPlanePixels(int top = 0) const;

private:
    cairo_surface_t* surface_;
};

// A preview at one pixel per mil, as a PNG or as a PDF drawn at true size
// and rendered back by poppler at 1000 pixels an inch; the panels are those
// of the picture read back.
struct PictureAtOnePixelPerMil {
    preview::PreviewResult result;
    std::unique_ptr<PngPicture> picture;
};
PictureAtOnePixelPerMil drawAtOnePixelPerMil(const ScratchFolder& folder, std::string_view design,
                                             const PlaneOptions& options,
                                             preview::PictureFormat format);
