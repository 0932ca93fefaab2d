#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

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

// 64 characters, all readable, as eight words of eight: each comparison
// works on a whole word at a time (SWAR), exactly, with no carry or borrow
// from one character into the next.
struct Block {
    std::uint64_t words[8];

    explicit Block(const char* p) noexcept {
        std::memcpy(words, p, sizeof words);
        if constexpr (std::endian::native != std::endian::little) {
            for (std::uint64_t& word : words) {
                word = __builtin_bswap64(word);  // character 0 in the low byte
            }
        }
    }

    Matches eq(char c) const noexcept {
        const std::uint64_t wanted = ones * static_cast<unsigned char>(c);
        std::uint64_t bits = 0;
        for (unsigned i = 0; i < 8; ++i) {
            bits |= gather(zeroBytes(words[i] ^ wanted)) << (8 * i);
        }
        return {bits};
    }
    // low <= c <= high, as unsigned characters: c - low, a byte at a time,
    // below high - low + 1.
    Matches inRange(char low, char high) const noexcept {
        const unsigned span = static_cast<unsigned char>(high - low);
        const std::uint64_t from = ones * static_cast<unsigned char>(low);
        std::uint64_t bits = 0;
        for (unsigned i = 0; i < 8; ++i) {
            const std::uint64_t word = words[i];
            const std::uint64_t shifted =
                ((word | highs) - (from & ~highs)) ^ ((word ^ ~from) & highs);
            const std::uint64_t in =
                span < 128
                    ? bytesBelow(shifted, span + 1)
                    : (~shifted & highs) | (shifted & bytesBelow(shifted & ~highs, span - 127));
            bits |= gather(in) << (8 * i);
        }
        return {bits};
    }

private:
    static constexpr std::uint64_t ones = 0x0101010101010101;
    static constexpr std::uint64_t highs = 0x8080808080808080;

    // The high bit of each byte that is zero.
    static std::uint64_t zeroBytes(std::uint64_t x) noexcept {
        return ~(((x & ~highs) + ~highs) | x) & highs;
    }
    // The high bit of each byte below n, for n from 1 to 128.
    static std::uint64_t bytesBelow(std::uint64_t x, unsigned n) noexcept {
        return ~(((x & ~highs) + ones * (128 - n)) | x) & highs;
    }
    // The high bits of the eight bytes, in order, as eight bits: each lands
    // in the top byte at its own place, and no two products meet.
    static std::uint64_t gather(std::uint64_t highBits) noexcept {
        return ((highBits >> 7) * 0x0102040810204080) >> 56;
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
