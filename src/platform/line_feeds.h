#pragma once

#include <cstddef>

#include "platform/simd.h"

// Reading a text from disk: each CR that an LF follows is dropped, in place.
// Returns the text's new size. A CR at the text's end stays: whether an LF
// follows it is for the caller to see.
std::size_t collapseLineEndsPortable(char* text, std::size_t size) noexcept;
#ifdef CUPRENA_X86_KERNELS
__attribute__((target(CUPRENA_TARGET_AVX2))) std::size_t collapseLineEndsAvx2(
    char* text, std::size_t size) noexcept;
__attribute__((target(CUPRENA_TARGET_AVX512))) std::size_t collapseLineEndsAvx512(
    char* text, std::size_t size) noexcept;
#endif

// The function of the level in use (simdLevel()); SSE2 has the portable one.
std::size_t collapseLineEnds(char* text, std::size_t size) noexcept;

// Writing a text to disk: each LF becomes CR LF, every other character stays.
//
// Each function copies `size` characters of `text` to `out` that way and
// returns the end of what it wrote. `out` must have room for 2 * size +
// expansionSlack characters: the vector paths store whole vectors, so the
// bytes behind the returned end may be scribbled on. Nothing behind
// text + size is read.
inline constexpr std::size_t expansionSlack = 64;

char* expandLineFeedsPortable(char* out, const char* text, std::size_t size) noexcept;
#ifdef CUPRENA_X86_KERNELS
char* expandLineFeedsSse2(char* out, const char* text, std::size_t size) noexcept;
__attribute__((target(CUPRENA_TARGET_AVX2))) char* expandLineFeedsAvx2(char* out, const char* text,
                                                                       std::size_t size) noexcept;
__attribute__((target(CUPRENA_TARGET_AVX512))) char* expandLineFeedsAvx512(
    char* out, const char* text, std::size_t size) noexcept;
#endif

// The function of the level in use (simdLevel()).
char* expandLineFeeds(char* out, const char* text, std::size_t size) noexcept;
