/*
 * Turns one record's data-line integers into the plane copies that the pass writes behind it. Each
 * rule first checks that the line supplies the fields its copies use. It then walks
 * planesOf(options), ground first, and appends a copy for every plane that takes the record. Arcs
 * and tracks keep their geometry and widen by twice the plane's enlargement; vias become
 * full-circle discs; pads get a figure from padFigure. The pass resets the counts in
 * InsertedRecords before each rule, and the rules only append.
 */
#include "planes/copy_rules.h"

#include <algorithm>
#include <initializer_list>

#include "planes/pad_outline.h"

namespace {

// Takes the next fixed slot without a bounds check: copies holds two, so a rule may append at most
// once per plane.
void append(InsertedRecords& records, pcbfile::RecordKind kind, int fromLine,
            std::initializer_list<std::int64_t> values) {
    RecordCopy& copy = records.copies[static_cast<std::size_t>(records.copyCount++)];
    copy.kind = kind;
    copy.valueCount = static_cast<int>(values.size());
    copy.fromLine = fromLine;
    std::copy(values.begin(), values.end(), copy.values.begin());
}

}  // namespace

bool CopyArc(const DataLineFields& line, const PlaneOptions& options, InsertedRecords& records) {
    // Checked before f is read, because values beyond count may still hold another record's
    // integers.
    if (line.count < fieldsUsed(pcbfile::RecordKind::arc)) {
        return false;
    }
    const auto& f = line.values;
    const std::int32_t x = f[0], y = f[1], radius = f[2], segments = f[3], width = f[4],
                       layer = f[5];
    for (const auto& plane : planesOf(options)) {
        if (plane.takesFrom(layer)) {
            // Twice the enlargement widens the copy by the enlargement on each side; for example,
            // width 10 with enlargement 8 gives 26.
            append(
                records, pcbfile::RecordKind::arc, 4,
                {x, y, radius, segments, width + 2 * std::int64_t{plane.enlargement}, plane.layer});
        }
    }
    return true;
}

bool CopyTrack(const DataLineFields& line, const PlaneOptions& options, InsertedRecords& records) {
    if (line.count < fieldsUsed(pcbfile::RecordKind::track)) {
        return false;
    }
    const auto& f = line.values;
    // extra is read even from a six-integer line, but it is used only when count reaches
    // trackFieldCount.
    const std::int32_t x1 = f[0], y1 = f[1], x2 = f[2], y2 = f[3], width = f[4], layer = f[5],
                       extra = f[6];
    for (const auto& plane : planesOf(options)) {
        if (!plane.takesFrom(layer)) {
            continue;
        }
        const std::int64_t copyWidth = width + 2 * std::int64_t{plane.enlargement};
        if (line.count >= pcbfile::trackFieldCount) {
            append(records, pcbfile::RecordKind::track, 4,
                   {x1, y1, x2, y2, copyWidth, plane.layer, extra});
        } else {
            // The many designs whose tracks have six integers get six back.
            append(records, pcbfile::RecordKind::track, 4,
                   {x1, y1, x2, y2, copyWidth, plane.layer});
        }
    }
    return true;
}

bool CopyVia(const DataLineFields& line, const PlaneOptions& options, InsertedRecords& records) {
    if (line.count < fieldsUsed(pcbfile::RecordKind::via)) {
        return false;
    }
    const auto& f = line.values;
    const std::int32_t x = f[0], y = f[1], size = f[2];
    for (const auto& plane : planesOf(options)) {
        // A via is not tested with takesFrom: it gets a disc on every built plane that asks for
        // pads and vias, whatever its layer.
        if (plane.build && plane.padsAndVias) {
            // A disc: an arc of radius w/2 and width w reaches w from the centre.
            const std::int64_t w = size / 2 + std::int64_t{plane.enlargement};
            append(records, pcbfile::RecordKind::arc, 2,
                   {x, y, w / 2, pcbfile::quarter::fullCircle, w, plane.layer});
        }
    }
    return true;
}

bool CopyPadRecord(const DataLineFields& line, const PlaneOptions& options,
                   InsertedRecords& records) {
    if (line.count < fieldsUsed(pcbfile::RecordKind::pad)) {
        return false;
    }
    const auto& f = line.values;
    const PadFields pad{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]};
    for (const auto& plane : planesOf(options)) {
        const bool selected = plane.ground ? pcbfile::planeCodeSelectsGround(pad.planeCode)
                                           : pcbfile::planeCodeSelectsPower(pad.planeCode);
        // A multi-layer pad passes this test on every built plane with pads and vias, whatever the
        // plane's source layer.
        if (!plane.build || !plane.padsAndVias ||
            (!plane.takesFrom(pad.layer) && pad.layer != pcbfile::layer::multiLayer)) {
            continue;
        }
        // Bit 1 is ground and bit 2 is power; countInserted adds at most one pad without outline
        // per plane.
        const unsigned planeBit = plane.ground ? 1u : 2u;
        if (!selected) {
            records.planesWithoutOutline |= planeBit;
            continue;
        }
        // The slot is taken before the figure is known, and it is given back below when the figure
        // is empty.
        PlaneOutline& outline = records.outlines[static_cast<std::size_t>(records.outlineCount++)];
        // Both planes alike draw the same figure: computed once.
        if (records.outlineCount == 2 && records.outlines[0].width == plane.enlargement) {
            outline.figure = records.outlines[0].figure;
        } else {
            outline.figure = padFigure(pad, plane.enlargement);
        }
        outline.width = plane.enlargement;
        outline.layer = plane.layer;
        if (outline.figure.partCount == 0) {
            --records.outlineCount;  // a shape with no figure
            records.planesWithoutOutline |= planeBit;
        }
    }
    return true;
}
