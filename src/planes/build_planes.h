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

// Where the pass stopped. A whole design stops at its ENDPCB line; any other
// end leaves the rest of the file uncopied, or shows that there was no rest.
enum class DesignEndKind {
    endMarker,   // the piece that holds ENDPCB
    nul,         // a NUL byte at the start of a piece
    ctrlZ,       // the byte 0x1A, which ends a text file
    endOfFile,   // the file ends without an ENDPCB line
    noLineEnds,  // no line feed after the header (lines that end in CR alone)
};

struct DesignEnd {
    DesignEndKind kind = DesignEndKind::endMarker;
    std::int64_t lineNumber = 0;  // the line the pass stopped in, counted from 1

    bool early() const { return kind != DesignEndKind::endMarker; }
};

// "the design ends here, before its ENDPCB line (a NUL byte); nothing after
// it is copied", for a design that ends early.
std::string describeDesignEnd(const DesignEnd& end);

// Rewinds the input and copies it piece by piece to the output up to and
// including the piece that holds "ENDPCB", or to its end; behind every arc,
// track, via and pad record it inserts that record's plane copies. Reports
// each damaged record to `onDamaged`, if given, and counts what it inserts
// into `summary`, if given. File errors propagate as CFileException; what was
// written stays written. Returns where the design ended.
DesignEnd BuildPlanes(CStdioFile& input, CStdioFile& output, const PlaneOptions& options,
                      const DamagedRecordObserver& onDamaged = {}, PassSummary* summary = nullptr);
