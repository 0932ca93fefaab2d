// PadOutline by itself, for what the table of pads through the pass
// (record_rules_test.cpp) does not reach: shapes without a figure, the sizes
// a shape ignores and values at the ends of their range.
#include <gtest/gtest.h>

#include "planes/pad_outline.h"

namespace {

std::vector<std::vector<std::int64_t>> valuesOf(const OutlineList& list) {
    std::vector<std::vector<std::int64_t>> result;
    for (const auto& primitive : list) {
        result.emplace_back(primitive.values.begin(), primitive.values.end());
    }
    return result;
}

TEST(PadOutline, NoFigureForUnknownShapes) {
    for (const std::int32_t shape : {0, 5, -1, 1000}) {
        EXPECT_TRUE(PadOutline({0, 0, 60, 60, shape, 0, 1, 13}, 10, 9).empty()) << shape;
    }
}

TEST(PadOutline, RoundAndOctagonalIgnoreTheirYSize) {
    for (const std::int32_t shape : {1, 3}) {
        EXPECT_EQ(valuesOf(PadOutline({7, 9, 61, 10, shape, 0, 1, 13}, 11, 10)),
                  valuesOf(PadOutline({7, 9, 61, 999, shape, 0, 1, 13}, 11, 10)))
            << shape;
    }
}

TEST(PadOutline, ExtremeValuesDoNotOverflow) {
    const auto outline =
        PadOutline({INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX, 2, 0, 1, 13}, 100, 9);
    const std::int64_t h = (std::int64_t{100} + INT32_MAX) / 2;
    EXPECT_EQ(valuesOf(outline).front(),
              (std::vector<std::int64_t>{std::int64_t{INT32_MAX} - h, std::int64_t{INT32_MIN} + h,
                                         std::int64_t{INT32_MAX} + h, std::int64_t{INT32_MIN} + h,
                                         100, 9}));
}

}  // namespace
