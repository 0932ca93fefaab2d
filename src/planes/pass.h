#pragma once

// The pass, written once and compiled for each SIMD level: every
// build_planes_<level>.cpp instantiates Pass::run with its level, inside a
// function compiled for the level's instruction set and flattened, so that
// the whole loop is that level's code. A level gives
//
//     Block                  64 characters (platform/simd/block_*.h)
//     expand(out, text, n)   LF to CR LF (platform/line_feeds.h)
//     readIntegers(...)      the values of a data line's integers
//
// The pass, in outline:
//
//     for each window of the input (64 characters, or what is left of it):
//         block = the line feeds, NULs and 'E's of the 64 characters at p
//         while the block shows where the piece at p ends:
//             piece = up to and including the first line feed among 39
//                     characters, else 39 characters (at the end, the rest)
//             text  = the piece up to its first NUL
//             any line:  no text: the design ends (the input's end, a NUL)
//                        echo the text; it holds ENDPCB: the design ends
//                        "COMP": the next six pieces are no records
//                        a keyword of a record with copies: its data line next
//             data line: echo; read its integers from the masks of its
//                        digits, blanks and signs; a pad's name line next,
//                        or the record is done
//             name line: echo; the record is done
//             done:      its rule gives the copies; write the echo held so
//                        far, then them
//             p = the piece's end
//         consume up to p; fewer than 64 left: write the echo, refill
//
// The echo of consecutive pieces is held as one range of the input's window
// and written when something else is to be written or the window moves.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "pcbfile/characters.h"
#include "pcbfile/data_line.h"
#include "pcbfile/keywords.h"
#include "planes/build_planes.h"
#include "planes/copy_rules.h"
#include "planes/record_writer.h"
#include "platform/line_feeds.h"
#include "platform/stdio_file.h"

namespace passDetail {

// How far ahead of a piece's start the pass looks. The window holds at least
// this much, unless the input ends sooner, and readable slack behind it.
inline constexpr std::size_t lookahead = 64;
static_assert(CStdioFile::windowKeep == lookahead && CStdioFile::windowSlack >= lookahead);
static_assert(maxPiece + 1 <= lookahead);

constexpr std::uint64_t below(std::size_t n) {
    return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
}

constexpr std::uint64_t shiftDown(std::uint64_t bits, unsigned n) {
    return n >= 64 ? 0 : bits >> n;
}

// Bit i for character i of the 64 from a piece's start.
struct PieceMasks {
    std::uint64_t lineFeeds;
    std::uint64_t nuls;
    std::uint64_t es;  // only a piece with an 'E' can hold "ENDPCB"
};

template <class Block>
PieceMasks pieceMasks(const char* p) noexcept {
    const Block block(p);
    return {pcbfile::characters::lineFeed(block).mask(), pcbfile::characters::nul(block).mask(),
            pcbfile::characters::endMarkerLetter(block).mask()};
}

}  // namespace passDetail

class Pass {
public:
    Pass(CStdioFile& input, CStdioFile& output, const PlaneOptions& options,
         const DamagedRecordObserver& onDamaged, PassSummary* summary)
        : input_(input),
          output_(output),
          options_(options),
          onDamaged_(onDamaged),
          summary_(summary),
          rulesWrite_(options.buildGround != 0 || options.buildPower != 0),
          countFields_(rulesWrite_ || static_cast<bool>(onDamaged)),
          writer_(output, options) {}

