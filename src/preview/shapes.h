#pragma once

#include <cairo.h>

#include "pcbfile/design_reader.h"
#include "preview/preview.h"

// The copper of each record as the format defines it: tracks with round ends,
// arcs over their quarters only (an arc of radius 0 is a dot as wide as the
// arc), pads by shape, vias as discs, fills as rectangles. Strings are not
// drawn.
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

// Adds the outline of a record's copper (one that has any) on `panel`'s area
// to the current path of `cr`, as closed sub-paths that all turn the same
// way. Filled with the nonzero rule, a path of many outlines paints their
// union once, so that overlapping copper is not painted twice: a track is
// its round-ended outline, not a stroke.
void addOutline(cairo_t* cr, const Panel& panel, const pcbfile::ArcRecord& arc);
void addOutline(cairo_t* cr, const Panel& panel, const pcbfile::TrackRecord& track);
void addOutline(cairo_t* cr, const Panel& panel, const pcbfile::ViaRecord& via);
void addOutline(cairo_t* cr, const Panel& panel, const pcbfile::PadRecord& pad);
void addOutline(cairo_t* cr, const Panel& panel, const pcbfile::FillRecord& fill);

// Adds the centre line of a track or arc to the current path of `cr`, for
// the board's edge.
void addCentreLine(cairo_t* cr, const Panel& panel, const pcbfile::ArcRecord& arc);
void addCentreLine(cairo_t* cr, const Panel& panel, const pcbfile::TrackRecord& track);

// The box that holds the centre line of a track, or of an arc's quarters.
Bounds centreLineBounds(const pcbfile::ArcRecord& arc);
Bounds centreLineBounds(const pcbfile::TrackRecord& track);

}  // namespace preview
