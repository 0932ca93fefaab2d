/*
 * Helpers for the preview tests: they build design text, run the plane pass over it, draw the
 * pass's output as a preview, and read the pixels back as kinds of copper. convertAndDraw writes
 * the pass's output to the scratch folder, opens it and hands it to drawPreview with the plane
 * settings taken from the options. drawAtOnePixelPerMil either reads the PNG straight back or
 * renders the PDF with pdftoppm and rescales the returned panels into the rendered pixels.
 * PngPicture owns a cairo image surface. Its at() maps a design point through a panel to a pixel,
 * and classify names that pixel by the nearest known preview colour.
 */
#include "preview_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/stdio_file.h"
#include "support/pass_harness.h"
#include "support/run_cli.h"

namespace {

using preview::Colour;

struct Rgb {
    double red, green, blue;
};

// Source copper laid over `below` as the preview lays it.
Rgb sourceOver(Colour below) {
    // Alpha blending: each channel is below × (1 − a) + top × a.
    const double a = preview::colour::sourceAlpha;
    const Colour top = preview::colour::sourceCopper;
    return {below.red * (1 - a) + top.red * a, below.green * (1 - a) + top.green * a,
            below.blue * (1 - a) + top.blue * a};
}

Rgb rgbOf(Colour c) {
    return {c.red, c.green, c.blue};
}

// Euclidean distance on a 0 to 1 scale per channel; at most √3 for black against white.
double distance(std::uint32_t pixel, Rgb expected) {
    const double red = ((pixel >> 16) & 0xff) / 255.0 - expected.red;
    const double green = ((pixel >> 8) & 0xff) / 255.0 - expected.green;
    const double blue = (pixel & 0xff) / 255.0 - expected.blue;
    return std::sqrt(red * red + green * green + blue * blue);
}

// The first known colour within reach wins. Source copper is listed twice because it is
// translucent and shows differently over plane copper and over cleared area. Anything else, such
// as an anti-aliased edge, is other.
Seen classify(std::uint32_t pixel) {
    const struct {
        Seen seen;
        Rgb colour;
    } known[] = {
        {Seen::planeCopper, rgbOf(preview::colour::planeCopper)},
        {Seen::cleared, rgbOf(preview::colour::cleared)},
        {Seen::sourceCopper, sourceOver(preview::colour::planeCopper)},
        {Seen::sourceCopper, sourceOver(preview::colour::cleared)},
        {Seen::background, rgbOf(preview::colour::background)},
        {Seen::boardEdge, rgbOf(preview::colour::boardEdge)},
    };
    for (const auto& k : known) {
        // 0.02 is about 5 of 255 levels when only one channel differs.
        if (distance(pixel, k.colour) < 0.02) {
            return k.seen;
        }
    }
    return Seen::other;
}

// Previews drawn in this process leave cairo's and fontconfig's caches
// behind; they are let go of at the end, as cuprena-cli does, so that a leak
// checker sees only what the preview itself might leak.
class ReleaseCaches : public testing::Environment {
public:
    // Runs once, after every test in the process has finished.
    void TearDown() override { preview::releaseCaches(); }
};
// Googletest takes ownership of the environment; the pointer is kept only so that registration
// happens during static initialisation.
const testing::Environment* const releaseCachesAtTheEnd =
    testing::AddGlobalTestEnvironment(new ReleaseCaches);

}  // namespace

std::string designOf(std::string_view lines) {
    // For example, "\nFV\n1 2 3\n" becomes "PCB FILE 4", "FV", "1 2 3", "ENDPCB", each line ended
    // with CR LF.
    if (lines.starts_with('\n')) {
        lines.remove_prefix(1);
    }
    return "PCB FILE 4\r\n" + crlf(lines) + "ENDPCB\r\n";
}

preview::PreviewResult convertAndDraw(const ScratchFolder& folder, std::string_view design,
                                      const PlaneOptions& options, const std::string& picture,
                                      double pixelsPerMil, int width) {
    const std::string converted = folder.write("converted.pcb", runPass(design, options).output);
    preview::PreviewRequest request;
    request.picturePath = folder.at(picture);
    request.format = preview::pictureFormatFor(picture).value();
    request.pixelsPerMil = pixelsPerMil;
    request.width = width;
    request.designName = "test.pcb";
    // The plane settings follow the options given to the pass, so the titles and source layers
    // match what was built; any nonzero flag counts as on.
    request.ground = {options.buildGround != 0, options.groundSource, options.groundEnlargement,
                      options.groundPadsAndVias != 0};
    request.power = {options.buildPower != 0, options.powerSource, options.powerEnlargement,
                     options.powerPadsAndVias != 0};
    CStdioFile file;
    file.open(converted, CStdioFile::Mode::read);
    // The file stays open until drawPreview returns, because it is a local of this function.
    return preview::drawPreview(file, request);
}

