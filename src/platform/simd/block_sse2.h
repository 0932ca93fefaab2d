#pragma once

#include <cstdint>

#include "platform/simd.h"

#ifdef CUPRENA_X86_KERNELS

// 64 characters in four SSE2 registers; the interface of block_portable.h.
// Every x86-64 processor has SSE2, so no target attribute is needed.
namespace simd::sse2 {

struct Matches {
    __m128i part[4];

    Matches operator|(const Matches& other) const noexcept {
        return {{_mm_or_si128(part[0], other.part[0]), _mm_or_si128(part[1], other.part[1]),
                 _mm_or_si128(part[2], other.part[2]), _mm_or_si128(part[3], other.part[3])}};
    }
    std::uint64_t mask() const noexcept {
        std::uint64_t bits = 0;
        for (unsigned i = 0; i < 4; ++i) {
            bits |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(part[i]))}
                    << (16 * i);
        }
        return bits;
    }
};

struct Block {
    __m128i part[4];

    explicit Block(const char* p) noexcept {
        for (unsigned i = 0; i < 4; ++i) {
            part[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        }
    }
    Matches eq(char c) const noexcept {
        const __m128i wanted = _mm_set1_epi8(c);
        Matches m;
        for (unsigned i = 0; i < 4; ++i) {
            m.part[i] = _mm_cmpeq_epi8(part[i], wanted);
        }
        return m;
    }
    // c - low <= high - low, unsigned: the difference is its own minimum
    // with the span.
    Matches inRange(char low, char high) const noexcept {
        const __m128i from = _mm_set1_epi8(low);
        const __m128i span = _mm_set1_epi8(static_cast<char>(high - low));
        Matches m;
        for (unsigned i = 0; i < 4; ++i) {
            const __m128i shifted = _mm_sub_epi8(part[i], from);
            m.part[i] = _mm_cmpeq_epi8(_mm_min_epu8(shifted, span), shifted);
        }
        return m;
    }
};

}  // namespace simd::sse2

#endif
