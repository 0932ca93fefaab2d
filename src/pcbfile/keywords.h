#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "pcbfile/format.h"

namespace pcbfile {

inline constexpr std::string_view headerVersion4 = "PCB FILE 4\n";
inline constexpr std::string_view headerVersion5 = "PCB FILE 5\n";
inline constexpr std::string_view endMarker = "ENDPCB";
inline constexpr std::string_view componentKeyword = "COMP";

// The lines a component opening line is followed by, never taken as records.
inline constexpr int componentHeaderPieces = 6;

// A record's keyword line: the family's letter, then the kind's.
struct RecordKeyword {
    char letters[2];
    RecordFamily family;
    RecordKind kind;

    constexpr std::string_view text() const { return {letters, 2}; }
};

// Every keyword, made from the tables of format.h: the free ones, then the
// component ones, each in the order of RecordKind.
inline constexpr auto recordKeywords = [] {
    std::array<RecordKeyword, std::size(recordFamilies) * std::size(recordKinds)> keywords{};
    std::size_t i = 0;
    for (const RecordFamilyInfo& family : recordFamilies) {
        for (const RecordKindInfo& kind : recordKinds) {
            keywords[i++] = {{family.letter, kind.letter}, family.family, kind.kind};
        }
    }
    return keywords;
}();

constexpr const RecordKeyword& recordKeyword(RecordFamily family, RecordKind kind) {
    return recordKeywords[static_cast<std::size_t>(family) * std::size(recordKinds) +
                          static_cast<std::size_t>(kind)];
}

// The first line of a design, read with its line feed.
inline bool isHeaderLine(std::string_view line) {
    return line == headerVersion4 || line == headerVersion5;
}

// Does a line open a component? Exact and case-sensitive: "COMP" followed by
// anything; a shorter line never matches.
inline bool opensComponent(std::string_view line) {
    return line.substr(0, componentKeyword.size()) == componentKeyword;
}

inline bool containsEndMarker(std::string_view line) {
    return line.find(endMarker) != std::string_view::npos;
}

namespace detail {

// A character's place in the table of families or of kinds plus one, or 0:
// the lookup of a keyword by its two letters.
inline constexpr auto familyByLetter = [] {
    std::array<std::uint8_t, 256> places{};
    for (std::size_t i = 0; i < std::size(recordFamilies); ++i) {
        places[static_cast<unsigned char>(recordFamilies[i].letter)] =
            static_cast<std::uint8_t>(i + 1);
    }
    return places;
}();
inline constexpr auto kindByLetter = [] {
    std::array<std::uint8_t, 256> places{};
    for (std::size_t i = 0; i < std::size(recordKinds); ++i) {
        places[static_cast<unsigned char>(recordKinds[i].letter)] =
            static_cast<std::uint8_t>(i + 1);
    }
    return places;
}();

}  // namespace detail

// The record a line opens by its first two characters, or nullptr. Runs on
// every line of a design, so it looks the letters up rather than trying all.
inline const RecordKeyword* recordKeywordOf(std::string_view line) {
    if (line.size() < 2) {
        return nullptr;
    }
    const unsigned family = detail::familyByLetter[static_cast<unsigned char>(line[0])];
    const unsigned kind = detail::kindByLetter[static_cast<unsigned char>(line[1])];
    if (family == 0 || kind == 0) {
        return nullptr;
    }
    return &recordKeywords[(family - 1) * std::size(recordKinds) + kind - 1];
}

// "free track", "component pad"...
std::string recordName(RecordFamily family, RecordKind kind);

}  // namespace pcbfile
