/*
 * Turns a design, fed one line at a time, into records for a DesignVisitor through the state in
 * state_. The first line only sets summary_.header. A two-letter keyword line starts a record
 * whose data line, and for pads and strings a following name line, are held until finishRecord
 * reads the integers and either hands the record on or reports it damaged. Component header lines
 * and net lists are counted off or passed over. finish() must follow the last line to settle an
 * unfinished record and return the summary.
 */
#include "pcbfile/design_reader.h"

#include <array>
#include <cstring>
#include <span>

#include "pcbfile/data_line.h"
#include "pcbfile/keywords.h"

namespace pcbfile {

namespace {

// Matched against whole lines once the line feed is removed: the keyword that opens a net and the
// brackets around its pins and connections.
constexpr std::string_view netListKeyword = "NETDEF";
constexpr std::string_view netPinsBegin = "(";
constexpr std::string_view netPinsEnd = ")";
constexpr std::string_view netConnectionsBegin = "{";
constexpr std::string_view netConnectionsEnd = "}";

// The line without its line feed.
std::string_view bare(std::string_view text) {
    if (!text.empty() && text.back() == '\n') {
        text.remove_suffix(1);
    }
    return text;
}

// The record whose keyword the line is, exactly, or nullptr.
const RecordKeyword* keywordOf(std::string_view line) {
    return line.size() == 2 ? recordKeywordOf(line) : nullptr;
}

}  // namespace

bool DesignParser::line(std::string_view text, bool cut) {
    ++lineNumber_;
    const std::string_view content = bare(text);
    switch (state_) {
        case State::header:
            // The first line is never a record; it only says whether the header was there.
            summary_.header = isHeaderLine(text);
            state_ = State::records;
            return true;
        case State::dataLine:
            // content holds at most lineCapacity characters, so data_ takes it together with the
            // NUL at which readDataLine stops.
            std::memcpy(data_, content.data(), content.size());
            data_[content.size()] = '\0';
            dataCut_ = cut;
            if (recordKindOf(kind_).nameLine) {
                state_ = State::nameLine;
            } else {
                finishRecord({});
            }
            return true;
        case State::nameLine:
            finishRecord(content);
            return true;
        case State::ended:
            return false;
        default:
            break;
    }

    // Every other line may end the design, as it ends the pass.
    if (containsEndMarker(text)) {
        summary_.endMarker = true;
        state_ = State::ended;
        return false;
    }
    switch (state_) {
        case State::componentHeader:
        case State::netName:
            // Counts off the lines to pass over: after "NETDEF", skip_ goes from 2 to 1 on the
            // name and to 0 on the flag, and the next line should be "(".
            if (--skip_ == 0) {
                state_ = state_ == State::componentHeader ? State::records : State::netOpen;
            }
            return true;
        case State::netOpen:
            // Without its "(", what follows is no net list: it is read as ever.
            if (content == netPinsBegin) {
                state_ = State::netPins;
                return true;
            }
            state_ = State::records;
            break;
        case State::netPins:
            if (content == netPinsEnd) {
                state_ = State::afterNet;
            }
            return true;
        case State::netConnections:
            if (content == netConnectionsEnd) {
                state_ = State::records;
            }
            return true;
        case State::afterNet:
            if (content == netConnectionsBegin) {
                state_ = State::netConnections;
                return true;
            }
            state_ = State::records;
            break;
        default:
            break;
    }

    if (opensComponent(text)) {
        state_ = State::componentHeader;
        skip_ = componentHeaderPieces;
        return true;
    }
    if (content == netListKeyword) {
        state_ = State::netName;
        skip_ = 2;  // the net's name and its flag; its pins follow in "(" ... ")"
        return true;
    }
    if (const RecordKeyword* keyword = keywordOf(content)) {
        kind_ = keyword->kind;
        keywordLine_ = lineNumber_;
        family_ = keyword->family;
        state_ = State::dataLine;
    }
    return true;
}

void DesignParser::finishRecord(std::string_view secondLine) {
    state_ = State::records;
    const int needed = recordKindOf(kind_).fieldsUsed;
    // Sized for a pad's eight integers, the most any kind uses; only the first `needed` are read,
    // and the rest stay 0.
    std::array<std::int32_t, padFieldCount> f{};
    // A cut data line is damaged even with enough integers, since its rest is lost. A track line
    // "0 0 100 100 10" gives 5 of 6 and is damaged.
    if (dataCut_ ||
        readDataLine(data_, std::span(f.data(), static_cast<std::size_t>(needed))) != needed) {
        damage();
        return;
    }
    ++summary_.records;
    switch (kind_) {
        case RecordKind::arc:
            visitor_.arc({family_, f[0], f[1], f[2], f[3], f[4], f[5]});
            break;
        case RecordKind::track:
            visitor_.track({family_, f[0], f[1], f[2], f[3], f[4], f[5]});
            break;
        case RecordKind::via:
            visitor_.via({family_, f[0], f[1], f[2]});
            break;
        case RecordKind::pad:
            visitor_.pad({family_, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], secondLine});
            break;
        case RecordKind::fill:
            visitor_.fill({family_, f[0], f[1], f[2], f[3], f[4]});
            break;
        case RecordKind::string:
            visitor_.string({family_, f[0], f[1], f[2], f[3], f[4], f[5], secondLine});
            break;
    }
}

void DesignParser::damage() {
    state_ = State::records;
    ++summary_.damaged;
    // Line numbers start at 1, so 0 means no damage yet; later damage keeps the first line.
    if (summary_.firstDamagedLine == 0) {
        summary_.firstDamagedLine = keywordLine_;
    }
    visitor_.damaged(recordKeyword(family_, kind_).text(), keywordLine_);
}

// A record still waiting for its data or name line is damaged here, and the ended state makes any
// later line return false.
DesignSummary DesignParser::finish() {
    if (state_ == State::dataLine || state_ == State::nameLine) {
        damage();
    }
    state_ = State::ended;
    return summary_;
}

}  // namespace pcbfile
