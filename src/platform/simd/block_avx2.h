#pragma once

#include <cstdint>

#include "platform/simd.h"

#ifdef CUPRENA_X86_KERNELS

// Compiled for the AVX2 level; what calls it must be compiled for it too (a
// function with the same target attribute, inlined into it).
#define CUPRENA_AVX2 __attribute__((target(CUPRENA_TARGET_AVX2)))

// 64 characters in two AVX2 registers; the interface of block_portable.h.
namespace simd::avx2 {

struct Matches {
    __m256i low;
    __m256i high;

    CUPRENA_AVX2 Matches operator|(const Matches& other) const noexcept {
        return {_mm256_or_si256(low, other.low), _mm256_or_si256(high, other.high)};
    }
    CUPRENA_AVX2 std::uint64_t mask() const noexcept {
        return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(low))} |
               std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(high))} << 32;
    }
};

struct Block {
    __m256i low;
    __m256i high;

    CUPRENA_AVX2 explicit Block(const char* p) noexcept
        : low(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))),
          high(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32))) {}
    CUPRENA_AVX2 Matches eq(char c) const noexcept {
        const __m256i wanted = _mm256_set1_epi8(c);
        return {_mm256_cmpeq_epi8(low, wanted), _mm256_cmpeq_epi8(high, wanted)};
    }
    // c - low <= high - low, unsigned: the difference is its own minimum
    // with the span.
    CUPRENA_AVX2 Matches inRange(char from, char to) const noexcept {
        const __m256i start = _mm256_set1_epi8(from);
        const __m256i span = _mm256_set1_epi8(static_cast<char>(to - from));
        const __m256i a = _mm256_sub_epi8(low, start);
        const __m256i b = _mm256_sub_epi8(high, start);
        return {_mm256_cmpeq_epi8(_mm256_min_epu8(a, span), a),
                _mm256_cmpeq_epi8(_mm256_min_epu8(b, span), b)};
    }
};

}  // namespace simd::avx2

#endif
