#include "preview/preview.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "pcbfile/design_reader.h"
#include "pcbfile/format.h"
#include "platform/file_exception.h"
#include "platform/stdio_file.h"
#include "preview/layout.h"
#include "preview/picture_file.h"
#include "preview/png_writer.h"
#include "preview/shapes.h"

namespace preview {

namespace {

using pcbfile::layer::groundPlane;
using pcbfile::layer::powerPlane;

constexpr const char* fontFamily = "DejaVu Sans";
// The least width, in pixels, at which a clearance can be judged by eye.
constexpr double smallestPixels = 3;
constexpr std::int32_t planeLayers[2] = {groundPlane, powerPlane};

const char* layerCaption(std::int32_t layer) {
    switch (layer) {
        case pcbfile::layer::top:
            return "Top Layer";
        case pcbfile::layer::internal1:
            return "Internal Layer 1";
        case pcbfile::layer::internal2:
            return "Internal Layer 2";
        case pcbfile::layer::internal3:
            return "Internal Layer 3";
        case pcbfile::layer::internal4:
            return "Internal Layer 4";
        case pcbfile::layer::bottom:
            return "Bottom Layer";
        default:
            return nullptr;
    }
}

std::string planeName(std::int32_t layer) {
    return (layer == groundPlane ? "Ground plane (layer " : "Power plane (layer ") +
           std::to_string(layer) + ")";
}

// "Ground plane (layer 9) from Top Layer, clearance 10 mil"; a plane that this
// run did not build is named alone.
std::string panelTitle(std::int32_t layer, const PlaneSource& source) {
    std::string title = planeName(layer);
    if (!source.built) {
        return title;
    }
    if (const char* caption = layerCaption(source.sourceLayer)) {
        title += std::string(" from ") + caption;
    } else {
        title += " from layer " + std::to_string(source.sourceLayer);
    }
    title += ", clearance " + std::to_string(source.clearance) + " mil";
    if (source.padsAndVias) {
        title += ", pads and vias";
    }
    return title;
}

[[noreturn]] void drawingFailed(cairo_status_t status) {
    throw std::runtime_error(cairo_status_to_string(status));
}

bool goesOver(std::int32_t layer, bool everyLayer, const PlaneSource& source) {
    return everyLayer || layer == pcbfile::layer::multiLayer ||
           (source.built && layer == source.sourceLayer);
}

// The first pass: how far the design reaches, what lies on each plane and
// over it, and the board's edge.
class Survey : public pcbfile::DesignVisitor {
public:
    explicit Survey(const std::array<const PlaneSource*, 2>& sources) : sources_(sources) {}

    bool any = false;
    Bounds extent;
    std::int64_t onPlane[2] = {0, 0};
    std::int64_t overPlane[2] = {0, 0};
    bool anyEdge = false;
    Bounds edge;  // of the centre lines of the tracks and arcs on the board layer

    void arc(const pcbfile::ArcRecord& r) override {
        take(r, r.layer, false);
        if (r.layer == pcbfile::layer::board && hasCopper(r)) {
            takeEdge(centreLineBounds(r));
        }
    }
    void track(const pcbfile::TrackRecord& r) override {
        take(r, r.layer, false);
        if (r.layer == pcbfile::layer::board) {
            takeEdge(centreLineBounds(r));
        }
    }
    void via(const pcbfile::ViaRecord& r) override { take(r, 0, true); }
    void pad(const pcbfile::PadRecord& r) override { take(r, r.layer, false); }
    void fill(const pcbfile::FillRecord& r) override { take(r, r.layer, false); }

private:
    static void grow(Bounds& box, const Bounds& more) {
        box.minX = std::min(box.minX, more.minX);
        box.minY = std::min(box.minY, more.minY);
        box.maxX = std::max(box.maxX, more.maxX);
        box.maxY = std::max(box.maxY, more.maxY);
    }
    void takeEdge(const Bounds& box) {
        if (!anyEdge) {
            edge = box;
            anyEdge = true;
        } else {
            grow(edge, box);
        }
    }
    template <class Record>
    void take(const Record& record, std::int32_t layer, bool everyLayer) {
        if (!hasCopper(record)) {
            return;
        }
        const Bounds box = boundsOf(record);
        if (!any) {
            extent = box;
            any = true;
        } else {
            grow(extent, box);
        }
        for (std::size_t i = 0; i < 2; ++i) {
            if (layer == planeLayers[i]) {
                ++onPlane[i];
            } else if (goesOver(layer, everyLayer, *sources_[i])) {
                ++overPlane[i];
            }
        }
    }

