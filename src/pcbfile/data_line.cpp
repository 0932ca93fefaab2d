/*
 * Reads a data line's integers one character at a time, classing each character with the same
 * tests that the 64-character block reading in data_line.h uses.
 */
#include "pcbfile/data_line.h"

#include <limits>

#include "pcbfile/characters.h"
#include "platform/simd/block_portable.h"

namespace pcbfile {

namespace {

// Each character is a one-character block: its mask is nonzero just when it matches the class.
bool isBlank(char c) {
    return characters::blank(simd::portable::Char{c}).mask();
}

bool isDigit(char c) {
    return characters::digit(simd::portable::Char{c}).mask();
}

}  // namespace

int readDataLine(const char* line, std::span<std::int32_t> fields) {
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    const char* p = line;
    int read = 0;
    for (auto& field : fields) {
        while (isBlank(*p)) {
            ++p;
        }
        const bool negative = *p == '-';
        if (*p == '-' || *p == '+') {
            ++p;
        }
        if (!isDigit(*p)) {
            break;
        }
        std::int64_t value = 0;
        for (; isDigit(*p); ++p) {
            // Once value passes limit, further digits are still consumed but no longer added, so
            // the int64 cannot overflow.
            if (value <= limit) {
                value = value * 10 + (*p - '0');
            }
        }
        // A minus sign allows 2147483648, giving INT32_MIN; without one the most is 2147483647, so
        // "2147483648" stops reading.
        if (value > (negative ? limit : limit - 1)) {
            break;
        }
        field = static_cast<std::int32_t>(negative ? -value : value);
        ++read;
    }
    return read;
}

}  // namespace pcbfile
