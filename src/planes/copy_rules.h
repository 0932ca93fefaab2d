#pragma once

#include "pcbfile/format.h"
#include "planes/plane_options.h"

class CStdioFile;

// How many leading integers of a record's data line its copies use. A line
// that supplies fewer gives no copies: the record is damaged.
constexpr int fieldsUsed(pcbfile::RecordKind kind) {
    switch (kind) {
        case pcbfile::RecordKind::arc:
            return pcbfile::arcFieldCount;
        case pcbfile::RecordKind::track:
            return pcbfile::trackFieldCount - 1;  // `extra` is carried when present
        case pcbfile::RecordKind::via:
            return pcbfile::viaFieldCount - 1;  // the hole is not used
        case pcbfile::RecordKind::pad:
            return pcbfile::padFieldCount;
    }
    return 0;
}

// The record rules for arcs, tracks and vias. Each reads the record's data
// line and writes behind it the ground copy, then the power copy, that the
// settings ask for. A rule returns false, and writes nothing, when the data
// line does not supply every field its copies use (arc 6 integers, track 6,
// via 3): such a record is damaged.
bool CopyArc(pcbfile::RecordFamily family, const char* dataLine, const PlaneOptions& options,
             CStdioFile& output);
bool CopyTrack(pcbfile::RecordFamily family, const char* dataLine, const PlaneOptions& options,
               CStdioFile& output);
bool CopyVia(pcbfile::RecordFamily family, const char* dataLine, const PlaneOptions& options,
             CStdioFile& output);

// The pad rule: the outline of the pad on each plane that its plane code, its
// layer and the settings select. Needs all 8 integers of the data line.
bool CopyPadRecord(pcbfile::RecordFamily family, const char* dataLine, const PlaneOptions& options,
                   CStdioFile& output);