    std::array<const PlaneSource*, 2> sources_;
};

// Where the drawing pass puts each piece of copper of a panel: its cut-outs
// and the copper over them. Two panels may share a context.
struct PanelTargets {
    cairo_t* cuts = nullptr;
    cairo_t* copper = nullptr;
};

// The drawing pass: each primitive of a plane is cut out of that plane's
// panel, and copper that shows through the plane laid over it; the tracks
// and arcs of the board's edge are traced on every panel. With `fillEach`
// every outline is filled as it is read (onto an image, where that costs
// no memory); otherwise the outlines of each target are gathered into one
// path, for the caller to fill once.
class Painter : public pcbfile::DesignVisitor {
public:
    Painter(PageLayout& layout, const std::array<const PlaneSource*, 2>& sources,
            const std::array<PanelTargets, 2>& targets, cairo_t* edge, bool fillEach)
        : layout_(layout), sources_(sources), targets_(targets), edge_(edge), fillEach_(fillEach) {}

    void arc(const pcbfile::ArcRecord& r) override {
        paint(r, r.layer, false);
        if (r.layer == pcbfile::layer::board && hasCopper(r)) {
            traceEdge(r);
        }
    }
    void track(const pcbfile::TrackRecord& r) override {
        paint(r, r.layer, false);
        if (r.layer == pcbfile::layer::board) {
            traceEdge(r);
        }
    }
    void via(const pcbfile::ViaRecord& r) override { paint(r, 0, true); }
    void pad(const pcbfile::PadRecord& r) override { paint(r, r.layer, false); }
    void fill(const pcbfile::FillRecord& r) override { paint(r, r.layer, false); }

private:
    template <class Record>
    void paint(const Record& record, std::int32_t layer, bool everyLayer) {
        if (!hasCopper(record)) {
            return;
        }
        for (std::size_t i = 0; i < static_cast<std::size_t>(layout_.panelCount); ++i) {
            Panel& panel = layout_.panels[i];
            if (layer == panel.layer) {
                add(targets_[i].cuts, panel, record);
                ++panel.cutOuts;
            } else if (goesOver(layer, everyLayer, *sources_[i])) {
                add(targets_[i].copper, panel, record);
                ++panel.sourceCopper;
            }
        }
    }
    template <class Record>
    void add(cairo_t* cr, const Panel& panel, const Record& record) {
        addOutline(cr, panel, record);
        if (fillEach_) {
            cairo_fill(cr);
        }
    }
    template <class Record>
    void traceEdge(const Record& record) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(layout_.panelCount); ++i) {
            addCentreLine(edge_, layout_.panels[i], record);
        }
    }

    PageLayout& layout_;
    std::array<const PlaneSource*, 2> sources_;
    std::array<PanelTargets, 2> targets_;
    cairo_t* edge_;
    bool fillEach_;
};

void setColour(cairo_t* cr, Colour c) {
    cairo_set_source_rgb(cr, c.red, c.green, c.blue);
}

void setSourceCopper(cairo_t* cr) {
    cairo_set_source_rgba(cr, colour::sourceCopper.red, colour::sourceCopper.green,
                          colour::sourceCopper.blue, colour::sourceAlpha);
}

// Text is measured and drawn without hinting of its metrics, so that a
// width measured once holds on every surface.
void setFontOptions(cairo_t* cr) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

