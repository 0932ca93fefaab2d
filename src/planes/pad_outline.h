#pragma once

#include <array>
#include <cstdint>

#include "pcbfile/format.h"

// The data-line fields of a pad, in their order.
struct PadFields {
    std::int32_t x;
    std::int32_t y;
    std::int32_t xSize;
    std::int32_t ySize;
    std::int32_t shape;
    std::int32_t hole;
    std::int32_t planeCode;
    std::int32_t layer;
};

// One arc (x, y, radius, segments, width, layer) or track (x1, y1, x2, y2,
// width, layer) of an outline. Values are 64-bit so that no sum overflows.
struct OutlinePrimitive {
    pcbfile::RecordKind kind;
    std::array<std::int64_t, 6> values;
};

// At most eight primitives (the octagon); held in place, never allocated.
struct OutlineList {
    std::array<OutlinePrimitive, 8> items{};
    int count = 0;

    const OutlinePrimitive* begin() const { return items.data(); }
    const OutlinePrimitive* end() const { return items.data() + count; }
    bool empty() const { return count == 0; }
};

// An outline as a figure: its distinct coordinates (and arc segments), and
// each primitive as the indices of its four leading values among them, so
// that writing it formats each value once. Width and layer are the plane's.
struct OutlineFigure {
    struct Part {
        pcbfile::RecordKind kind;
        std::array<std::uint8_t, 4> at;  // x1 y1 x2 y2, or x y radius segments
    };
    std::array<std::int64_t, 8> values;
    int valueCount = 0;
    std::array<Part, 8> parts;
    int partCount = 0;
};

// The figure of a pad's outline for enlargement e, in drawing order; no
// parts for a shape that is not one of pcbfile::padShape.
OutlineFigure padFigure(const PadFields& pad, std::int32_t e);

// The outline of a pad for enlargement e on layer L, in drawing order; empty
// for a shape that is not one of pcbfile::padShape.
OutlineList PadOutline(const PadFields& pad, std::int32_t e, std::int32_t layer);