const char* nameOf(Seen seen) {
    switch (seen) {
        case Seen::planeCopper:
            return "plane copper";
        case Seen::cleared:
            return "cleared";
        case Seen::sourceCopper:
            return "source copper";
        case Seen::background:
            return "background";
        case Seen::boardEdge:
            return "board edge";
        case Seen::other:
            break;
    }
    // Seen::other and any value outside the enum get the same name.
    return "something else";
}

// cairo returns a surface in an error state, not null, when the PNG cannot be read; loaded()
// reports that, and destroying such a surface is allowed.
PngPicture::PngPicture(const std::string& path)
    : surface_(cairo_image_surface_create_from_png(path.c_str())) {}

PngPicture::~PngPicture() {
    cairo_surface_destroy(surface_);
}

bool PngPicture::loaded() const {
    return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
}

int PngPicture::width() const {
    return cairo_image_surface_get_width(surface_);
}

int PngPicture::height() const {
    return cairo_image_surface_get_height(surface_);
}

std::uint32_t PngPicture::rgb(int x, int y) const {
    // A point off the picture throws, so a bad probe fails the test instead of reading outside the
    // buffer.
    if (x < 0 || y < 0 || x >= width() || y >= height()) {
        throw std::out_of_range("pixel outside the picture");
    }
    const unsigned char* row =
        cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    std::uint32_t pixel;
    // cairo stores each pixel as a native 32-bit word with red in bits 16 to 23; the mask drops
    // the top byte.
    std::memcpy(&pixel, row + 4 * x, 4);
    return pixel & 0xffffff;
}

Seen PngPicture::at(const preview::Panel& panel, double x, double y) const {
    // floor rather than truncation: a point at picture x 1200.0 falls in pixel 1200, and a point
    // just left of 0 becomes −1 and throws instead of landing on column 0.
    return classify(rgb(static_cast<int>(std::floor(panel.pictureX(x))),
                        static_cast<int>(std::floor(panel.pictureY(y)))));
}

std::int64_t PngPicture::planeCopperPixels() const {
    std::int64_t count = 0;
    for (int y = 0; y < height(); ++y) {
        for (int x = 0; x < width(); ++x) {
            count += classify(rgb(x, y)) == Seen::planeCopper;
        }
    }
    return count;
}

std::int64_t PngPicture::copperOnPlanePixels(int top) const {
    // Only source copper over plane copper is counted, not source copper over cleared area.
    const Rgb onPlane = sourceOver(preview::colour::planeCopper);
    std::int64_t count = 0;
    for (int y = top; y < height(); ++y) {
        for (int x = 0; x < width(); ++x) {
            count += distance(rgb(x, y), onPlane) < 0.02;
        }
    }
    return count;
}

PictureAtOnePixelPerMil drawAtOnePixelPerMil(const ScratchFolder& folder, std::string_view design,
                                             const PlaneOptions& options,
                                             preview::PictureFormat format) {
    PictureAtOnePixelPerMil drawn;
    if (format == preview::PictureFormat::png) {
        drawn.result = convertAndDraw(folder, design, options, "picture.png");
        drawn.picture = std::make_unique<PngPicture>(folder.at("picture.png"));
        return drawn;
    }
    // The PDF is drawn at true size and at the minimum width.
    drawn.result = convertAndDraw(folder, design, options, "picture.pdf", preview::pointsPerMil,
                                  preview::minWidth);
    // At 1000 pixels an inch one mil is one pixel. -singlefile writes rendered.png without a
    // page-number suffix.
    const CliRun render = runProgram(
        "/usr/bin/pdftoppm",
        {"-png", "-r", "1000", "-singlefile", folder.at("picture.pdf"), folder.at("rendered")});
    // EXPECT, not ASSERT, so a failed render still reaches the caller, whose loaded() check then
    // stops the test.
    EXPECT_EQ(render.status, 0) << render.err;
    drawn.picture = std::make_unique<PngPicture>(folder.at("rendered.png"));
    // The panels come back in points; at 1000/72 ≈ 13.89 pixels a point, a panel left of 36 points
    // lands at pixel 500.
    const double pixelsPerPoint = 1000.0 / 72.0;
    for (preview::Panel& panel : drawn.result.panels) {
        panel.left *= pixelsPerPoint;
        panel.top *= pixelsPerPoint;
        panel.width *= pixelsPerPoint;
        panel.height *= pixelsPerPoint;
        panel.scale *= pixelsPerPoint;
    }
    return drawn;
}