void setFont(cairo_t* cr, double size, bool bold = false) {
    cairo_select_font_face(cr, fontFamily, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

double textWidth(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.x_advance;
}

void showText(cairo_t* cr, double x, double y, const std::string& text) {
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

// Draws each line of `text`; a line wider than its room is drawn smaller.
void showBlock(cairo_t* cr, const TextBlock& text) {
    double baseline = text.baseline;
    for (const std::string& line : text.lines) {
        setFont(cr, text.fontSize, text.bold);
        const double width = textWidth(cr, line);
        if (width > text.room && text.room > 0) {
            setFont(cr, text.fontSize * text.room / width, text.bold);
        }
        showText(cr, text.x, baseline, line);
        baseline += text.lineHeight;
    }
}

void drawHeader(cairo_t* cr, const PageLayout& page) {
    setColour(cr, colour::background);
    cairo_paint(cr);
    setColour(cr, colour::text);
    showBlock(cr, page.header);
}

// "0.5" rather than "0.500000"; lengths are 1, 2 or 5 times a power of ten.
std::string lengthText(double length) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", length);
    return text;
}

// A bar `length` picture units long with ticks at its ends, its label behind.
void drawScaleBar(cairo_t* cr, double x, double y, double length, double fontSize,
                  const std::string& label) {
    const double tick = 0.35 * fontSize;
    cairo_set_line_width(cr, std::max(1.0, fontSize / 8));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_move_to(cr, x, y - tick);
    cairo_line_to(cr, x, y);
    cairo_line_to(cr, x + length, y);
    cairo_line_to(cr, x + length, y - tick);
    cairo_stroke(cr);
    showText(cr, x + length + 0.5 * fontSize, y, label);
}

// A colour of the key: `over` on `under`, or `over` alone.
struct KeyEntry {
    Colour over;
    double alpha;
    std::optional<Colour> under;
    std::string text;
};

// The two scale bars, in mils and in millimetres, the key to the colours
// (laid out with the page) and the notes.
void drawFooter(cairo_t* cr, const PageLayout& page, const std::vector<KeyEntry>& key) {
    const Panel& panel = page.panels[0];
    const double f = page.fontSize;
    setColour(cr, colour::text);
    setFont(cr, 0.85 * f);
    const double longest = std::min(panel.width / 3, page.width / 3.0) / panel.scale;
    const double mils = roundLength(longest);
    drawScaleBar(cr, page.margin, page.footerTop + f, mils * panel.scale, f,
                 lengthText(mils) + " mil");
    const double millimetres = roundLength(longest * pcbfile::millimetresPerMil);
    drawScaleBar(cr, page.margin, page.footerTop + 2.3 * f,
                 millimetres / pcbfile::millimetresPerMil * panel.scale, f,
                 lengthText(millimetres) + " mm");

    const double box = page.keySwatch;
    for (std::size_t i = 0; i < key.size() && i < page.key.size(); ++i) {
        const KeyEntry& entry = key[i];
        const TextBlock& text = page.key[i];
        const double x = text.x - page.keyGap - box;
        const double y = text.baseline;
        if (entry.under) {
            setColour(cr, *entry.under);
            cairo_rectangle(cr, x, y - box, box, box);
            cairo_fill(cr);
        }
        cairo_set_source_rgba(cr, entry.over.red, entry.over.green, entry.over.blue, entry.alpha);
        cairo_rectangle(cr, x, y - box, box, box);
        cairo_fill(cr);
        setColour(cr, colour::text);
        showBlock(cr, text);
    }
    showBlock(cr, page.notes);
}

// The panel's title above it, and its plane copper: the board's area, or
// within its edge where the design has one.
void drawPanel(cairo_t* cr, const PageLayout& page, std::size_t index, const Bounds& plane) {
    const Panel& panel = page.panels[index];
    setColour(cr, colour::text);
    showBlock(cr, page.titles[index]);
    setColour(cr, colour::planeCopper);
    cairo_rectangle(cr, panel.pictureX(plane.minX), panel.pictureY(plane.maxY),
                    (plane.maxX - plane.minX) * panel.scale,
                    (plane.maxY - plane.minY) * panel.scale);
    cairo_fill(cr);
}

// Collects what cairo writes into the picture file; the first failure stops it.
struct PictureSink {
    PictureFile& file;
    std::optional<CFileException> failure;

    static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length) {
        auto* sink = static_cast<PictureSink*>(closure);
        if (sink->failure) {
            return CAIRO_STATUS_WRITE_ERROR;
        }
        try {
            sink->file.write(data, length);
        } catch (const CFileException& failure) {
            sink->failure = failure;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        return CAIRO_STATUS_SUCCESS;
    }
};

// The page's surface for the picture's format; a vector surface writes to
// the sink as it is finished.
cairo_surface_t* createSurface(PictureFormat format, int width, int height, PictureSink& sink) {
    switch (format) {
        case PictureFormat::svg:
            return cairo_svg_surface_create_for_stream(&PictureSink::write, &sink, width, height);
        case PictureFormat::pdf:
            return cairo_pdf_surface_create_for_stream(&PictureSink::write, &sink, width, height);
        case PictureFormat::png:
            break;
    }
    return cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
}

// Owns a surface and a context on it.
class Canvas {
public:
    explicit Canvas(cairo_surface_t* surface) : surface_(surface), cr_(cairo_create(surface)) {
        if (const cairo_status_t status = cairo_status(cr_); status != CAIRO_STATUS_SUCCESS) {
            destroy();
            drawingFailed(status);
        }
    }
    ~Canvas() { destroy(); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_surface_t* surface() const { return surface_; }
    cairo_t* cr() const { return cr_; }

private:
    void destroy() {
        if (cr_) {
            cairo_destroy(cr_);
            cr_ = nullptr;
        }
        if (surface_) {
            cairo_surface_destroy(surface_);
            surface_ = nullptr;
        }
    }
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Finishes the page and writes it out; a failure of the file wins over the
// error cairo makes of it.
void writePicture(Canvas& canvas, PictureFormat format, PictureSink& sink) {
    cairo_status_t status = cairo_status(canvas.cr());
    if (status == CAIRO_STATUS_SUCCESS) {
        if (format == PictureFormat::png) {
            if (!writePng(canvas.surface(), &PictureSink::write, &sink)) {
                status = CAIRO_STATUS_PNG_ERROR;
            }
        } else {
            cairo_surface_finish(canvas.surface());
            status = cairo_surface_status(canvas.surface());
        }
    }
    if (sink.failure) {
        throw *sink.failure;
    }
    if (status != CAIRO_STATUS_SUCCESS) {
        drawingFailed(status);
    }
    sink.file.commit();
}

void checkContext(cairo_t* cr) {
    if (const cairo_status_t status = cairo_status(cr); status != CAIRO_STATUS_SUCCESS) {
        drawingFailed(status);
    }
}

// A further context on a page, with a path and a clip of its own.
class Context {
public:
    explicit Context(cairo_surface_t* surface) : cr_(cairo_create(surface)) {
        checkContext(cr_);
        setFontOptions(cr_);
    }
    Context(Context&& other) noexcept : cr_(std::exchange(other.cr_, nullptr)) {}
    Context& operator=(Context&&) = delete;
    ~Context() {
        if (cr_) {
            cairo_destroy(cr_);
        }
    }
    cairo_t* cr() const { return cr_; }

private:
    cairo_t* cr_;
};

// Measures text as the page will draw it.
class TextMeasurer {
public:
    TextMeasurer() : canvas_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1)) {
        setFontOptions(canvas_.cr());
    }
    double width(const std::string& text, double size, bool bold) {
        setFont(canvas_.cr(), size, bold);
        return textWidth(canvas_.cr(), text);
    }

private:
    Canvas canvas_;
};

// The pixel that copper of `over` at `alpha`, laid through the mask, makes
// on `under`.
std::uint32_t blend(Colour over, double alpha, Colour under) {
    Canvas pixel(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
    Canvas opaque(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1));
    cairo_paint(opaque.cr());
    cairo_surface_flush(opaque.surface());
    setColour(pixel.cr(), under);
    cairo_paint(pixel.cr());
    cairo_set_source_rgba(pixel.cr(), over.red, over.green, over.blue, alpha);
    cairo_mask_surface(pixel.cr(), opaque.surface(), 0, 0);
    cairo_surface_flush(pixel.surface());
    std::uint32_t value;
    std::memcpy(&value, cairo_image_surface_get_data(pixel.surface()), sizeof value);
    return value & 0xffffff;
}

// Whether two pixels look alike: a small board's copper is mostly edges,
// blended with what lies beside it.
bool near(std::uint32_t a, std::uint32_t b) {
    constexpr int tolerance = 12;
    for (const int shift : {0, 8, 16}) {
        const int difference =
            static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff);
        if (std::abs(difference) > tolerance) {
            return false;
        }
    }
    return true;
}

// Whether any pixel of the panels of an image looks like `rgb`.
bool showsColour(cairo_surface_t* image, const PageLayout& page, int panelCount,
                 std::uint32_t rgb) {
    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    for (int i = 0; i < panelCount; ++i) {
        const Panel& panel = page.panels[static_cast<std::size_t>(i)];
        const int left = std::max(0, static_cast<int>(panel.left));
        const int right = std::min(width, static_cast<int>(std::ceil(panel.left + panel.width)));
        const int top = std::max(0, static_cast<int>(panel.top));
        const int bottom = std::min(height, static_cast<int>(std::ceil(panel.top + panel.height)));
        for (int y = top; y < bottom; ++y) {
            const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
            for (int x = left; x < right; ++x) {
                std::uint32_t value;
                std::memcpy(&value, row + 4 * x, sizeof value);
                if (near(value, rgb)) {
                    return true;
                }
            }
        }
    }
    return false;
}

}  // namespace

