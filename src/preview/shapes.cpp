#include "preview/shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace preview {

namespace {

using pcbfile::quarter::fullCircle;
constexpr double quarterTurn = std::numbers::pi / 2;

Bounds around(double x, double y, double halfWidth, double halfHeight) {
    return {x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight};
}

// Every outline turns the way cairo_arc does, the angle growing: clockwise
// on the page, whose y grows downward.
void disc(cairo_t* cr, double x, double y, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, radius, 0, 4 * quarterTurn);
    cairo_close_path(cr);
}

// The outline of a stroke of width `2 * half` with round ends between the
// picture points (x1, y1) and (x2, y2).
void roundEnded(cairo_t* cr, double x1, double y1, double x2, double y2, double half) {
    if (x1 == x2 && y1 == y2) {
        disc(cr, x1, y1, half);
        return;
    }
    const double direction = std::atan2(y2 - y1, x2 - x1);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x2, y2, half, direction - quarterTurn, direction + quarterTurn);
    cairo_arc(cr, x1, y1, half, direction + quarterTurn, direction + 3 * quarterTurn);
    cairo_close_path(cr);
}

void roundEnded(cairo_t* cr, const Panel& panel, double x1, double y1, double x2, double y2,
                double width) {
    roundEnded(cr, panel.pictureX(x1), panel.pictureY(y1), panel.pictureX(x2), panel.pictureY(y2),
               width / 2 * panel.scale);
}

// Calls `run(from, to)` with the picture angles of each run of neighbouring
// quarters of an arc that is not a full circle. Quarter q spans the angles q
// to q + 1 quarter turns, counterclockwise with y upward; the picture's y
// grows downward, so its angles are those negated. Neighbouring quarters are
// one run, so that no round end appears between them.
template <class Run>
void forEachRun(int mask, Run run) {
    const auto drawn = [mask](int q) { return (mask >> (q & 3) & 1) != 0; };
    for (int first = 0; first < 4; ++first) {
        if (!drawn(first) || drawn(first + 3)) {
            continue;
        }
        int last = first;
        while (drawn(last + 1)) {
            ++last;
        }
        run(-(last + 1) * quarterTurn, -first * quarterTurn);
    }
}

// A round, octagonal or oblong pad is as wide as its x size in every
// direction that its shape does not stretch.
bool usesYSize(std::int32_t shape) {
    return shape == pcbfile::padShape::rectangular || shape == pcbfile::padShape::oblong;
}

}  // namespace

bool hasCopper(const pcbfile::ArcRecord& arc) {
    return arc.radius >= 0 && arc.width > 0 && (arc.segments & fullCircle) != 0;
}
bool hasCopper(const pcbfile::TrackRecord& track) {
    return track.width > 0;
}
bool hasCopper(const pcbfile::ViaRecord& via) {
    return via.size > 0;
}
bool hasCopper(const pcbfile::PadRecord& pad) {
    if (pad.shape == pcbfile::padShape::octagonal) {
        return pad.xSize / 2 > 0;  // the octagon's half size, as outlines halve it
    }
    return pad.xSize > 0 && (!usesYSize(pad.shape) || pad.ySize > 0);
}
bool hasCopper(const pcbfile::FillRecord& fill) {
    return fill.x1 != fill.x2 && fill.y1 != fill.y2;
}

Bounds boundsOf(const pcbfile::ArcRecord& arc) {
    const double reach = arc.radius + arc.width / 2.0;
    return around(arc.x, arc.y, reach, reach);
}
Bounds boundsOf(const pcbfile::TrackRecord& track) {
    const double half = track.width / 2.0;
    return {
        std::min<double>(track.x1, track.x2) - half, std::min<double>(track.y1, track.y2) - half,
        std::max<double>(track.x1, track.x2) + half, std::max<double>(track.y1, track.y2) + half};
}
Bounds boundsOf(const pcbfile::ViaRecord& via) {
    return around(via.x, via.y, via.size / 2.0, via.size / 2.0);
}
Bounds boundsOf(const pcbfile::PadRecord& pad) {
    const double height = usesYSize(pad.shape) ? pad.ySize : pad.xSize;
    return around(pad.x, pad.y, pad.xSize / 2.0, height / 2.0);
}
Bounds boundsOf(const pcbfile::FillRecord& fill) {
    return {std::min<double>(fill.x1, fill.x2), std::min<double>(fill.y1, fill.y2),
            std::max<double>(fill.x1, fill.x2), std::max<double>(fill.y1, fill.y2)};
}

void addOutline(cairo_t* cr, const Panel& panel, const pcbfile::ArcRecord& arc) {
    const double x = panel.pictureX(arc.x);
    const double y = panel.pictureY(arc.y);
    const double radius = arc.radius * panel.scale;
    const double half = arc.width / 2.0 * panel.scale;
    const int mask = arc.segments & fullCircle;
    if (arc.radius == 0 || (mask == fullCircle && arc.width >= 2.0 * arc.radius)) {
        // A round pen on a circle of radius 0 makes a dot; a ring whose width
        // reaches its centre is a disc (a via's clearance).
        disc(cr, x, y, radius + half);
        return;
    }
    if (mask == fullCircle) {
        // The ring: its outer circle, and its inner one turning the other
        // way, so that the hole stays empty.
        disc(cr, x, y, radius + half);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, x, y, radius - half, 4 * quarterTurn, 0);
        cairo_close_path(cr);
        return;
    }
    // Each run is the band between the circles of radius +- half, a pie
    // slice where the pen reaches the centre, and a disc at each end.
    forEachRun(mask, [&](double from, double to) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, radius + half, from, to);
        if (radius > half) {
            cairo_arc_negative(cr, x, y, radius - half, to, from);
        } else {
            cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
        for (const double end : {from, to}) {
            disc(cr, x + radius * std::cos(end), y + radius * std::sin(end), half);
        }
    });
}