    template <class Level>
    void run() {
        using passDetail::below;
        using passDetail::lookahead;
        using passDetail::shiftDown;
        for (;;) {
            std::string_view window = input_.window();
            if (window.size() < lookahead) {
                flushEcho<Level>();  // the window is about to move
                window = input_.fillWindow(lookahead);
            }
            // Fewer than lookahead characters: the rest of the input.
            const bool last = window.size() < lookahead;
            const char* p = window.data();
            const char* const end = p + window.size();
            Block block = scan<Level>(p, end);
            bool ended = false;
            for (;;) {
                // The piece at p, if the block shows where it ends: at a line
                // feed within maxPiece characters, or after maxPiece characters.
                const auto offset = static_cast<unsigned>(p - block.start);
                const std::size_t seen = block.length - offset;
                const std::uint64_t lineFeeds =
                    shiftDown(block.masks.lineFeeds, offset) & below(maxPiece);
                std::size_t stored;
                if (lineFeeds != 0) {
                    stored = static_cast<std::size_t>(std::countr_zero(lineFeeds)) + 1;
                } else if (seen >= maxPiece ||
                           (last && block.length == static_cast<std::size_t>(end - block.start))) {
                    stored = seen < maxPiece ? seen : maxPiece;
                } else if (block.start != p) {
                    block = scan<Level>(p, end);
                    continue;
                } else {
                    break;  // the piece goes on in the next block of the input
                }
                const std::uint64_t nuls = shiftDown(block.masks.nuls, offset) & below(stored);
                const std::uint64_t es = shiftDown(block.masks.es, offset);
                if (step<Level>(p, stored, lineFeeds != 0, nuls, es)) {
                    ended = true;
                    break;
                }
            }
            input_.consume(static_cast<std::size_t>(p - window.data()));
            if (ended) {
                break;
            }
        }
        flushEcho<Level>();
    }

    const DesignEnd& designEnd() const { return end_; }

private:
    enum class Expect { anyLine, dataLine, nameLine };

    // The masks of up to lookahead characters of the window from `start`;
    // the 64 read may lie partly in the window's slack.
    struct Block {
        const char* start;
        std::size_t length;
        passDetail::PieceMasks masks;
    };

    template <class Level>
    static Block scan(const char* start, const char* end) {
        const auto left = static_cast<std::size_t>(end - start);
        const std::size_t length = left < passDetail::lookahead ? left : passDetail::lookahead;
        passDetail::PieceMasks masks = passDetail::pieceMasks<typename Level::Block>(start);
        masks.lineFeeds &= passDetail::below(length);
        return {start, length, masks};
    }

    // Takes the piece of `stored` characters at p, which ends a line when
    // lineEnd is set; bits of `nuls` and `es` (from p) show its NULs and 'E's.
    // Returns true when the pass ends.
    template <class Level>
    bool step(const char*& p, std::size_t stored, bool lineEnd, std::uint64_t nuls,
              std::uint64_t es) {
        // A NUL ends the piece's text; what follows it in the piece is dropped.
        const std::size_t length =
            nuls != 0 ? static_cast<std::size_t>(std::countr_zero(nuls)) : stored;
        const std::string_view text(p, length);
        const std::int64_t pieceLine = line_;
        if (pieceLine == 2 && !crInsideLine2_) [[unlikely]] {
            const auto cr = text.find('\r');
            crInsideLine2_ = cr != std::string_view::npos && cr + 1 < text.size();
        }
        line_ += lineEnd ? 1 : 0;
        const bool endsLine = lineEnd && nuls == 0;

        switch (expect_) {
            case Expect::anyLine: {
                if (length == 0) {
                    // The input's end, or a NUL first.
                    endAt(stored == 0 ? inputEndKind() : DesignEndKind::nul, pieceLine);
                    return true;
                }
                echo<Level>(p, length);
                p += stored;
                lastPieceEndedLine_ = lineEnd;
                if ((es & passDetail::below(length)) != 0 && pcbfile::containsEndMarker(text)) {
                    endAt(DesignEndKind::endMarker, pieceLine);
                    return true;
                }
                if (skipCount_ > 0) {
                    --skipCount_;
                } else if (pcbfile::opensComponent(text)) {
                    skipCount_ = pcbfile::componentHeaderPieces;
                } else if (const pcbfile::RecordKeyword* keyword = pcbfile::recordKeywordOf(text);
                           keyword != nullptr &&
                           pcbfile::recordKindOf(keyword->kind).copy != pcbfile::PlaneCopy::none) {
                    keyword_ = keyword;
                    bare_ = length == 2 || (length == 3 && text[2] == '\n');
                    keywordLine_ = pieceLine;
                    expect_ = Expect::dataLine;
                }
                return false;
            }
            case Expect::dataLine:
                echo<Level>(p, length);
                lastPieceEndedLine_ = lineEnd;
                dataEnded_ = endsLine;
                fields_.count = 0;
                if (endsLine && countFields_) {
                    readFields<Level>(text);
                }
                p += stored;
                if (pcbfile::recordKindOf(keyword_->kind).nameLine) {
                    expect_ = Expect::nameLine;
                } else {
                    finishRecord<Level>(dataEnded_);
                }
                return false;
            case Expect::nameLine:
                echo<Level>(p, length);
                lastPieceEndedLine_ = lineEnd;
                p += stored;
                finishRecord<Level>(dataEnded_ && endsLine);
                return false;
        }
        return false;
    }

