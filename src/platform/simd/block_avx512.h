#pragma once

#include <cstdint>

#include "platform/simd.h"

#ifdef CUPRENA_X86_KERNELS

// Compiled for the AVX-512 level; what calls it must be compiled for it too
// (a function with the same target attribute, inlined into it).
#define CUPRENA_AVX512 __attribute__((target(CUPRENA_TARGET_AVX512)))

// 64 characters in one AVX-512 register; the interface of block_portable.h.
// A comparison gives its mask directly.
namespace simd::avx512 {

struct Matches {
    std::uint64_t bits;

    Matches operator|(Matches other) const noexcept { return {bits | other.bits}; }
    std::uint64_t mask() const noexcept { return bits; }
};

struct Block {
    __m512i text;

    CUPRENA_AVX512 explicit Block(const char* p) noexcept : text(_mm512_loadu_si512(p)) {}
    CUPRENA_AVX512 Matches eq(char c) const noexcept {
        return {_mm512_cmpeq_epi8_mask(text, _mm512_set1_epi8(c))};
    }
    CUPRENA_AVX512 Matches inRange(char low, char high) const noexcept {
        return {_mm512_cmple_epu8_mask(_mm512_sub_epi8(text, _mm512_set1_epi8(low)),
                                       _mm512_set1_epi8(static_cast<char>(high - low)))};
    }
};

}  // namespace simd::avx512

#endif
