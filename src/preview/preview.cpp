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
#include <optional>
#include <stdexcept>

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

// The first pass: how far the design reaches, and what lies on each plane.
class Survey : public pcbfile::DesignVisitor {
public:
    bool any = false;
    Bounds extent;
    std::int64_t onPlane[2] = {0, 0};

    void arc(const pcbfile::ArcRecord& r) override { take(r, r.layer); }
    void track(const pcbfile::TrackRecord& r) override { take(r, r.layer); }
    void via(const pcbfile::ViaRecord& r) override { take(r, 0); }
    void pad(const pcbfile::PadRecord& r) override { take(r, r.layer); }
    void fill(const pcbfile::FillRecord& r) override { take(r, r.layer); }

private:
    template <class Record>
    void take(const Record& record, std::int32_t layer) {
        if (!hasCopper(record)) {
            return;
        }
        const Bounds box = boundsOf(record);
        if (!any) {
            extent = box;
            any = true;
        } else {
            extent.minX = std::min(extent.minX, box.minX);
            extent.minY = std::min(extent.minY, box.minY);
            extent.maxX = std::max(extent.maxX, box.maxX);
            extent.maxY = std::max(extent.maxY, box.maxY);
        }
        for (int i = 0; i < 2; ++i) {
            if (layer == planeLayers[i]) {
                ++onPlane[i];
            }
        }
    }
};

// The drawing pass: each primitive of a plane is cut out of that plane's
// panel in `cuts`, the page, at once; copper that shows through the plane
// goes into `copper`, in the order read. Either may be left out (null).
class Painter : public pcbfile::DesignVisitor {
public:
    Painter(cairo_t* cuts, cairo_t* copper, PageLayout& layout,
            const std::array<const PlaneSource*, 2>& sources)
        : cuts_(cuts), copper_(copper), layout_(layout), sources_(sources) {}

    void arc(const pcbfile::ArcRecord& r) override { paint(r, r.layer, false); }
    void track(const pcbfile::TrackRecord& r) override { paint(r, r.layer, false); }
    void via(const pcbfile::ViaRecord& r) override { paint(r, 0, true); }
    void pad(const pcbfile::PadRecord& r) override { paint(r, r.layer, false); }
    void fill(const pcbfile::FillRecord& r) override { paint(r, r.layer, false); }

private:
    template <class Record>
    void paint(const Record& record, std::int32_t layer, bool everyLayer) {
        if (!hasCopper(record)) {
            return;
        }
        for (int i = 0; i < layout_.panelCount; ++i) {
            Panel& panel = layout_.panels[static_cast<std::size_t>(i)];
            const PlaneSource& source = *sources_[static_cast<std::size_t>(i)];
            if (layer == panel.layer) {
                if (cuts_) {
                    drawCopper(cuts_, panel, record);
                    ++panel.cutOuts;
                }
            } else if (everyLayer || layer == pcbfile::layer::multiLayer ||
                       (source.built && layer == source.sourceLayer)) {
                if (copper_) {
                    drawCopper(copper_, panel, record);
                    ++panel.sourceCopper;
                }
            }
        }
    }

    cairo_t* cuts_;
    cairo_t* copper_;
    PageLayout& layout_;
    std::array<const PlaneSource*, 2> sources_;
};

void setColour(cairo_t* cr, Colour c) {
    cairo_set_source_rgb(cr, c.red, c.green, c.blue);
}