PreviewResult drawPreview(CStdioFile& design, const PreviewRequest& request) {
    PictureFile file(request.picturePath);
    PictureSink sink{file, std::nullopt};
    PreviewResult result;
    const bool vector = request.format != PictureFormat::png;

    const std::array<const PlaneSource*, 2> planeSources{&request.ground, &request.power};
    Survey survey(planeSources);
    result.damagedRecords = pcbfile::readDesign(design, survey).damaged;
    std::array<const PlaneSource*, 2> sources{};
    std::int32_t layers[2] = {};
    int panelCount = 0;
    bool anyOver = false;
    bool anyBuilt = false;
    std::int32_t smallestClearance = 0;
    for (std::size_t i = 0; i < 2; ++i) {
        if (survey.onPlane[i] > 0) {
            const PlaneSource& source = *planeSources[i];
            sources[static_cast<std::size_t>(panelCount)] = &source;
            layers[panelCount] = planeLayers[i];
            ++panelCount;
            anyOver = anyOver || survey.overPlane[i] > 0;
            anyBuilt = anyBuilt || source.built;
            if (source.built && source.clearance > 0 &&
                (smallestClearance == 0 || source.clearance < smallestClearance)) {
                smallestClearance = source.clearance;
            }
        }
    }

    TextMeasurer measurer;
    const MeasureText measure = [&measurer](const std::string& text, double size, bool bold) {
        return measurer.width(text, size, bold);
    };
    const int width = request.width > 0 ? request.width : defaultWidth;

    if (panelCount == 0) {
        const PageLayout page =
            layOutMessage(width, request.designName,
                          "Nothing on the ground plane (layer " + std::to_string(groundPlane) +
                              ") or the power plane (layer " + std::to_string(powerPlane) +
                              "): no plane to show.",
                          measure);
        Canvas canvas(createSurface(request.format, page.width, page.height, sink));
        cairo_t* cr = canvas.cr();
        setFontOptions(cr);
        drawHeader(cr, page);
        setColour(cr, colour::text);
        showBlock(cr, page.notes);
        writePicture(canvas, request.format, sink);
        result.width = page.width;
        result.height = page.height;
        return result;
    }

    const double margin = boardMargin(survey.extent.maxX - survey.extent.minX,
                                      survey.extent.maxY - survey.extent.minY);
    const Board board{
        std::floor(survey.extent.minX) - margin, std::floor(survey.extent.minY) - margin,
        std::ceil(survey.extent.maxX) + margin, std::ceil(survey.extent.maxY) + margin};
    // Plane copper reaches the board's edge where the design draws one
    // around an area, and fills the whole area shown otherwise.
    const bool edgeEncloses = survey.anyEdge && survey.edge.maxX > survey.edge.minX &&
                              survey.edge.maxY > survey.edge.minY;
    const Bounds plane =
        edgeEncloses ? survey.edge : Bounds{board.minX, board.minY, board.maxX, board.maxY};

    const std::string overText =
        anyBuilt ? "copper of the source layer, pads and vias" : "multi-layer pads and vias";
    std::vector<KeyEntry> key = {
        {colour::planeCopper, 1.0, std::nullopt, "plane copper"},
        {colour::cleared, 1.0, std::nullopt, "copper removed from the plane"},
    };
    if (anyOver) {
        key.push_back({colour::sourceCopper, colour::sourceAlpha, colour::cleared,
                       overText + " in their clearance"});
        key.push_back({colour::sourceCopper, colour::sourceAlpha, colour::planeCopper,
                       overText + " on plane copper: joined to the plane, or a pad's island"});
    }
    if (survey.anyEdge) {
        key.push_back({colour::boardEdge, 1.0, std::nullopt, "board edge (layer 11)"});
    }
    PageText text;
    text.designName = request.designName;
    for (int i = 0; i < panelCount; ++i) {
        text.titles[static_cast<std::size_t>(i)] =
            panelTitle(layers[i], *sources[static_cast<std::size_t>(i)]);
    }
    for (const KeyEntry& entry : key) {
        text.key.push_back(entry.text);
    }

    PageLayout page = layOutPanels(board, panelCount, width, request.pixelsPerMil, text, measure);
    if (!vector && smallestClearance > 0) {
        const auto pixels = [&](const PageLayout& laidOut) {
            return smallestClearance * laidOut.panels[0].scale;
        };
        if (request.width == 0 && request.pixelsPerMil <= 0 && pixels(page) < smallestPixels) {
            // The least width that shows the clearance, if there is one.
            int low = width;
            int high = maxWidth;
            PageLayout widest = layOutPanels(board, panelCount, high, 0, text, measure);
            if (pixels(widest) >= smallestPixels) {
                while (high - low > 1) {
                    const int middle = low + (high - low) / 2;
                    (pixels(layOutPanels(board, panelCount, middle, 0, text, measure)) <
                             smallestPixels
                         ? low
                         : high) = middle;
                }
                widest = layOutPanels(board, panelCount, high, 0, text, measure);
            }
            page = std::move(widest);
        }
        if (pixels(page) < smallestPixels) {
            const auto note = [&](const PageLayout& laidOut) {
                char shown[32];
                std::snprintf(shown, sizeof shown, "%.1f", pixels(laidOut));
                return "A clearance of " + std::to_string(smallestClearance) + " mil is " + shown +
                       " pixels wide at this width, too narrow to judge: an SVG or PDF "
                       "preview shows it at true size.";
            };
            text.notes = {note(page)};
            page = layOutPanels(board, panelCount, page.width, request.pixelsPerMil, text, measure);
            text.notes = {note(page)};
            page.height = layOutFooter(page, text, measure);
        }
    }
    for (int i = 0; i < panelCount; ++i) {
        page.panels[static_cast<std::size_t>(i)].layer = layers[i];
    }

    Canvas canvas(createSurface(request.format, page.width, page.height, sink));
    cairo_t* cr = canvas.cr();
    setFontOptions(cr);
    drawHeader(cr, page);
    for (std::size_t i = 0; i < static_cast<std::size_t>(panelCount); ++i) {
        drawPanel(cr, page, i, plane);
    }

    // Cut-outs are clipped to the plane copper of their panel. On an image
    // each outline is filled as it is read, and the copper over the planes
    // gathered in an alpha mask laid over all panels at once. A vector page
    // holds every operation until it ends, and cairo weighs each against
    // the ones before it: there the outlines of each panel's cut-outs and of
    // its copper go into one path each, filled once, so that the page holds
    // four operations whatever the design.
    std::array<Context, 2> cutContexts{Context(canvas.surface()), Context(canvas.surface())};
    std::array<std::optional<Context>, 2> copperContexts;
    std::optional<Canvas> mask;
    std::array<PanelTargets, 2> targets{};
    for (std::size_t i = 0; i < static_cast<std::size_t>(panelCount); ++i) {
        const Panel& panel = page.panels[i];
        cairo_t* cuts = cutContexts[i].cr();
        cairo_rectangle(cuts, panel.pictureX(plane.minX), panel.pictureY(plane.maxY),
                        (plane.maxX - plane.minX) * panel.scale,
                        (plane.maxY - plane.minY) * panel.scale);
        cairo_clip(cuts);
        setColour(cuts, colour::cleared);
        targets[i].cuts = cuts;
        if (vector) {
            copperContexts[i].emplace(canvas.surface());
            targets[i].copper = copperContexts[i]->cr();
        }
    }
    if (!vector) {
        mask.emplace(cairo_surface_create_similar(canvas.surface(), CAIRO_CONTENT_ALPHA, page.width,
                                                  page.height));
        targets[0].copper = targets[1].copper = mask->cr();
    }
    Context edge(canvas.surface());
    Painter painter(page, sources, targets, edge.cr(), !vector);
    pcbfile::readDesign(design, painter);
    if (vector) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(panelCount); ++i) {
            cairo_fill(targets[i].cuts);
            setSourceCopper(targets[i].copper);
            cairo_fill(targets[i].copper);
        }
    } else {
        cairo_surface_flush(mask->surface());
        setSourceCopper(cr);
        cairo_mask_surface(cr, mask->surface(), 0, 0);
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(panelCount); ++i) {
        checkContext(cutContexts[i].cr());
        if (copperContexts[i]) {
            checkContext(copperContexts[i]->cr());
        }
    }
    setColour(edge.cr(), colour::boardEdge);
    // Two pixels at least, so that an edge on a pixel's border fills one.
    cairo_set_line_width(edge.cr(), std::max(2.0, page.fontSize / 8));
    cairo_set_line_cap(edge.cr(), CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(edge.cr(), CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(edge.cr());
    checkContext(edge.cr());

    if (!vector) {
        // The key names the mixtures of colours that the panels show.
        const auto shows = [&](Colour under) {
            return showsColour(canvas.surface(), page, panelCount,
                               blend(colour::sourceCopper, colour::sourceAlpha, under));
        };
        std::erase_if(key,
                      [&](const KeyEntry& entry) { return entry.under && !shows(*entry.under); });
        text.key.clear();
        for (const KeyEntry& entry : key) {
            text.key.push_back(entry.text);
        }
        layOutFooter(page, text, measure);
    }
    drawFooter(cr, page, key);

    writePicture(canvas, request.format, sink);
    result.width = page.width;
    result.height = page.height;
    result.panels = page.panels;
    result.panelCount = panelCount;
    result.smallestClearance = smallestClearance * page.panels[0].scale;
    return result;
}

void releaseCaches() {
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace preview
