#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "pcbfile/characters.h"
#include "pcbfile/format.h"

namespace pcbfile {

// Reads up to fields.size() integers from the start of a data line, each after
// any white space, with an optional sign, as formatted "%d" reading takes
// them. Reading stops at the first place where no integer follows; a run of
// digits whose value does not fit 32 bits is not an integer. Returns how many
// fields were read; the others are left as they were.
int readDataLine(const char* line, std::span<std::int32_t> fields);

// Reading a data line from masks of its characters (bit i for character i):
// what readDataLine does, without looking at each character in turn.
struct DataLineMasks {
    std::uint64_t digits;  // '0' to '9'
    std::uint64_t spaces;  // what isspace accepts in the "C" locale
    std::uint64_t signs;   // '+', '-'
};

// The masks of the 64 characters of a block.
template <class Block>
DataLineMasks dataLineMasks(const Block& block) noexcept {
    return {characters::digit(block).mask(), characters::blank(block).mask(),
            characters::sign(block).mask()};
}

struct IntegerRuns {
    // The first digit of each integer that readDataLine reads, in order.
    std::uint64_t starts;
    // How many integers it reads, or -1 when one of them has ten or more
    // digits: whether its value fits 32 bits is then for readDataLine to say.
    int count;
};

// The integers of a line of `length` characters (at most 64, no NUL among
// them) that readDataLine would read, all of them.
inline IntegerRuns integerRuns(const DataLineMasks& masks, std::size_t length) noexcept {
    const std::uint64_t inLine =
        length >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << length) - 1;
    const std::uint64_t digits = masks.digits & inLine;
    const std::uint64_t signs = masks.signs & inLine;
    // Reading stops at any other character, at a sign that no digit follows,
    // and at the end of the line.
    const std::uint64_t stop =
        ~(digits | (masks.spaces & inLine) | signs) | (signs & ~(digits >> 1));
    const std::uint64_t before = stop == 0 ? ~std::uint64_t{0} : (stop & (0 - stop)) - 1;
    const std::uint64_t starts = digits & ~(digits << 1) & before;
    const std::uint64_t two = digits & (digits >> 1);
    const std::uint64_t four = two & (two >> 2);
    const std::uint64_t ten = four & (four >> 4) & (two >> 8);
    if ((ten & before) != 0) {
        return {starts, -1};
    }
    return {starts, std::popcount(starts)};
}

// The value of the integer whose first digit is line[start]; its digits are
// the run at `start` in `digits`, fewer than ten of them. Reads the eight
// characters from `start` whatever their run's length.
inline std::int32_t integerAt(const char* line, std::uint64_t digits, unsigned start) noexcept {
    const auto length = static_cast<unsigned>(std::countr_one(digits >> start));
    std::uint64_t chunk;
    std::memcpy(&chunk, line + start, sizeof chunk);
    if constexpr (std::endian::native != std::endian::little) {
        chunk = __builtin_bswap64(chunk);
    }
    // Eight digits at once: the run moves to the top bytes, zeros in front of
    // it, then pairs, fours and eights of digits are combined.
    const unsigned eight = length < 8 ? length : 8;
    chunk -= 0x3030303030303030;
    chunk = eight == 0 ? 0 : chunk << (8 * (8 - eight));
    chunk = (chunk * 10 + (chunk >> 8)) & 0x00ff00ff00ff00ff;
    chunk = (chunk * 100 + (chunk >> 16)) & 0x0000ffff0000ffff;
    chunk = (chunk * 10000 + (chunk >> 32)) & 0xffffffff;
    auto value = static_cast<std::int32_t>(chunk);
    if (length > 8) {
        value = value * 10 + (line[start + 8] - '0');
    }
    return start > 0 && line[start - 1] == '-' ? -value : value;
}

// The values of the first `count` integers of a line, given where they
// start (integerRuns), one at a time; none has more than nine digits.
inline void readIntegers(const char* line, std::uint64_t digits, std::uint64_t starts, int count,
                         std::int32_t* values) noexcept {
    for (int i = 0; i < count; ++i) {
        const auto start = static_cast<unsigned>(std::countr_zero(starts));
        starts &= starts - 1;
        values[i] = integerAt(line, digits, start);
    }
}

// Writes a value in plain decimal: a minus sign when negative, no leading
// zeros. Returns the end; at most 20 characters.
inline char* writeInteger(char* out, std::int64_t value) noexcept {
    static constexpr char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    std::uint64_t v = static_cast<std::uint64_t>(value);
    if (value < 0) {
        *out++ = '-';
        v = 0 - v;
    }
    // Coordinates and sizes have at most five digits in most designs.
    if (v < 100) {
        if (v < 10) {
            *out = static_cast<char>('0' + v);
            return out + 1;
        }
        std::memcpy(out, pairs + 2 * v, 2);
        return out + 2;
    }
    if (v < 100000) {
        const std::uint64_t high = v / 100;
        const std::uint64_t low = v % 100;
        if (v < 1000) {
            out[0] = static_cast<char>('0' + high);
            std::memcpy(out + 1, pairs + 2 * low, 2);
            return out + 3;
        }
        if (v < 10000) {
            std::memcpy(out, pairs + 2 * high, 2);
            std::memcpy(out + 2, pairs + 2 * low, 2);
            return out + 4;
        }
        out[0] = static_cast<char>('0' + high / 100);
        std::memcpy(out + 1, pairs + 2 * (high % 100), 2);
        std::memcpy(out + 3, pairs + 2 * low, 2);
        return out + 5;
    }
    int length = 6;
    for (std::uint64_t limit = 1000000; length < 20 && v >= limit; limit *= 10) {
        ++length;
    }
    char* p = out + length;
    while (v >= 100) {
        p -= 2;
        std::memcpy(p, pairs + 2 * (v % 100), 2);
        v /= 100;
    }
    if (v >= 10) {
        std::memcpy(p - 2, pairs + 2 * v, 2);
    } else {
        p[-1] = static_cast<char>('0' + v);
    }
    return out + length;
}

}  // namespace pcbfile
