#include "platform/line_feeds.h"

#include <array>
#include <cstdint>
#include <cstring>

char* expandLineFeedsPortable(char* out, const char* text, std::size_t size) noexcept {
    const char* p = text;
    const char* const e = text + size;
    while (p < e) {
        const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(e - p));
        if (!lf) {
            std::memcpy(out, p, static_cast<std::size_t>(e - p));
            return out + (e - p);
        }
        const auto n = static_cast<std::size_t>(static_cast<const char*>(lf) - p);
        std::memcpy(out, p, n);
        out += n;
        *out++ = '\r';
        *out++ = '\n';
        p += n + 1;
    }
    return out;
}

#ifdef CUPRENA_X86_KERNELS

char* expandLineFeedsSse2(char* out, const char* text, std::size_t size) noexcept {
    const char* p = text;
    const char* const e = text + size;
    // Sixteen characters at a time: stored whole, then cut behind the first
    // LF among them, which becomes CR LF.
    const __m128i lineFeed = _mm_set1_epi8('\n');
    while (e - p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto found =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, lineFeed)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), chunk);
        if (found == 0) {
            out += 16;
            p += 16;
            continue;
        }
        const auto n = static_cast<std::size_t>(__builtin_ctz(found));
        out[n] = '\r';
        out[n + 1] = '\n';
        out += n + 2;
        p += n + 1;
    }
    return expandLineFeedsPortable(out, p, static_cast<std::size_t>(e - p));
}

namespace {

// For each pattern of LFs among eight characters: where each output byte
// comes from (8, a CR, for the byte in front of each LF), and how many
// output bytes there are.
struct ExpansionTable {
    alignas(16) std::uint8_t shuffle[256][16];
    std::uint8_t length[256];
};

constexpr ExpansionTable makeExpansionTable() {
    ExpansionTable table{};
    for (int pattern = 0; pattern < 256; ++pattern) {
        int n = 0;
        for (int i = 0; i < 8; ++i) {
            if (pattern & (1 << i)) {
                table.shuffle[pattern][n++] = 8;
            }
            table.shuffle[pattern][n++] = static_cast<std::uint8_t>(i);
        }
        table.length[pattern] = static_cast<std::uint8_t>(n);
        for (; n < 16; ++n) {
            table.shuffle[pattern][n] = 8;
        }
    }
    return table;
}

constexpr ExpansionTable expansionTable = makeExpansionTable();

// Eight characters to their output bytes, through the table.
__attribute__((target(CUPRENA_TARGET_AVX2), always_inline)) inline char* expandGroup(
    char* out, const char* from, unsigned pattern) {
    // Lanes 8 to 15 hold the CR that the table inserts.
    const __m128i bytes = _mm_unpacklo_epi64(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from)), _mm_set1_epi8('\r'));
    const __m128i order =
        _mm_load_si128(reinterpret_cast<const __m128i*>(expansionTable.shuffle[pattern]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(bytes, order));
    return out + expansionTable.length[pattern];
}

}  // namespace

__attribute__((target(CUPRENA_TARGET_AVX2))) char* expandLineFeedsAvx2(char* out, const char* text,
                                                                       std::size_t size) noexcept {
    const char* p = text;
    const char* const e = text + size;
    const __m256i lineFeed = _mm256_set1_epi8('\n');
    while (e - p >= 32) {
        const __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const auto found =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(chunk, lineFeed)));
        if (found == 0) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), chunk);
            out += 32;
        } else {
            out = expandGroup(out, p, found & 0xff);
            out = expandGroup(out, p + 8, (found >> 8) & 0xff);
            out = expandGroup(out, p + 16, (found >> 16) & 0xff);
            out = expandGroup(out, p + 24, found >> 24);
        }
        p += 32;
    }
    while (e - p >= 8) {
        const __m128i chunk = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        const auto found =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('\n'))));
        out = expandGroup(out, p, found & 0xff);
        p += 8;
    }
    return expandLineFeedsPortable(out, p, static_cast<std::size_t>(e - p));
}

namespace {

// 32 characters, LFs at `found`, to their output bytes. In a doubled space
// each character has two slots, its own (odd) and one for a CR in front of it
// (even); the slots in use, compressed, say where the characters go.
__attribute__((target(CUPRENA_TARGET_AVX512), always_inline)) inline void expandChunk(
    char* out, __m256i chunk, std::uint32_t found) {
    constexpr std::uint64_t own = 0xaaaaaaaaaaaaaaaa;
    constexpr std::uint64_t front = 0x5555555555555555;
    const std::uint64_t kept = _pext_u64(own, own | _pdep_u64(found, front));
    _mm512_storeu_si512(
        out, _mm512_mask_expand_epi8(_mm512_set1_epi8('\r'), kept, _mm512_castsi256_si512(chunk)));
}

}  // namespace

__attribute__((target(CUPRENA_TARGET_AVX512))) char* expandLineFeedsAvx512(
    char* out, const char* text, std::size_t size) noexcept {
    const char* p = text;
    const char* const e = text + size;
    const __m256i lineFeed = _mm256_set1_epi8('\n');
    while (e - p >= 32) {
        const __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const std::uint32_t found = _mm256_cmpeq_epi8_mask(chunk, lineFeed);
        if (found == 0) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), chunk);
            out += 32;
        } else {
            expandChunk(out, chunk, found);
            out += 32 + _mm_popcnt_u32(found);
        }
        p += 32;
    }
    if (p < e) {
        const auto rest = static_cast<std::uint32_t>(e - p);
        const __mmask32 valid = (std::uint32_t{1} << rest) - 1;
        const __m256i chunk = _mm256_maskz_loadu_epi8(valid, p);
        const std::uint32_t found = _mm256_mask_cmpeq_epi8_mask(valid, chunk, lineFeed);
        expandChunk(out, chunk, found);
        out += rest + static_cast<std::uint32_t>(_mm_popcnt_u32(found));
    }
    return out;
}

#endif

char* expandLineFeeds(char* out, const char* text, std::size_t size) noexcept {
    switch (simdLevel()) {
#ifdef CUPRENA_X86_KERNELS
        case SimdLevel::avx512:
            return expandLineFeedsAvx512(out, text, size);
        case SimdLevel::avx2:
            return expandLineFeedsAvx2(out, text, size);
        case SimdLevel::sse2:
            return expandLineFeedsSse2(out, text, size);
#endif
        default:
            return expandLineFeedsPortable(out, text, size);
    }
}
