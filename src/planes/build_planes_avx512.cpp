// The pass with AVX-512 (BW, VL, VBMI, VBMI2) and BMI2, compiled whole for
// them: the level's function has their target and is flattened, so the
// generic pass and its blocks are inlined into it.
#include "planes/pass.h"
#include "platform/simd/block_avx512.h"

#ifdef CUPRENA_X86_KERNELS

namespace {

using passDetail::below;

// The first `count` integers of a data line at once, eight lanes of eight
// bytes, one integer per lane: each integer's digits are moved to the end of
// its lane (vpermb), then combined in pairs, fours and eights of digits. A
// line with an integer of nine digits before the last one wanted is read one
// integer at a time.
//
// For "-12 345 6\n" and count 3 (the positions of its characters: '-' 0,
// '1' 1 ... '6' 8):
//
//     starts 1, 4, 8           ends (last digits) 2, 6, 8
//     first  lane 0: 1 1 1 1 1 1 1 1   lane 1: 4 ...   lane 2: 8 ...
//     last   lane 0: 2 2 2 2 2 2 2 2   lane 1: 6 ...   lane 2: 8 ...
//     from = last - 7 + place, used where from >= first:
//            lane 0: -5 -4 -3 -2 -1  0  1  2   used at places 6, 7
//     bytes  lane 0: 0 0 0 0 0 0 1 2   lane 1: 0 0 0 0 0 3 4 5   lane 2: 0 ... 0 6
//     pairs (10 a + b)      lane 0:  0  0  0 12   lane 1:  0  0  3 45
//     fours (100 a + b)     lane 0:  0 12         lane 1:  0 345
//     eights (10000 a + b)  lane 0: 12            lane 1: 345          lane 2: 6
//     a '-' before the start of lane 0: -12, 345, 6
CUPRENA_AVX512 void readEightIntegers(const char* text, std::uint64_t digits, std::uint64_t starts,
                                      int count, std::int32_t* values) noexcept {
    const std::uint64_t wanted = below(static_cast<std::size_t>(count));
    const std::uint64_t firstStarts = _pdep_u64(wanted, starts);
    const std::uint64_t ends = _pdep_u64(wanted, digits & ~(digits >> 1));
    const std::uint64_t two = digits & (digits >> 1);
    const std::uint64_t four = two & (two >> 2);
    const std::uint64_t nine = four & (four >> 4) & (digits >> 8);
    if (count == 0 || (nine & below(64 - static_cast<unsigned>(std::countl_zero(ends)))) != 0) {
        pcbfile::readIntegers(text, digits, starts, count, values);
        return;
    }
    const __m512i line = _mm512_loadu_si512(text);
    const __m512i positions = _mm512_set_epi8(
        63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42, 41,
        40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18,
        17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    // Byte 8i + j: integer i, place j.
    const __m512i integer = _mm512_set_epi64(
        0x0707070707070707, 0x0606060606060606, 0x0505050505050505, 0x0404040404040404,
        0x0303030303030303, 0x0202020202020202, 0x0101010101010101, 0);
    const __m512i place = _mm512_set1_epi64(0x0706050403020100);
    // (The masked forms: GCC 12 takes the others' undefined source for an
    // uninitialized variable.)
    constexpr __mmask64 all = ~__mmask64{0};
    const __m512i first = _mm512_maskz_permutexvar_epi8(
        all, integer, _mm512_maskz_compress_epi8(firstStarts, positions));
    const __m512i last =
        _mm512_maskz_permutexvar_epi8(all, integer, _mm512_maskz_compress_epi8(ends, positions));
    const __m512i from = _mm512_add_epi8(_mm512_sub_epi8(last, _mm512_set1_epi8(7)), place);
    const __mmask64 used =
        _mm512_cmpge_epi8_mask(from, first) & below(8 * static_cast<std::size_t>(count));
    const __m512i bytes = _mm512_maskz_sub_epi8(
        used, _mm512_maskz_permutexvar_epi8(used, from, line), _mm512_set1_epi8('0'));
    const __m512i pairs = _mm512_maddubs_epi16(bytes, _mm512_set1_epi16(0x010a));
    const __m512i fours = _mm512_madd_epi16(pairs, _mm512_set1_epi32(0x00010064));
    __m512i eights = _mm512_add_epi64(_mm512_maskz_mul_epu32(0xff, fours, _mm512_set1_epi64(10000)),
                                      _mm512_maskz_srli_epi64(0xff, fours, 32));
    const std::uint64_t minus = _mm512_cmpeq_epi8_mask(line, _mm512_set1_epi8('-'));
    const auto negative = static_cast<__mmask8>(_pext_u64(minus << 1, firstStarts));
    eights = _mm512_mask_sub_epi64(eights, negative, _mm512_setzero_si512(), eights);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(values),
                        _mm512_maskz_cvtepi64_epi32(0xff, eights));
}

struct Avx512Level {
    using Block = simd::avx512::Block;

    CUPRENA_AVX512 static char* expand(char* out, const char* text, std::size_t size) noexcept {
        return expandLineFeedsAvx512(out, text, size);
    }
    CUPRENA_AVX512 static void readIntegers(const char* text, std::uint64_t digits,
                                            std::uint64_t starts, int count,
                                            std::int32_t* values) noexcept {
        readEightIntegers(text, digits, starts, count, values);
    }
};

}  // namespace

__attribute__((target(CUPRENA_TARGET_AVX512), flatten)) void runPassAvx512(Pass& pass) {
    pass.run<Avx512Level>();
}

#endif
