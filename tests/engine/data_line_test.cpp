#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <random>
#include <vector>

#include "pcbfile/data_line.h"
#include "pcbfile/keywords.h"
#include "platform/simd/block_portable.h"

namespace {

struct ReadCase {
    const char* line;
    std::vector<std::int32_t> fields;  // what is read, in order
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << '"' << c.line << '"';
}

class ReadDataLine : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadDataLine, TakesIntegersAsFormattedReadingDoes) {
    std::array<std::int32_t, 8> fields;
    fields.fill(-777);
    const int read = pcbfile::readDataLine(GetParam().line, fields);
    const auto& expected = GetParam().fields;
    ASSERT_EQ(read, static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i], i < expected.size() ? expected[i] : -777) << "field " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadDataLine,
    testing::Values(ReadCase{"100 200 900 200 20 1 0\n", {100, 200, 900, 200, 20, 1, 0}},
                    ReadCase{"  0100\t+5   -7\t\t 8\n", {100, 5, -7, 8}},
                    ReadCase{"1 2 3 4 5 6 7 8 9 10\n", {1, 2, 3, 4, 5, 6, 7, 8}},
                    ReadCase{"1 2 x 4\n", {1, 2}}, ReadCase{"1 2 3x4\n", {1, 2, 3}},
                    // The blank between integers may be missing, as in "%d %d" reading.
                    ReadCase{"12-5+3\n", {12, -5, 3}}, ReadCase{"1 - 2\n", {1}},
                    ReadCase{"1 +\n", {1}}, ReadCase{"", {}}, ReadCase{"\n", {}},
                    ReadCase{"text\n", {}},
                    // White space is what the "C" locale's isspace accepts, lone CR included.
                    ReadCase{"1\r2\v3\f4\n5", {1, 2, 3, 4, 5}},
                    ReadCase{"2147483647 -2147483648 1\n", {2147483647, -2147483648, 1}},
                    // A value that does not fit 32 bits is no integer: reading stops there.
                    ReadCase{"1 2147483648 3\n", {1}}, ReadCase{"1 -2147483649 3\n", {1}},
                    ReadCase{"99999999999999999999999 1\n", {}},
                    ReadCase{"00000000000000000000007 1\n", {7, 1}}));

// The masks of a line, as the pass's scanners give them: 64 characters
// from its start, whatever lies behind its end.
pcbfile::DataLineMasks masksOf(const char (&line)[64]) {
    return pcbfile::dataLineMasks(simd::portable::Block(line));
}

// Reading from masks gives what readDataLine gives, or hands a line with a
// run of ten digits or more to it: checked on the cases above and on lines of
// the characters that matter, in every order, with digits behind the line's
// end that must not be taken.
TEST(IntegerRuns, ReadWhatReadDataLineReads) {
    std::vector<std::string> lines;
    for (int i = 0; i < 15; ++i) {
        lines.push_back(std::string(10 + i % 3, '7') + " 1\n");
    }
    std::mt19937 random(11);
    const std::string alphabet = "0123456789  \t+-x\r\v";
    for (int i = 0; i < 200'000; ++i) {
        std::string line(random() % 39, ' ');
        for (char& c : line) {
            c = alphabet[random() % alphabet.size()];
        }
        lines.push_back(line.substr(0, 38) + "\n");
    }
    int handedOn = 0;
    for (const std::string& line : lines) {
        char text[64];
        std::memset(text, '5', sizeof text);  // digits behind the line
        std::memcpy(text, line.data(), line.size());
        std::array<std::int32_t, 8> expected{};
        text[line.size()] = '\0';
        const int count = pcbfile::readDataLine(text, expected);
        text[line.size()] = '5';
        const pcbfile::IntegerRuns runs = pcbfile::integerRuns(masksOf(text), line.size());
        if (runs.count < 0) {
            ++handedOn;
            std::size_t run = 0;
            std::size_t longest = 0;
            for (const char c : line) {
                run = c >= '0' && c <= '9' ? run + 1 : 0;
                longest = std::max(longest, run);
            }
            EXPECT_GE(longest, 10u) << '"' << line << '"';
            continue;
        }
        ASSERT_EQ(std::min(runs.count, 8), count) << '"' << line << '"';
        std::uint64_t starts = runs.starts;
        for (int k = 0; k < count; ++k) {
            const auto start = static_cast<unsigned>(std::countr_zero(starts));
            starts &= starts - 1;
            ASSERT_EQ(pcbfile::integerAt(text, masksOf(text).digits, start), expected[k])
                << '"' << line << "\" field " << k;
        }
    }
    EXPECT_GT(handedOn, 0);
}

TEST(WriteInteger, PlainDecimalsOfEveryLength) {
    std::vector<std::int64_t> values = {0, INT64_MIN, INT64_MAX, INT32_MIN, INT32_MAX};
    for (std::int64_t power = 1; power <= INT64_MAX / 10; power *= 10) {
        for (const std::int64_t v : {power - 1, power, power + 1, 5 * power, 10 * power - 1}) {
            values.push_back(v);
            values.push_back(-v);
        }
    }
    for (const std::int64_t value : values) {
        char expected[24];
        const auto end = std::to_chars(expected, expected + sizeof expected, value).ptr;
        char written[24];
        EXPECT_EQ(std::string(written, pcbfile::writeInteger(written, value)),
                  std::string(expected, end));
    }
}

TEST(Keywords, HeaderLineIsExact) {
    EXPECT_TRUE(pcbfile::isHeaderLine("PCB FILE 4\n"));
    EXPECT_TRUE(pcbfile::isHeaderLine("PCB FILE 5\n"));
    for (const char* line : {"PCB FILE 4", "PCB FILE 4 \n", "pcb file 4\n", "PCB FILE 6\n",
                             "\nPCB FILE 4\n", " PCB FILE 4\n", "PCB FILE 4\r\n", ""}) {
        EXPECT_FALSE(pcbfile::isHeaderLine(line)) << '"' << line << '"';
    }
}

TEST(Keywords, RecordsAreTheLeadingCharactersExactly) {
    const std::pair<const char*, const char*> table[] = {
        {"FA\n", "FA"},       {"FAR\n", "FA"},      {"CPUCLK\n", "CP"}, {"CV", "CV"},
        {"fa\n", nullptr},    {" FA\n", nullptr},   {"F\n", nullptr},   {"", nullptr},
        {"COMP\n", nullptr},  {"FZ\n", nullptr},    {"FF\n", "FF"},     {"CS", "CS"},
        {"\xc1T\n", nullptr}, {"F\xd4\n", nullptr},
    };
    for (const auto& [line, keyword] : table) {
        const auto* found = pcbfile::recordKeywordOf(line);
        if (keyword) {
            ASSERT_NE(found, nullptr) << line;
            EXPECT_EQ(found->text(), keyword);
        } else {
            EXPECT_EQ(found, nullptr) << line;
        }
    }
}

}  // namespace
