/*
 * Converts line ends in two directions: the collapse functions drop, in place, each CR that an LF
 * follows, and the expand functions copy a text to another buffer with each LF written as CR LF.
 * Each direction has a portable loop and x86 vector versions, and the dispatchers at the end
 * choose one by simdLevel(). The vector versions work in fixed-width chunks and finish a text's
 * tail with the portable loop, a padded copy or masked loads.
 */
#include "platform/line_feeds.h"

#include <array>
#include <cstdint>
#include <cstring>

std::size_t collapseLineEndsPortable(char* text, std::size_t size) noexcept {
    char* const e = text + size;
    // Bytes before the first CR are already in place, so work starts there; with no CR the text is
    // untouched.
    char* dst = static_cast<char*>(std::memchr(text, '\r', size));
    if (!dst) {
        return size;
    }
    char* src = dst;
    // At the top of each pass src is on a CR. Trace "a\r\nb": dst = src = 1, an LF follows so src
    // = 2, "\nb" moves down to 1, and 3 is returned.
    while (src + 1 < e) {
        // Only a CR right before an LF goes: "\r\r\n" becomes "\r\n", the first CR copied by the
        // else branch.
        if (src[1] == '\n') {
            ++src;  // the CR of a CR LF
        } else {
            *dst++ = *src++;
        }
        char* cr = static_cast<char*>(std::memchr(src, '\r', static_cast<std::size_t>(e - src)));
        char* stop = cr ? cr : e;
        // memmove, since once a CR is dropped dst trails src and the two ranges overlap.
        std::memmove(dst, src, static_cast<std::size_t>(stop - src));
        dst += stop - src;
        src = stop;
    }
    if (src < e) {
        *dst++ = *src;  // a CR at the end
    }
    return static_cast<std::size_t>(dst - text);
}

// Copies each run before an LF with memcpy and writes CR LF for the LF, so out grows by one byte
// per LF.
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

// A pass handles only the first LF among its 16 characters; the characters behind it are loaded
// again next pass, and the stored bytes behind out are overwritten later or left behind the end.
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
        // ctz gives the first LF: for "ab\ncd..." found has bit 2, so "ab\r\n" is kept, out moves
        // 4 and p moves 3.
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
    // 16-byte rows in a 16-aligned array each start on a 16-byte boundary, as the aligned load in
    // expandGroup needs.
    alignas(16) std::uint8_t shuffle[256][16];
    std::uint8_t length[256];
};

// An LF at position i puts index 8 before index i, so the length is 8 plus the LFs: pattern 0b100
// gives 0 1 8 2 3 4 5 6 7 and length 9; the unused tail also names 8.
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
    // Each output byte takes the lane the table names, so eight characters give 8 to 16 bytes; all
    // 16 are stored, but out moves only by the table's length.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(bytes, order));
    return out + expansionTable.length[pattern];
}

}  // namespace

__attribute__((target(CUPRENA_TARGET_AVX2))) char* expandLineFeedsAvx2(char* out, const char* text,
                                                                       std::size_t size) noexcept {
    const char* p = text;
    const char* const e = text + size;
    const __m256i lineFeed = _mm256_set1_epi8('\n');
    // Chunks with an LF go through the table in four groups, each with its own eight bits of
    // found: bits 8 to 15 for p + 8, and so on.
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
    if (p < e) {
        // The last few characters as a group padded with NULs, which come
        // out behind them.
        const auto rest = static_cast<std::size_t>(e - p);
        char last[8] = {};
        std::memcpy(last, p, rest);
        const __m128i chunk = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(last));
        const auto found =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('\n'))));
        // Trace rest = 3, "a\nb": the padded group expands to a, CR, LF, b and five NULs, nine
        // bytes; taking 5 off leaves 4, with the NULs behind out.
        out = expandGroup(out, last, found & 0xff) - (8 - rest);
    }
    return out;
}

namespace {

// 32 characters, LFs at `found`, to their output bytes. In a doubled space
// each character has two slots, its own (odd) and one for a CR in front of it
// (even); the slots in use, compressed, say where the characters go.
__attribute__((target(CUPRENA_TARGET_AVX512), always_inline)) inline void expandChunk(
    char* out, __m256i chunk, std::uint32_t found) {
    constexpr std::uint64_t own = 0xaaaaaaaaaaaaaaaa;
    constexpr std::uint64_t front = 0x5555555555555555;
    // pdep puts found's bit i at slot 2i, so the used slots are every character's own slot plus
    // the CR slot in front of each LF; pext of own over them gives, per output byte in turn, 1 for
    // a character and 0 for a CR. With an LF only at 0 the slots are 0, 1, 3, 5, ..., so kept
    // begins 0, 1, 1: a CR, then the characters.
    const std::uint64_t kept = _pext_u64(own, own | _pdep_u64(found, front));
    // The chunk's bytes fill the set bits of kept in order and '\r' the rest; all 64 bytes are
    // stored, of which 32 plus the LFs are output.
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
        // rest is below 32, so the shift stays in range; the masked load reads nothing at or past
        // text + size and zeroes the other lanes.
        const __mmask32 valid = (std::uint32_t{1} << rest) - 1;
        const __m256i chunk = _mm256_maskz_loadu_epi8(valid, p);
        const std::uint32_t found = _mm256_mask_cmpeq_epi8_mask(valid, chunk, lineFeed);
        expandChunk(out, chunk, found);
        // The zeroed lanes are not LFs and land behind the output, so out moves only by rest plus
        // the LFs found.
        out += rest + static_cast<std::uint32_t>(_mm_popcnt_u32(found));
    }
    return out;
}