void setSourceCopper(cairo_t* cr) {
    cairo_set_source_rgba(cr, colour::sourceCopper.red, colour::sourceCopper.green,
                          colour::sourceCopper.blue, colour::sourceAlpha);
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

void drawHeader(cairo_t* cr, const PageLayout& page, const std::string& designName) {
    setColour(cr, colour::background);
    cairo_paint(cr);
    setColour(cr, colour::text);
    setFont(cr, 1.25 * page.fontSize, true);
    showText(cr, page.margin, page.headerBaseline, designName);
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

// The two scale bars, in mils and in millimetres, and a key to the colours.
void drawFooter(cairo_t* cr, const PageLayout& page) {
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

    struct KeyEntry {
        Colour colour;
        double alpha;
        const char* text;
    };
    const KeyEntry key[] = {
        {colour::planeCopper, 1.0, "plane copper"},
        {colour::cleared, 1.0, "copper removed from the plane"},
        {colour::sourceCopper, colour::sourceAlpha, "copper of the source layer, pads and vias"},
    };
    double x = page.margin;
    const double y = page.footerTop + 3.8 * f;
    const double box = 0.8 * f;
    for (const KeyEntry& entry : key) {
        if (entry.alpha < 1.0) {
            setColour(cr, colour::cleared);
            cairo_rectangle(cr, x, y - box, box, box);
            cairo_fill(cr);
        }
        cairo_set_source_rgba(cr, entry.colour.red, entry.colour.green, entry.colour.blue,
                              entry.alpha);
        cairo_rectangle(cr, x, y - box, box, box);
        cairo_fill(cr);
        setColour(cr, colour::text);
        showText(cr, x + box + 0.4 * f, y, entry.text);
        x += box + 0.4 * f + textWidth(cr, entry.text) + 1.2 * f;
    }
}

// The panel's title above it, cut off at the width of its column, and its
// plane copper.
void drawPanel(cairo_t* cr, const PageLayout& page, const Panel& panel, const std::string& title) {
    setColour(cr, colour::text);
    setFont(cr, page.fontSize);
    cairo_save(cr);
    cairo_rectangle(cr, panel.left, panel.top - 2 * page.fontSize, page.columnWidth,
                    2 * page.fontSize);
    cairo_clip(cr);
    showText(cr, panel.left, panel.top - 0.5 * page.fontSize, title);
    cairo_restore(cr);
    setColour(cr, colour::planeCopper);
    cairo_rectangle(cr, panel.left, panel.top, panel.width, panel.height);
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

}  // namespace

PreviewResult drawPreview(CStdioFile& design, const PreviewRequest& request) {
    PictureFile file(request.picturePath);
    PictureSink sink{file, std::nullopt};
    PreviewResult result;

    Survey survey;
    result.damagedRecords = pcbfile::readDesign(design, survey).damaged;
    std::array<const PlaneSource*, 2> sources{};
    const PlaneSource* const planeSources[2] = {&request.ground, &request.power};
    std::int32_t layers[2] = {};
    int panelCount = 0;
    for (int i = 0; i < 2; ++i) {
        if (survey.onPlane[i] > 0) {
            sources[static_cast<std::size_t>(panelCount)] = planeSources[i];
            layers[panelCount] = planeLayers[i];
            ++panelCount;
        }
    }

    if (panelCount == 0) {
        const PageLayout page = layOutMessage(request.width);
        Canvas canvas(createSurface(request.format, page.width, page.height, sink));
        cairo_t* cr = canvas.cr();
        drawHeader(cr, page, request.designName);
        setFont(cr, page.fontSize);
        showText(cr, page.margin, page.footerTop + page.fontSize,
                 "Nothing on the ground plane (layer " + std::to_string(groundPlane) +
                     ") or the power plane (layer " + std::to_string(powerPlane) +
                     "): no plane to show.");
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
    PageLayout page = layOutPanels(board, panelCount, request.width, request.pixelsPerMil);
    for (int i = 0; i < panelCount; ++i) {
        page.panels[static_cast<std::size_t>(i)].layer = layers[i];
    }

    Canvas canvas(createSurface(request.format, page.width, page.height, sink));
    cairo_t* cr = canvas.cr();
    drawHeader(cr, page, request.designName);
    for (int i = 0; i < panelCount; ++i) {
        drawPanel(cr, page, page.panels[static_cast<std::size_t>(i)],
                  panelTitle(layers[i], *sources[static_cast<std::size_t>(i)]));
    }
    drawFooter(cr, page);

    setColour(cr, colour::cleared);
    if (request.format == PictureFormat::svg) {
        // Cairo's SVG writer never frees a surface drawn onto its page (a
        // mask, a group), so the copper goes straight onto the page, each
        // piece translucent, after every cut-out: the design is read a third
        // time. Where two pieces of copper overlap, the SVG shows it darker.
        Painter cutOuts(cr, nullptr, page, sources);
        pcbfile::readDesign(design, cutOuts);
        setSourceCopper(cr);
        Painter copper(nullptr, cr, page, sources);
        pcbfile::readDesign(design, copper);
    } else {
        // The copper is gathered in an alpha mask and laid over all panels
        // at once, so that overlapping pieces do not darken each other.
        Canvas copper(cairo_surface_create_similar(canvas.surface(), CAIRO_CONTENT_ALPHA,
                                                   page.width, page.height));
        Painter painter(cr, copper.cr(), page, sources);
        pcbfile::readDesign(design, painter);
        cairo_surface_flush(copper.surface());
        setSourceCopper(cr);
        cairo_mask_surface(cr, copper.surface(), 0, 0);
    }

    writePicture(canvas, request.format, sink);
    result.width = page.width;
    result.height = page.height;
    result.panels = page.panels;
    result.panelCount = panelCount;
    return result;
}

void releaseCaches() {
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace preview