void addOutline(cairo_t* cr, const Panel& panel, const pcbfile::TrackRecord& track) {
    roundEnded(cr, panel, track.x1, track.y1, track.x2, track.y2, track.width);
}

void addOutline(cairo_t* cr, const Panel& panel, const pcbfile::ViaRecord& via) {
    disc(cr, panel.pictureX(via.x), panel.pictureY(via.y), via.size / 2.0 * panel.scale);
}

void addOutline(cairo_t* cr, const Panel& panel, const pcbfile::PadRecord& pad) {
    const double x = pad.x;
    const double y = pad.y;
    switch (pad.shape) {
        case pcbfile::padShape::rectangular: {
            const double hx = pad.xSize / 2.0 * panel.scale;
            const double hy = pad.ySize / 2.0 * panel.scale;
            cairo_rectangle(cr, panel.pictureX(x) - hx, panel.pictureY(y) - hy, 2 * hx, 2 * hy);
            return;
        }
        case pcbfile::padShape::octagonal: {
            // The octagon of the pad's outline on a plane, without the
            // clearance: half size n, corners cut o = n / 2 from each end,
            // halved as the outline halves them. Listed counterclockwise
            // with y upward, so clockwise on the page.
            const std::int64_t n = pad.xSize / 2;
            const std::int64_t o = n / 2;
            const std::int64_t corners[8][2] = {{-n, -o}, {-o, -n}, {o, -n}, {n, -o},
                                                {n, o},   {o, n},   {-o, n}, {-n, o}};
            cairo_new_sub_path(cr);
            for (const auto& corner : corners) {
                cairo_line_to(cr, panel.pictureX(x + static_cast<double>(corner[0])),
                              panel.pictureY(y + static_cast<double>(corner[1])));
            }
            cairo_close_path(cr);
            return;
        }
        case pcbfile::padShape::oblong:
            if (pad.xSize > pad.ySize) {
                const double d = (pad.xSize - pad.ySize) / 2.0;
                roundEnded(cr, panel, x - d, y, x + d, y, pad.ySize);
                return;
            }
            if (pad.ySize > pad.xSize) {
                const double d = (pad.ySize - pad.xSize) / 2.0;
                roundEnded(cr, panel, x, y - d, x, y + d, pad.xSize);
                return;
            }
            break;
        default:
            // Round, and shapes the format does not name: their copper is
            // there, of a form unknown, so it is shown round.
            break;
    }
    disc(cr, panel.pictureX(x), panel.pictureY(y), pad.xSize / 2.0 * panel.scale);
}

void addOutline(cairo_t* cr, const Panel& panel, const pcbfile::FillRecord& fill) {
    const Bounds box = boundsOf(fill);
    cairo_rectangle(cr, panel.pictureX(box.minX), panel.pictureY(box.maxY),
                    (box.maxX - box.minX) * panel.scale, (box.maxY - box.minY) * panel.scale);
}

void addCentreLine(cairo_t* cr, const Panel& panel, const pcbfile::ArcRecord& arc) {
    const double x = panel.pictureX(arc.x);
    const double y = panel.pictureY(arc.y);
    const double radius = arc.radius * panel.scale;
    const int mask = arc.segments & fullCircle;
    if (arc.radius <= 0 || mask == 0) {
        return;
    }
    if (mask == fullCircle) {
        disc(cr, x, y, radius);
        return;
    }
    forEachRun(mask, [&](double from, double to) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, radius, from, to);
    });
}

void addCentreLine(cairo_t* cr, const Panel& panel, const pcbfile::TrackRecord& track) {
    cairo_move_to(cr, panel.pictureX(track.x1), panel.pictureY(track.y1));
    cairo_line_to(cr, panel.pictureX(track.x2), panel.pictureY(track.y2));
}

Bounds centreLineBounds(const pcbfile::ArcRecord& arc) {
    const int mask = arc.segments & fullCircle;
    if (mask == 0 || arc.radius <= 0) {
        return {double(arc.x), double(arc.y), double(arc.x), double(arc.y)};
    }
    // A quarter lies in one quadrant: its ends are its extremes.
    Bounds box{double(arc.x) + arc.radius, double(arc.y) + arc.radius, double(arc.x) - arc.radius,
               double(arc.y) - arc.radius};
    for (int q = 0; q < 4; ++q) {
        if ((mask >> q & 1) == 0) {
            continue;
        }
        for (const int end : {q, q + 1}) {
            const double px = arc.x + arc.radius * std::round(std::cos(end * quarterTurn));
            const double py = arc.y + arc.radius * std::round(std::sin(end * quarterTurn));
            box.minX = std::min(box.minX, px);
            box.minY = std::min(box.minY, py);
            box.maxX = std::max(box.maxX, px);
            box.maxY = std::max(box.maxY, py);
        }
    }
    return box;
}

Bounds centreLineBounds(const pcbfile::TrackRecord& track) {
    return {std::min<double>(track.x1, track.x2), std::min<double>(track.y1, track.y2),
            std::max<double>(track.x1, track.x2), std::max<double>(track.y1, track.y2)};
}

}  // namespace preview
