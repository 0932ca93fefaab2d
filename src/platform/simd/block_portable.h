#pragma once

#include <cstdint>

// Blocks of characters in plain C++, for the portable level: the interface
// that every level's block offers. A block is made in place from its text
// and never returned by value, so that no vector crosses a function of
// another target (a lone 512-bit vector would be returned in a register on
// one side and in memory on the other when they are not inlined). A character class is written once
// against it (pcbfile/characters.h) and compiled for each level.
//
//     const Block block(p);                         // 64 characters from p
//     const auto blanks = block.eq(' ') | block.inRange('\t', '\r');
//     std::uint64_t bits = blanks.mask();           // bit i for character i
namespace simd::portable {

// Which characters of a block match: bit i for character i.
struct Matches {
    std::uint64_t bits;

    Matches operator|(Matches other) const noexcept { return {bits | other.bits}; }
    std::uint64_t mask() const noexcept { return bits; }
};

// 64 characters, all readable.
struct Block {
    const char* text;

    explicit Block(const char* p) noexcept : text(p) {}

    Matches eq(char c) const noexcept {
        std::uint64_t bits = 0;
        for (unsigned i = 0; i < 64; ++i) {
            bits |= std::uint64_t{text[i] == c} << i;
        }
        return {bits};
    }
    // low <= c <= high, as unsigned characters.
    Matches inRange(char low, char high) const noexcept {
        const auto span = static_cast<unsigned char>(high - low);
        std::uint64_t bits = 0;
        for (unsigned i = 0; i < 64; ++i) {
            bits |= std::uint64_t{static_cast<unsigned char>(text[i] - low) <= span} << i;
        }
        return {bits};
    }
};

// Whether one character matches.
struct CharMatch {
    bool matched;

    CharMatch operator|(CharMatch other) const noexcept { return {matched || other.matched}; }
    bool mask() const noexcept { return matched; }
};

// One character, for readers that take a character at a time: the same
// classes as the blocks, as a yes or no.
struct Char {
    char c;

    CharMatch eq(char other) const noexcept { return {c == other}; }
    CharMatch inRange(char low, char high) const noexcept {
        return {static_cast<unsigned char>(c - low) <= static_cast<unsigned char>(high - low)};
    }
};

}  // namespace simd::portable
