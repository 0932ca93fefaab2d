#pragma once

#include <array>
#include <cstdint>

#include "pcbfile/format.h"
#include "planes/pad_outline.h"
#include "planes/plane_options.h"

// How many leading integers of a record's data line its copies use. A line
// that supplies fewer gives no copies: the record is damaged.
constexpr int fieldsUsed(pcbfile::RecordKind kind) {
    return pcbfile::recordKindOf(kind).fieldsUsed;
}

// The integers of a data line as the pass read them: the first `count` of
// `values` (at most the 8 of a pad).
struct DataLineFields {
    std::array<std::int32_t, pcbfile::padFieldCount> values{};
    int count = 0;
};

// A copy of an arc, track or via: an arc (x, y, radius, segments, width,
// layer) or a track (x1, y1, x2, y2, width, layer and, when the track has
// one, extra). The first `fromLine` values are the data line's own first
// integers, unchanged. Values are 64-bit so that no sum overflows.
struct RecordCopy {
    pcbfile::RecordKind kind;
    int valueCount;
    int fromLine;
    std::array<std::int64_t, pcbfile::trackFieldCount> values;
};

// A pad's outline on one plane: every primitive of the figure with the
// plane's enlargement as its width and the plane's layer.
struct PlaneOutline {
    OutlineFigure figure;
    std::int32_t width;
    std::int32_t layer;
};

// The records inserted behind one record, ground first: at most two copies
// of an arc, track or via, or at most two outlines of a pad. Held in place,
// never allocated.
struct InsertedRecords {
    std::array<RecordCopy, 2> copies;
    int copyCount = 0;
    std::array<PlaneOutline, 2> outlines;
    int outlineCount = 0;
    // Planes (1 ground, 2 power) whose pads-and-vias copies a pad would have
    // had, but whose shape or plane code gives none.
    unsigned planesWithoutOutline = 0;

    bool empty() const { return copyCount == 0 && outlineCount == 0; }
};

// The record rules. Each reads the record's data-line fields and sets in
// `records` the ground copy, then the power copy, that the settings ask for;
// the pass writes them behind the record, with the family's keywords. A rule
// returns false, and sets nothing, when the line does not supply every
// field its copies use (arc 6 integers, track 6, via 3, pad 8): such a record
// is damaged.
bool CopyArc(const DataLineFields& line, const PlaneOptions& options, InsertedRecords& records);
bool CopyTrack(const DataLineFields& line, const PlaneOptions& options, InsertedRecords& records);
bool CopyVia(const DataLineFields& line, const PlaneOptions& options, InsertedRecords& records);

// The pad rule: the outline of the pad on each plane that its plane code, its
// layer and the settings select, ground first.
bool CopyPadRecord(const DataLineFields& line, const PlaneOptions& options,
                   InsertedRecords& records);
