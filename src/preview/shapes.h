#pragma once

#include <cairo.h>

#include "pcbfile/design_reader.h"
#include "preview/preview.h"

// The copper of each record as the format defines it: tracks with round ends,
// arcs over their quarters only, pads by shape, vias as discs, fills as
// rectangles. Strings are not drawn.
namespace preview {

// A box in mils.
struct Bounds {
    double minX = 0;
    double minY = 0;
    double maxX = 0;
    double maxY = 0;
};

// Whether a record has any copper to draw: a width, a size, a quarter.
bool hasCopper(const pcbfile::ArcRecord& arc);
bool hasCopper(const pcbfile::TrackRecord& track);
bool hasCopper(const pcbfile::ViaRecord& via);
bool hasCopper(const pcbfile::PadRecord& pad);
bool hasCopper(const pcbfile::FillRecord& fill);

// A box that holds the record's copper, for one that has any.
Bounds boundsOf(const pcbfile::ArcRecord& arc);
Bounds boundsOf(const pcbfile::TrackRecord& track);
Bounds boundsOf(const pcbfile::ViaRecord& via);
Bounds boundsOf(const pcbfile::PadRecord& pad);
Bounds boundsOf(const pcbfile::FillRecord& fill);

// Draws the copper of a record that has any onto `panel`'s area, in the
// current source of `cr`, as one stroke or fill.
void drawCopper(cairo_t* cr, const Panel& panel, const pcbfile::ArcRecord& arc);
void drawCopper(cairo_t* cr, const Panel& panel, const pcbfile::TrackRecord& track);
void drawCopper(cairo_t* cr, const Panel& panel, const pcbfile::ViaRecord& via);
void drawCopper(cairo_t* cr, const Panel& panel, const pcbfile::PadRecord& pad);
void drawCopper(cairo_t* cr, const Panel& panel, const pcbfile::FillRecord& fill);

}  // namespace preview
