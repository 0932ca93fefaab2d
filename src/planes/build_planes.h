#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "pcbfile/format.h"
#include "planes/plane_options.h"

class CStdioFile;

// Why a record got no copies although its keyword line was exactly its keyword.
enum class DamageReason {
    missingFields,  // the data line supplies too few integers
    lineNotEnded,   // a data or name line did not end inside the piece read for it
};

struct DamagedRecord {
    std::int64_t lineNumber;  // of the keyword line, counted from 1
    pcbfile::RecordFamily family;
    pcbfile::RecordKind kind;
    DamageReason reason;
};

using DamagedRecordObserver = std::function<void(const DamagedRecord&)>;

// What the pass inserted on one plane.
struct PlaneSummary {
    std::int64_t tracks = 0;       // copies of tracks
    std::int64_t arcs = 0;         // copies of arcs
    std::int64_t viaDiscs = 0;     // discs for vias
    std::int64_t padOutlines = 0;  // pads that got an outline
    // Pads on the plane's source layer (or on every layer) with pads and vias
    // asked for, which got no outline: their shape has none, or their plane
    // code leaves this plane out.
    std::int64_t padsWithoutOutline = 0;

    std::int64_t records() const { return tracks + arcs + viaDiscs + padOutlines; }
};

struct PassSummary {
    PlaneSummary ground;
    PlaneSummary power;
};

// "line 12: free track record: its data line has too few integers"
std::string describeDamage(const DamagedRecord& record);

// The same without the line: "free track record: its data line has too few
// integers"
std::string damageText(const DamagedRecord& record);

// Rewinds the input and copies it piece by piece to the output up to and
// including the piece that holds "ENDPCB", or to its end; behind every arc,
// track, via and pad record it inserts that record's plane copies. Reports
// each damaged record to `onDamaged`, if given, and counts what it inserts
// into `summary`, if given. File errors propagate as CFileException; what was
// written stays written.
void BuildPlanes(CStdioFile& input, CStdioFile& output, const PlaneOptions& options,
                 const DamagedRecordObserver& onDamaged = {}, PassSummary* summary = nullptr);