namespace {

// For each pattern of CRs to drop among eight characters: the characters
// kept, moved to the front.
struct CompactionTable {
    alignas(8) std::uint8_t shuffle[256][8];
};

// Lists the kept indices in order and fills the rest with 0x80, which pshufb turns into a zero
// byte: dropping position 2 gives 0 1 3 4 5 6 7 0x80.
constexpr CompactionTable makeCompactionTable() {
    CompactionTable table{};
    for (int pattern = 0; pattern < 256; ++pattern) {
        int n = 0;
        for (int i = 0; i < 8; ++i) {
            if (!(pattern & (1 << i))) {
                table.shuffle[pattern][n++] = static_cast<std::uint8_t>(i);
            }
        }
        for (; n < 8; ++n) {
            table.shuffle[pattern][n] = 0x80;
        }
    }
    return table;
}

constexpr CompactionTable compactionTable = makeCompactionTable();

// Characters in front of the first CR stay where they are.
char* firstCarriageReturn(char* text, std::size_t size) {
    return static_cast<char*>(std::memchr(text, '\r', size));
}

}  // namespace

__attribute__((target(CUPRENA_TARGET_AVX2))) std::size_t collapseLineEndsAvx2(
    char* text, std::size_t size) noexcept {
    char* const e = text + size;
    char* dst = firstCarriageReturn(text, size);
    if (!dst) {
        return size;
    }
    const char* src = dst;
    // 32 characters at a time while the one behind them is in the text too.
    while (e - src > 32) {
        const __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
        const auto crs = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(chunk, _mm256_set1_epi8('\r'))));
        const auto lfs = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(chunk, _mm256_set1_epi8('\n'))));
        // A CR goes when the next lane holds an LF, which lfs >> 1 lines up under it; lane 31's
        // next character is src[32]. A CR at lane 5 and an LF at lane 6 set drop's bit 5.
        const std::uint32_t drop =
            crs & ((lfs >> 1) | (src[32] == '\n' ? std::uint32_t{1} << 31 : 0));
        if (drop == 0) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), chunk);
            dst += 32;
        } else {
            // dst never passes src, so each 8-byte store lands on bytes already loaded; the zeros
            // behind the kept bytes are overwritten by the next group or lie behind dst.
            for (int g = 0; g < 4; ++g) {
                const unsigned pattern = (drop >> (8 * g)) & 0xff;
                const __m128i bytes =
                    _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + 8 * g));
                const __m128i order = _mm_loadl_epi64(
                    reinterpret_cast<const __m128i*>(compactionTable.shuffle[pattern]));
                _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm_shuffle_epi8(bytes, order));
                dst += 8 - _mm_popcnt_u32(pattern);
            }
        }
        src += 32;
    }
    // The at most 32 characters left are collapsed where they lie and then moved down to dst; a CR
    // ending the text stays.
    const std::size_t rest =
        collapseLineEndsPortable(const_cast<char*>(src), static_cast<std::size_t>(e - src));
    std::memmove(dst, src, rest);
    return static_cast<std::size_t>(dst + rest - text);
}

__attribute__((target(CUPRENA_TARGET_AVX512))) std::size_t collapseLineEndsAvx512(
    char* text, std::size_t size) noexcept {
    char* const e = text + size;
    char* dst = firstCarriageReturn(text, size);
    if (!dst) {
        return size;
    }
    const char* src = dst;
    const __m512i carriageReturn = _mm512_set1_epi8('\r');
    const __m512i lineFeed = _mm512_set1_epi8('\n');
    while (src < e) {
        const auto left = static_cast<std::size_t>(e - src);
        // Lanes past the text's end are masked off: the load zeroes them and no compare matches
        // them, so with left = 10 a CR in lane 9 keeps its place.
        const std::uint64_t valid = left >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << left) - 1;
        const __m512i chunk = _mm512_maskz_loadu_epi8(valid, src);
        const std::uint64_t crs = _mm512_mask_cmpeq_epi8_mask(valid, chunk, carriageReturn);
        const std::uint64_t lfs = _mm512_mask_cmpeq_epi8_mask(valid, chunk, lineFeed);
        const std::uint64_t next = left > 64 && src[64] == '\n' ? std::uint64_t{1} << 63 : 0;
        const std::uint64_t keep = valid & ~(crs & ((lfs >> 1) | next));
        const auto kept = static_cast<unsigned>(_mm_popcnt_u64(keep));
        // Exactly the kept characters: the text may end within the vector.
        const std::uint64_t written =
            kept >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << kept) - 1;
        _mm512_mask_storeu_epi8(dst, written, _mm512_maskz_compress_epi8(keep, chunk));
        dst += kept;
        src += left >= 64 ? 64 : left;
    }
    return static_cast<std::size_t>(dst - text);
}

#endif

std::size_t collapseLineEnds(char* text, std::size_t size) noexcept {
    // Levels without a case here, SSE2 among them, get the portable loop; without
    // CUPRENA_X86_KERNELS every level does.
    switch (simdLevel()) {
#ifdef CUPRENA_X86_KERNELS
        case SimdLevel::avx512:
            return collapseLineEndsAvx512(text, size);
        case SimdLevel::avx2:
            return collapseLineEndsAvx2(text, size);
#endif
        default:
            return collapseLineEndsPortable(text, size);
    }
}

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