    DesignEndKind inputEndKind() const {
        return input_.endedAtCtrlZ() ? DesignEndKind::ctrlZ : DesignEndKind::endOfFile;
    }

    void endAt(DesignEndKind kind, std::int64_t line) {
        // Lines that end in CR alone never end: the whole design is line 2,
        // and an ENDPCB in it says nothing of the records before it.
        if (line == 2 && crInsideLine2_) {
            kind = DesignEndKind::noLineEnds;
        }
        end_.kind = kind;
        // The end of the file after a complete line is named by that line,
        // the last one there is.
        end_.lineNumber =
            kind == DesignEndKind::endOfFile && lastPieceEndedLine_ && line > 1 ? line - 1 : line;
    }

    template <class Level>
    void echo(const char* text, std::size_t length) {
        if (text != echoEnd_) {
            flushEcho<Level>();
            echoBegin_ = text;
        }
        echoEnd_ = text + length;
    }

    // A short echo, as most are when records are inserted, goes straight
    // through the level's expansion into the output's buffer.
    template <class Level>
    void flushEcho() {
        const auto length = static_cast<std::size_t>(echoEnd_ - echoBegin_);
        if (length > shortEcho) {
            output_.writeText(std::string_view(echoBegin_, length));
        } else if (length > 0) {
            char* out = output_.reserve(2 * shortEcho + expansionSlack);
            output_.commit(Level::expand(out, echoBegin_, length));
        }
        echoBegin_ = echoEnd_ = nullptr;
    }
    static constexpr std::size_t shortEcho = 96;
    static_assert(2 * shortEcho + expansionSlack <= CStdioFile::minBlockSize);

    // The integers of a data line that ends inside its piece, as readDataLine
    // reads them.
    template <class Level>
    void readFields(std::string_view text) {
        const pcbfile::DataLineMasks masks =
            pcbfile::dataLineMasks(typename Level::Block(text.data()));
        const pcbfile::IntegerRuns runs = pcbfile::integerRuns(masks, text.size());
        dataLine_ = {text.data(), masks.digits, runs.starts};
        if (runs.count < 0) {
            dataLine_.starts = 0;
            readFieldsExactly(text);
            return;
        }
        fields_.count = runs.count < pcbfile::padFieldCount ? runs.count : pcbfile::padFieldCount;
        if (!rulesWrite_) {
            return;  // only the count matters
        }
        Level::readIntegers(text.data(), masks.digits, runs.starts, fields_.count,
                            fields_.values.data());
    }

    [[gnu::noinline]] void readFieldsExactly(std::string_view text) {
        char line[maxPiece + 1];
        std::memcpy(line, text.data(), text.size());
        line[text.size()] = '\0';
        fields_.count = pcbfile::readDataLine(line, fields_.values);
    }

    // The record's lines are all echoed: its copies follow them, unless a line
    // did not end inside its piece (the copies would split it, and an integer
    // cut at the piece's end would be read wrong) or the data line supplies
    // too few integers.
    template <class Level>
    void finishRecord(bool linesEnded) {
        expect_ = Expect::anyLine;
        if (!linesEnded) {
            reportDamage(DamageReason::lineNotEnded);
            return;
        }
        if (!rulesWrite_) {
            if (countFields_ && fields_.count < fieldsUsed(keyword_->kind)) {
                reportDamage(DamageReason::missingFields);
            }
            return;
        }
        records_.copyCount = 0;
        records_.outlineCount = 0;
        records_.planesWithoutOutline = 0;
        if (!applyRule()) {
            reportDamage(DamageReason::missingFields);
            return;
        }
        if (summary_) {
            countInserted();
        }
        if (!records_.empty()) {
            flushEcho<Level>();
            writer_.write(records_, keyword_->family, dataLine_);
        }
    }

