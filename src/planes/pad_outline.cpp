/*
 * Builds a pad's outline on one plane as a figure: padFigure chooses, by the pad's shape, the
 * distinct values the outline needs, then lists each track or arc as four indices into them.
 * PadOutline expands that figure into full primitives, each with the plane's width and layer.
 * FigureBuilder writes into an OutlineFigure held by reference: its constructor appends the
 * values, and each part call appends one primitive. Each shape's index enum names positions in its
 * constructor's list, so the two orders must match. Everything lives in arrays of eight, and an
 * unknown shape gives an empty figure.
 */
#include "planes/pad_outline.h"

#include <initializer_list>

namespace {

using namespace pcbfile::quarter;
using pcbfile::RecordKind;

// There are no bounds checks: each shape stays within eight values and eight parts.
class FigureBuilder {
public:
    // Appends after any values already present; padFigure builds each figure on a fresh
    // OutlineFigure.
    FigureBuilder(OutlineFigure& figure, std::initializer_list<std::int64_t> values)
        : figure_(figure) {
        for (const std::int64_t value : values) {
            figure_.values[static_cast<std::size_t>(figure_.valueCount++)] = value;
        }
    }
    void part(RecordKind kind, std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
        figure_.parts[static_cast<std::size_t>(figure_.partCount++)] = {kind, {a, b, c, d}};
    }

private:
    OutlineFigure& figure_;
};

}  // namespace

// Halvings truncate toward zero, as 64-bit division does; the order of adding
// and halving is part of each figure.
OutlineFigure padFigure(const PadFields& pad, std::int32_t e) {
    // The fields are widened before any sum, so e + xSize cannot overflow 32 bits.
    const std::int64_t x = pad.x;
    const std::int64_t y = pad.y;
    const std::int64_t xSize = pad.xSize;
    const std::int64_t ySize = pad.ySize;
    OutlineFigure figure;
    // A circle uses xSize alone; for example, xSize 60 with e 10 gives radius 35.
    const auto circle = [&] {
        FigureBuilder out(figure, {x, y, (e + xSize) / 2, fullCircle});
        out.part(RecordKind::arc, 0, 1, 2, 3);
    };

    switch (pad.shape) {
        case pcbfile::padShape::round:
            circle();
            break;
        case pcbfile::padShape::rectangular: {
            // For example, x 100, y 200, xSize 60, ySize 40, e 10 gives hx 35 and hy 25. The
            // values are then 65, 135, 225, 175, and the tracks run along the top, right, bottom
            // and left edges.
            const std::int64_t hx = (e + xSize) / 2;
            const std::int64_t hy = (e + ySize) / 2;
            enum : std::uint8_t { left, right, top, bottom };
            FigureBuilder out(figure, {x - hx, x + hx, y + hy, y - hy});
            out.part(RecordKind::track, left, top, right, top);
            out.part(RecordKind::track, right, top, right, bottom);
            out.part(RecordKind::track, right, bottom, left, bottom);
            out.part(RecordKind::track, left, bottom, left, top);
            break;
        }
        case pcbfile::padShape::octagonal: {
            // Only xSize is used: n is the half-width and o is the chamfer's offset. For example,
            // xSize 60 with e 20 gives n 40 and o 20.
            const std::int64_t n = (e + xSize) / 2;
            const std::int64_t o = n / 2;
            enum : std::uint8_t {
                xMinusN,
                xMinusO,
                xPlusO,
                xPlusN,
                yPlusN,
                yPlusO,
                yMinusO,
                yMinusN
            };
            FigureBuilder out(figure, {x - n, x - o, x + o, x + n, y + n, y + o, y - o, y - n});
            // The eight tracks go round the octagon, starting with the chamfer from (x-n, y+o) to
            // (x-o, y+n).
            out.part(RecordKind::track, xMinusN, yPlusO, xMinusO, yPlusN);
            out.part(RecordKind::track, xMinusO, yPlusN, xPlusO, yPlusN);
            out.part(RecordKind::track, xPlusO, yPlusN, xPlusN, yPlusO);
            out.part(RecordKind::track, xPlusN, yPlusO, xPlusN, yMinusO);
            out.part(RecordKind::track, xPlusN, yMinusO, xPlusO, yMinusN);
            out.part(RecordKind::track, xPlusO, yMinusN, xMinusO, yMinusN);
            out.part(RecordKind::track, xMinusO, yMinusN, xMinusN, yMinusO);
            out.part(RecordKind::track, xMinusN, yMinusO, xMinusN, yPlusO);
            break;
        }
        case pcbfile::padShape::oblong:
            if (xSize == ySize) {
                circle();
            } else if (xSize > ySize) {
                // d places each end's arc centre away from x. Here r halves e and ySize
                // separately: e 11 with ySize 41 gives 25, where (11+41)/2 would give 26.
                const std::int64_t d = (xSize - ySize) / 2;
                const std::int64_t r = e / 2 + ySize / 2;
                enum : std::uint8_t {
                    xMinusD,
                    xPlusD,
                    yPlusR,
                    yMinusR,
                    centreY,
                    radius,
                    left,
                    right
                };
                // The half-circle segment codes are stored among the values, so the arcs index
                // them just like coordinates.
                FigureBuilder out(figure, {x - d, x + d, y + r, y - r, y, r, leftHalf, rightHalf});
                out.part(RecordKind::track, xMinusD, yPlusR, xPlusD, yPlusR);
                out.part(RecordKind::track, xMinusD, yMinusR, xPlusD, yMinusR);
                out.part(RecordKind::arc, xMinusD, centreY, radius, left);
                out.part(RecordKind::arc, xPlusD, centreY, radius, right);
            } else {
                const std::int64_t d = (ySize - xSize) / 2;
                const std::int64_t r = e / 2 + xSize / 2;
                enum : std::uint8_t {
                    xMinusR,
                    xPlusR,
                    yMinusD,
                    yPlusD,
                    centreX,
                    radius,
                    lower,
                    upper
                };
                // This mirrors the case above along y: the tracks are vertical, and the arcs sit
                // at y-d and y+d.
                FigureBuilder out(figure, {x - r, x + r, y - d, y + d, x, r, lowerHalf, upperHalf});
                out.part(RecordKind::track, xMinusR, yMinusD, xMinusR, yPlusD);
                out.part(RecordKind::track, xPlusR, yMinusD, xPlusR, yPlusD);
                out.part(RecordKind::arc, centreX, yMinusD, radius, lower);
                out.part(RecordKind::arc, centreX, yPlusD, radius, upper);
            }
            break;
        // An unknown shape leaves partCount 0, which CopyPadRecord counts as a pad without
        // outline.
        default:
            break;
    }
    return figure;
}

OutlineList PadOutline(const PadFields& pad, std::int32_t e, std::int32_t layer) {
    const OutlineFigure figure = padFigure(pad, e);
    OutlineList outline;
    // Each part's four indices are looked up in the figure's values, then e and layer are added as
    // width and layer.
    for (int i = 0; i < figure.partCount; ++i) {
        const auto& part = figure.parts[static_cast<std::size_t>(i)];
        const auto value = [&](int k) {
            return figure.values[part.at[static_cast<std::size_t>(k)]];
        };
        outline.items[static_cast<std::size_t>(outline.count++)] = {
            part.kind, {value(0), value(1), value(2), value(3), e, layer}};
    }
    return outline;
}
