#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pcbfile/format.h"

// Reading a whole design record by record, for those who draw or measure it
// rather than copy it. Unlike the pass, which looks only at what it copies,
// this knows every record kind: arcs, tracks, vias, pads with their name
// line, fills and strings with their text line. Net lists and the header
// lines of components are passed over.
namespace pcbfile {

struct ArcRecord {
    RecordFamily family;
    std::int32_t x, y, radius, segments, width, layer;
};

struct TrackRecord {
    RecordFamily family;
    std::int32_t x1, y1, x2, y2, width, layer;
};

// A via has no layer: it goes through all of them.
struct ViaRecord {
    RecordFamily family;
    std::int32_t x, y, size;
};

struct PadRecord {
    RecordFamily family;
    std::int32_t x, y, xSize, ySize, shape, hole, planeCode, layer;
    std::string_view name;  // without its line feed; valid during the call only
};

struct FillRecord {
    RecordFamily family;
    std::int32_t x1, y1, x2, y2, layer;
};

struct StringRecord {
    RecordFamily family;
    std::int32_t x, y, height, rotation, width, layer;
    std::string_view text;  // without its line feed; valid during the call only
};

// Told of each record as it is read. A record whose data line lacks an
// integer that its kind needs (arc 6, track 6, via 3, pad 8, fill 5, string
// 6), or whose lines are missing or too long to read, is damaged: it is not
// handed on, and damaged() is told its keyword and line instead.
class DesignVisitor {
public:
    virtual ~DesignVisitor() = default;
    virtual void arc(const ArcRecord&) {}
    virtual void track(const TrackRecord&) {}
    virtual void via(const ViaRecord&) {}
    virtual void pad(const PadRecord&) {}
    virtual void fill(const FillRecord&) {}
    virtual void string(const StringRecord&) {}
    // `keyword` is "FT", "CP"...; `lineNumber` that of its line, from 1.
    virtual void damaged(std::string_view /*keyword*/, std::int64_t /*lineNumber*/) {}
};

struct DesignSummary {
    bool header = false;                // the first line was "PCB FILE 4" or "PCB FILE 5"
    bool endMarker = false;             // reading ended at "ENDPCB", not at the end of the input
    std::int64_t records = 0;           // handed to the visitor
    std::int64_t damaged = 0;           // not handed on
    std::int64_t firstDamagedLine = 0;  // 0 when none
};

// The reading itself, fed one line at a time. Lines arrive as read in text
// mode: ending with a line feed, except perhaps the last. Holds one record's
// lines at a time, in fixed buffers: it allocates nothing.
class DesignParser {
public:
    // Longest line read whole; the rest of a longer line is dropped, and a
    // record whose data line was that long is damaged.
    static constexpr std::size_t lineCapacity = 255;

    explicit DesignParser(DesignVisitor& visitor) : visitor_(visitor) {}

    // One line, up to lineCapacity characters of it; `cut` when the line
    // was longer. Returns false once the design has ended ("ENDPCB").
    bool line(std::string_view text, bool cut);
    // The input has ended; a record still waiting for its lines is damaged.
    DesignSummary finish();

private:
    enum class State {
        header,
        records,
        componentHeader,  // the lines after "COMP"
        netName,          // the two lines after "NETDEF"
        netOpen,          // "(" opens the net's pins
        netPins,          // up to ")"
        afterNet,         // "{" may open the net's connections
        netConnections,   // up to "}"
        dataLine,
        nameLine,  // a pad's name or a string's text
        ended,
    };

    void finishRecord(std::string_view secondLine);
    void damage();

    DesignVisitor& visitor_;
    DesignSummary summary_;
    State state_ = State::header;
    int skip_ = 0;
    std::int64_t lineNumber_ = 0;
    // The record being read: its kind, keyword line and data line.
    RecordKind kind_ = RecordKind::arc;
    RecordFamily family_ = RecordFamily::free;
    std::int64_t keywordLine_ = 0;
    bool dataCut_ = false;
    char data_[lineCapacity + 1] = {};
};

// Reads the design in `file` from its first line: any text file that can
// rewind and read pieces as CStdioFile does (in its window, in large blocks).
// Failures of the file itself propagate.
template <class TextFile>
DesignSummary readDesign(TextFile& file, DesignVisitor& visitor) {
    file.rewind();
    DesignParser parser(visitor);
    char text[DesignParser::lineCapacity + 2];
    for (;;) {
        const std::size_t stored = file.readPiece(text, sizeof text);
        if (stored == 0) {
            break;
        }
        bool cut = false;
        if (text[stored - 1] != '\n' && stored == sizeof text - 1) {
            // Longer than any line of a design: drop the rest of it.
            char rest[64];
            std::size_t more;
            do {
                more = file.readPiece(rest, sizeof rest);
            } while (more > 0 && rest[more - 1] != '\n');
            cut = true;
        }
        if (!parser.line({text, cut ? DesignParser::lineCapacity : stored}, cut)) {
            break;
        }
    }
    return parser.finish();
}

}  // namespace pcbfile
