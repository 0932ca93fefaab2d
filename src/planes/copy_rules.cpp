#include "planes/copy_rules.h"

#include <array>
#include <cstdint>
#include <initializer_list>

#include "pcbfile/data_line.h"
#include "planes/pad_outline.h"
#include "platform/stdio_file.h"

namespace {

void writeRecord(CStdioFile& output, pcbfile::RecordFamily family, pcbfile::RecordKind kind,
                 std::initializer_list<std::int64_t> values) {
    char text[pcbfile::maxRecordText];
    output.writeText(pcbfile::formatRecord(text, family, kind, values));
}

}  // namespace

bool CopyArc(pcbfile::RecordFamily family, const char* dataLine, const PlaneOptions& options,
             CStdioFile& output) {
    std::array<std::int32_t, pcbfile::arcFieldCount> f{};
    if (pcbfile::readDataLine(dataLine, f) < fieldsUsed(pcbfile::RecordKind::arc)) {
        return false;
    }
    const auto [x, y, radius, segments, width, layer] = f;
    for (const auto& plane : planesOf(options)) {
        if (plane.build && layer == plane.source) {
            writeRecord(
                output, family, pcbfile::RecordKind::arc,
                {x, y, radius, segments, width + 2 * std::int64_t{plane.enlargement}, plane.layer});
        }
    }
    return true;
}

bool CopyTrack(pcbfile::RecordFamily family, const char* dataLine, const PlaneOptions& options,
               CStdioFile& output) {
    std::array<std::int32_t, pcbfile::trackFieldCount> f{};
    const int read = pcbfile::readDataLine(dataLine, f);
    if (read < fieldsUsed(pcbfile::RecordKind::track)) {
        return false;
    }
    const auto [x1, y1, x2, y2, width, layer, extra] = f;
    for (const auto& plane : planesOf(options)) {
        if (!plane.build || layer != plane.source) {
            continue;
        }
        const std::int64_t copyWidth = width + 2 * std::int64_t{plane.enlargement};
        if (read == pcbfile::trackFieldCount) {
            writeRecord(output, family, pcbfile::RecordKind::track,
                        {x1, y1, x2, y2, copyWidth, plane.layer, extra});
        } else {
            // The many designs whose tracks have six integers get six back.
            writeRecord(output, family, pcbfile::RecordKind::track,
                        {x1, y1, x2, y2, copyWidth, plane.layer});
        }
    }
    return true;
}

bool CopyVia(pcbfile::RecordFamily family, const char* dataLine, const PlaneOptions& options,
             CStdioFile& output) {
    std::array<std::int32_t, pcbfile::viaFieldCount> f{};
    if (pcbfile::readDataLine(dataLine, f) < fieldsUsed(pcbfile::RecordKind::via)) {
        return false;
    }
    const auto [x, y, size, hole] = f;
    for (const auto& plane : planesOf(options)) {
        if (plane.build && plane.padsAndVias) {
            // A disc: an arc of radius w/2 and width w reaches w from the centre.
            const std::int64_t w = size / 2 + std::int64_t{plane.enlargement};
            writeRecord(output, family, pcbfile::RecordKind::arc,
                        {x, y, w / 2, pcbfile::quarter::fullCircle, w, plane.layer});
        }
    }
    return true;
}

namespace {

bool planeCodeSelects(std::int32_t planeCode, bool ground) {
    return ground ? pcbfile::planeCodeSelectsGround(planeCode)
                  : pcbfile::planeCodeSelectsPower(planeCode);
}

}  // namespace

bool CopyPadRecord(pcbfile::RecordFamily family, const char* dataLine, const PlaneOptions& options,
                   CStdioFile& output) {
    std::array<std::int32_t, pcbfile::padFieldCount> f{};
    if (pcbfile::readDataLine(dataLine, f) < fieldsUsed(pcbfile::RecordKind::pad)) {
        return false;
    }
    const PadFields pad{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]};
    for (const auto& plane : planesOf(options)) {
        if (!plane.build || !plane.padsAndVias ||
            (pad.layer != plane.source && pad.layer != pcbfile::layer::multiLayer) ||
            !planeCodeSelects(pad.planeCode, plane.ground)) {
            continue;
        }
        for (const auto& primitive : PadOutline(pad, plane.enlargement, plane.layer)) {
            char text[pcbfile::maxRecordText];
            output.writeText(pcbfile::formatRecord(text, family, primitive.kind, primitive.values));
        }
    }
    return true;
}
