#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "pcbfile/data_line.h"
#include "pcbfile/format.h"
#include "planes/copy_rules.h"
#include "planes/plane_options.h"
#include "platform/stdio_file.h"

// The pass reads at most 39 characters at a time, up to and including a line
// feed: a longer line comes in several pieces.
inline constexpr std::size_t maxPiece = 39;

// A data line as the pass read it: its text, readable for maxPiece + 1
// characters however short the line, with the masks of its digits and of the
// first digit of each integer (no starts when it was read the exact way).
struct DataLineText {
    const char* text = nullptr;
    std::uint64_t digits = 0;
    std::uint64_t starts = 0;
};

// Writes the records the rules computed for one record, with its family's
// keywords, in CR LF form straight into the output's buffer. Header-only so
// that each level's pass inlines it.
class RecordWriter {
public:
    RecordWriter(CStdioFile& output, const PlaneOptions& options);

    void write(const InsertedRecords& records, pcbfile::RecordFamily family,
               const DataLineText& line) {
        const char familyLetter = pcbfile::familyLetter(family);
        for (int i = 0; i < records.copyCount; ++i) {
            writeCopy(familyLetter, records.copies[static_cast<std::size_t>(i)], line);
        }
        for (int i = 0; i < records.outlineCount; ++i) {
            writeOutline(familyLetter, records.outlines[static_cast<std::size_t>(i)],
                         i == 0 || records.outlines[static_cast<std::size_t>(i)].width !=
                                       records.outlines[0].width);
        }
    }

private:
    // Longest record: "CT\r\n", seven values of at most 20 characters, six
    // blanks and CR LF.
    static constexpr std::size_t maxRecordBytes = 4 + 7 * 20 + 6 + 2;

    // Each record is composed in a room of maxRecordBytes reserved in the
    // output's buffer, and only its own length is committed. The composing
    // copies whole fixed-size pieces that may run past the record's text: a
    // data line's maxPiece + 1 characters behind the keyword, and an outline
    // value's whole slot and suffix. The room holds each of them.
    char* reserveRecord() { return output_.reserve(maxRecordBytes); }
    static constexpr std::size_t valueSlot = 24;  // a value of 20 characters, rounded up
    static constexpr std::size_t suffixSize = 32;
    static_assert(maxRecordBytes <= CStdioFile::minBlockSize);
    static_assert(4 + maxPiece + 1 <= maxRecordBytes);
    static_assert(4 + 3 * (20 + 1) + valueSlot <= maxRecordBytes);
    static_assert(4 + 4 * (20 + 1) + suffixSize <= maxRecordBytes);

    static char* writeKeyword(char* out, char familyLetter, pcbfile::RecordKind kind) {
        out[0] = familyLetter;
        out[1] = pcbfile::recordKindOf(kind).letter;
        out[2] = '\r';
        out[3] = '\n';
        return out + 4;
    }

    // A copy's values that are the data line's own, when the line has them
    // in plain form, are its own text.
    void writeCopy(char familyLetter, const RecordCopy& copy, const DataLineText& line) {
        char* out = writeKeyword(reserveRecord(), familyLetter, copy.kind);
        int i = 0;
        if (copy.fromLine > 0) {
            const int end = plainPrefix(line, copy.fromLine);
            if (end > 0) {
                std::memcpy(out, line.text, maxPiece + 1);
                out += end;
                i = copy.fromLine;
            }
        }
        for (; i < copy.valueCount; ++i) {
            if (i > 0) {
                *out++ = ' ';
            }
            out = pcbfile::writeInteger(out, copy.values[static_cast<std::size_t>(i)]);
        }
        out[0] = '\r';
        out[1] = '\n';
        output_.commit(out + 2);
    }

    // The length of the data line's first `fields` integers if they stand in
    // plain form (no sign but a minus, no leading zero, one blank between
    // them, nothing in front), or 0.
    static int plainPrefix(const DataLineText& line, int fields) {
        std::uint64_t starts = line.starts;
        unsigned position = 0;
        for (int i = 0; i < fields; ++i) {
            if (starts == 0) {
                return 0;
            }
            const auto start = static_cast<unsigned>(std::countr_zero(starts));
            starts &= starts - 1;
            const auto length = static_cast<unsigned>(std::countr_one(line.digits >> start));
            const bool minus = start > 0 && line.text[start - 1] == '-';
            if (start - (minus ? 1 : 0) != position || (start > 0 && line.text[start - 1] == '+') ||
                (line.text[start] == '0' && (length > 1 || minus))) {
                return 0;
            }
            position = start + length;
            if (i + 1 < fields) {
                if (line.text[position] != ' ') {
                    return 0;
                }
                ++position;
            }
        }
        return static_cast<int>(position);
    }

    // Each distinct value of a figure is formatted once, and once for both
    // planes when they draw the same figure (`newFigure` false).
    void writeOutline(char familyLetter, const PlaneOutline& outline, bool newFigure) {
        const OutlineFigure& figure = outline.figure;
        if (newFigure) {
            for (int k = 0; k < figure.valueCount; ++k) {
                const auto at = static_cast<std::size_t>(k);
                lengths_[at] = static_cast<std::uint8_t>(
                    pcbfile::writeInteger(texts_[at], figure.values[at]) - texts_[at]);
            }
        }
        const std::string_view suffix = outline.layer == pcbfile::layer::groundPlane
                                            ? std::string_view(groundSuffix_, groundSuffixLength_)
                                            : std::string_view(powerSuffix_, powerSuffixLength_);
        for (int k = 0; k < figure.partCount; ++k) {
            const OutlineFigure::Part& part = figure.parts[static_cast<std::size_t>(k)];
            char* out = writeKeyword(reserveRecord(), familyLetter, part.kind);
            for (std::size_t v = 0; v < 4; ++v) {
                std::memcpy(out, texts_[part.at[v]], valueSlot);
                out += lengths_[part.at[v]];
                *out++ = ' ';
            }
            std::memcpy(out, suffix.data(), suffixSize);
            output_.commit(out + suffix.size());
        }
    }

    CStdioFile& output_;
    // "10 9\r\n": what ends every primitive of a plane's outline.
    char groundSuffix_[suffixSize];
    char powerSuffix_[suffixSize];
    std::size_t groundSuffixLength_;
    std::size_t powerSuffixLength_;
    // The values of the figure last formatted.
    char texts_[8][valueSlot];
    std::uint8_t lengths_[8];
};
