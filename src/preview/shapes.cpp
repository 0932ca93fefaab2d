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

void stroke(cairo_t* cr, double width) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void disc(cairo_t* cr, const Panel& panel, double x, double y, double radius) {
    cairo_new_path(cr);
    cairo_arc(cr, panel.pictureX(x), panel.pictureY(y), radius * panel.scale, 0, 4 * quarterTurn);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// A rectangle of width `length + width` and height `width` with round ends,
// as a stroke between the centres of its ends.
void roundEnded(cairo_t* cr, const Panel& panel, double x1, double y1, double x2, double y2,
                double width) {
    cairo_new_path(cr);
    cairo_move_to(cr, panel.pictureX(x1), panel.pictureY(y1));
    cairo_line_to(cr, panel.pictureX(x2), panel.pictureY(y2));
    stroke(cr, width * panel.scale);
}

// A round, octagonal or oblong pad is as wide as its x size in every
// direction that its shape does not stretch.
bool usesYSize(std::int32_t shape) {
    return shape == pcbfile::padShape::rectangular || shape == pcbfile::padShape::oblong;
}

}  // namespace

bool hasCopper(const pcbfile::ArcRecord& arc) {
    return arc.radius > 0 && arc.width > 0 && (arc.segments & fullCircle) != 0;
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

void drawCopper(cairo_t* cr, const Panel& panel, const pcbfile::ArcRecord& arc) {
    const double x = panel.pictureX(arc.x);
    const double y = panel.pictureY(arc.y);
    const double radius = arc.radius * panel.scale;
    const int mask = arc.segments & fullCircle;
    if (mask == fullCircle && arc.width >= 2.0 * arc.radius) {
        // A ring whose width reaches its centre is a disc (a via's clearance).
        disc(cr, panel, arc.x, arc.y, arc.radius + arc.width / 2.0);
        return;
    }
    cairo_new_path(cr);
    if (mask == fullCircle) {
        cairo_arc(cr, x, y, radius, 0, 4 * quarterTurn);
        cairo_close_path(cr);
    } else {
        // Quarter q spans the angles q to q + 1 quarter turns, counterclockwise
        // with y upward; the picture's y grows downward, so its angles are
        // those negated. Neighbouring quarters are drawn as one arc, so that
        // no round end appears between them.
        const auto drawn = [mask](int q) { return (mask >> (q & 3) & 1) != 0; };
        for (int first = 0; first < 4; ++first) {
            if (!drawn(first) || drawn(first + 3)) {
                continue;
            }
            int last = first;
            while (drawn(last + 1)) {
                ++last;
            }
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, radius, -(last + 1) * quarterTurn, -first * quarterTurn);
        }
    }
    stroke(cr, arc.width * panel.scale);
}

void drawCopper(cairo_t* cr, const Panel& panel, const pcbfile::TrackRecord& track) {
    roundEnded(cr, panel, track.x1, track.y1, track.x2, track.y2, track.width);
}

void drawCopper(cairo_t* cr, const Panel& panel, const pcbfile::ViaRecord& via) {
    disc(cr, panel, via.x, via.y, via.size / 2.0);
}

void drawCopper(cairo_t* cr, const Panel& panel, const pcbfile::PadRecord& pad) {
    const double x = pad.x;
    const double y = pad.y;
    switch (pad.shape) {
        case pcbfile::padShape::rectangular: {
            const double hx = pad.xSize / 2.0 * panel.scale;
            const double hy = pad.ySize / 2.0 * panel.scale;
            cairo_new_path(cr);
            cairo_rectangle(cr, panel.pictureX(x) - hx, panel.pictureY(y) - hy, 2 * hx, 2 * hy);
            cairo_fill(cr);
            return;
        }
        case pcbfile::padShape::octagonal: {
            // The octagon of the pad's outline on a plane, without the
            // clearance: half size n, corners cut o = n / 2 from each end,
            // halved as the outline halves them.
            const std::int64_t n = pad.xSize / 2;
            const std::int64_t o = n / 2;
            const std::int64_t corners[8][2] = {{-n, o}, {-o, n}, {o, n},   {n, o},
                                                {n, -o}, {o, -n}, {-o, -n}, {-n, -o}};
            cairo_new_path(cr);
            for (const auto& corner : corners) {
                cairo_line_to(cr, panel.pictureX(x + static_cast<double>(corner[0])),
                              panel.pictureY(y + static_cast<double>(corner[1])));
            }
            cairo_close_path(cr);
            cairo_fill(cr);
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
    disc(cr, panel, x, y, pad.xSize / 2.0);
}

void drawCopper(cairo_t* cr, const Panel& panel, const pcbfile::FillRecord& fill) {
    const Bounds box = boundsOf(fill);
    cairo_new_path(cr);
    cairo_rectangle(cr, panel.pictureX(box.minX), panel.pictureY(box.maxY),
                    (box.maxX - box.minX) * panel.scale, (box.maxY - box.minY) * panel.scale);
    cairo_fill(cr);
}

}  // namespace preview