    // The rule of the record's kind, by what a copy of it is.
    bool applyRule() {
        switch (keyword_->kind) {
            case pcbfile::RecordKind::arc:
                return CopyArc(fields_, options_, records_);
            case pcbfile::RecordKind::track:
                return CopyTrack(fields_, options_, records_);
            case pcbfile::RecordKind::via:
                return CopyVia(fields_, options_, records_);
            case pcbfile::RecordKind::pad:
                return CopyPadRecord(fields_, options_, records_);
            case pcbfile::RecordKind::fill:
            case pcbfile::RecordKind::string:
                break;  // no copies: never taken as records
        }
        return true;
    }

    [[gnu::noinline]] void countInserted() {
        const auto planeOf = [this](std::int64_t layer) -> PlaneSummary& {
            return layer == pcbfile::layer::groundPlane ? summary_->ground : summary_->power;
        };
        const bool discs = pcbfile::recordKindOf(keyword_->kind).copy == pcbfile::PlaneCopy::disc;
        for (int i = 0; i < records_.copyCount; ++i) {
            const RecordCopy& copy = records_.copies[static_cast<std::size_t>(i)];
            PlaneSummary& plane = planeOf(copy.values[5]);
            if (discs) {
                ++plane.viaDiscs;
            } else if (copy.kind == pcbfile::RecordKind::track) {
                ++plane.tracks;
            } else {
                ++plane.arcs;
            }
        }
        for (int i = 0; i < records_.outlineCount; ++i) {
            ++planeOf(records_.outlines[static_cast<std::size_t>(i)].layer).padOutlines;
        }
        if (records_.planesWithoutOutline & 1u) {
            ++summary_->ground.padsWithoutOutline;
        }
        if (records_.planesWithoutOutline & 2u) {
            ++summary_->power.padsWithoutOutline;
        }
    }

    [[gnu::noinline]] void reportDamage(DamageReason reason) {
        if (onDamaged_ && bare_) {
            // The observer may look at the output: the echo so far goes
            // first, through the text file's own expansion (the same bytes as
            // the level's).
            if (echoEnd_ != echoBegin_) {
                output_.writeText(
                    std::string_view(echoBegin_, static_cast<std::size_t>(echoEnd_ - echoBegin_)));
            }
            echoBegin_ = echoEnd_ = nullptr;
            onDamaged_({keywordLine_, keyword_->family, keyword_->kind, reason});
        }
    }

    CStdioFile& input_;
    CStdioFile& output_;
    const PlaneOptions& options_;
    const DamagedRecordObserver& onDamaged_;
    PassSummary* summary_;
    // With neither plane built nothing is inserted, and only whether a data
    // line supplies its fields decides anything; without an observer as well,
    // not even that.
    const bool rulesWrite_;
    const bool countFields_;
    RecordWriter writer_;

    Expect expect_ = Expect::anyLine;
    int skipCount_ = 0;
    std::int64_t line_ = 1;  // input line at which the next piece starts
    const pcbfile::RecordKeyword* keyword_ = nullptr;
    bool bare_ = false;  // the keyword line is the keyword alone
    std::int64_t keywordLine_ = 0;
    bool dataEnded_ = false;
    DataLineFields fields_;
    // The data line as read from its masks, in the window until the record
    // is done.
    DataLineText dataLine_;
    InsertedRecords records_;
    const char* echoBegin_ = nullptr;
    const char* echoEnd_ = nullptr;
    bool lastPieceEndedLine_ = true;  // the header's line feed, before the first piece
    bool crInsideLine2_ = false;      // a CR inside the line after the header
    DesignEnd end_;
};

// Each level's pass, in its own translation unit.
void runPassPortable(Pass& pass);
#ifdef CUPRENA_X86_KERNELS
void runPassSse2(Pass& pass);
void runPassAvx2(Pass& pass);
void runPassAvx512(Pass& pass);
#endif
