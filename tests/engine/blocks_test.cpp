// Each SIMD level's block of 64 characters against a character-by-character
// loop: every byte value, the classes the pass uses and spans of every width.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "platform/simd/block_avx2.h"
#include "platform/simd/block_avx512.h"
#include "platform/simd/block_portable.h"
#include "platform/simd/block_sse2.h"
#include "simd_levels.h"

namespace {

// Bit i of each mask stands for text[i], so one 64-character block fills all 64 bits.
struct Masks {
    std::uint64_t equal;
    std::uint64_t inRange;
    std::uint64_t either;
};

// Reads the equality and range masks and also their OR, so the Block's | operator is checked along
// with eq and inRange.
template <class Block>
Masks masksOf(const char* text, char c, char low, char high) {
    const Block block(text);
    return {block.eq(c).mask(), block.inRange(low, high).mask(),
            (block.eq(c) | block.inRange(low, high)).mask()};
}

// The reference loop compares bytes as unsigned with inclusive bounds. A range such as {'\x80',
// '\xff'} then means the upper half of the byte, whether char is signed or not.
Masks expectedMasks(const char* text, char c, char low, char high) {
    Masks m{0, 0, 0};
    for (unsigned i = 0; i < 64; ++i) {
        const auto u = static_cast<unsigned char>(text[i]);
        const bool equal = text[i] == c;
        const bool in =
            u >= static_cast<unsigned char>(low) && u <= static_cast<unsigned char>(high);
        m.equal |= std::uint64_t{equal} << i;
        m.inRange |= std::uint64_t{in} << i;
        m.either |= std::uint64_t{equal || in} << i;
    }
    return m;
}

#ifdef CUPRENA_X86_KERNELS
// The AVX2 and AVX-512 blocks are built inside these wrappers, which carry the CUPRENA_AVX2 and
// CUPRENA_AVX512 markers that the generic masksOf lacks.
CUPRENA_AVX2 Masks avx2Masks(const char* text, char c, char low, char high) {
    return masksOf<simd::avx2::Block>(text, c, low, high);
}
CUPRENA_AVX512 Masks avx512Masks(const char* text, char c, char low, char high) {
    return masksOf<simd::avx512::Block>(text, c, low, high);
}
#endif

// Any level not listed, including every level when CUPRENA_X86_KERNELS is not defined, is checked
// through the portable Block.
Masks levelMasks(SimdLevel level, const char* text, char c, char low, char high) {
    switch (level) {
#ifdef CUPRENA_X86_KERNELS
        case SimdLevel::sse2:
            return masksOf<simd::sse2::Block>(text, c, low, high);
        case SimdLevel::avx2:
            return avx2Masks(text, c, low, high);
        case SimdLevel::avx512:
            return avx512Masks(text, c, low, high);
#endif
        default:
            return masksOf<simd::portable::Block>(text, c, low, high);
    }
}

TEST(Blocks, EveryLevelMatchesCharacterByCharacter) {
    // A fixed seed makes every run draw the same texts and ranges, so a failure can be repeated.
    std::mt19937 random(5);
    // The pass's classes, then ranges as wide as the whole byte.
    std::vector<std::pair<char, char>> ranges = {
        {'0', '9'},     {'\t', '\r'},     {'\0', '\0'},  {'\0', '\x7f'},  {'\x80', '\xff'},
        {'\0', '\xff'}, {'\x01', '\xfe'}, {'A', '\xc0'}, {'\x7f', '\x80'}};
    // The random pairs are ordered by unsigned value, so each range has low <= high as the
    // reference loop reads it.
    for (int i = 0; i < 40; ++i) {
        const auto a = static_cast<char>(random());
        const auto b = static_cast<char>(random());
        ranges.emplace_back(static_cast<unsigned char>(a) <= static_cast<unsigned char>(b)
                                ? std::pair(a, b)
                                : std::pair(b, a));
    }
    // Only levels this machine can run are tested, each while SimdLevelInUse holds it for the
    // loop's body.
    for (const SimdLevel level : runnableSimdLevels()) {
        SimdLevelInUse inUse(level);
        for (int round = 0; round < 200; ++round) {
            char text[64];
            for (char& c : text) {
                // Half the rounds from the characters of a design, half any byte.
                c = round % 2 ? static_cast<char>(random())
                              : "0123456789 \t\r\n\v\f+-EFT\0\x1a\x80\xff"[random() % 24];
            }
            for (const auto& [low, high] : ranges) {
                // Every third round takes c from the text itself, so the equality mask is known to
                // have at least one bit set.
                const char c = round % 3 == 0 ? text[random() % 64] : static_cast<char>(random());
                const Masks got = levelMasks(level, text, c, low, high);
                const Masks expected = expectedMasks(text, c, low, high);
                // ASSERT stops at the first mismatch, naming the level and the values that broke
                // it.
                ASSERT_EQ(got.equal, expected.equal) << simdLevelName(level) << " eq " << int(c);
                ASSERT_EQ(got.inRange, expected.inRange)
                    << simdLevelName(level) << " inRange " << int(low) << ' ' << int(high);
                ASSERT_EQ(got.either, expected.either) << simdLevelName(level);
            }
        }
    }
}

}  // namespace
