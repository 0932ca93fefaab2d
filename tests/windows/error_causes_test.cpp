/*
 * Checks that causeFromWindowsError maps each listed Windows error number to its cause and every
 * other number to genericException. It also checks that a CFileException's causeText puts the
 * system's own message between the cause's words and its code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_exception.h"
#include "platform/win32/windows_error.h"

namespace {

// The table of the file messages, row by row: every number listed gives its
// cause, and numbers around them give "any other error".
TEST(WindowsErrorCauses, EveryListedNumberGivesItsCauseAndEveryOtherGivesOne) {
    const struct {
        int cause;
        std::vector<unsigned long> numbers;
    } table[] = {
        {0, {0}},
        {2, {2, 6, 18, 107}},
        {3,
         {3, 15, 17, 34, 52, 53, 55, 67, 70, 85, 111, 123, 124, 125, 144, 154, 161, 206, 208, 267}},
        {4, {4, 36, 68, 113}},
        {5, {5, 12, 19, 29, 54, 58, 64, 65, 71, 80, 82, 86, 170, 183, 999}},
        {6, {11, 26, 60, 66, 114, 182, 191, 193}},
        {7, {16, 145}},
        {8, {62}},
        {9, {24, 25, 27, 30, 131, 132}},
        {10, {20, 21, 22, 23, 57, 59, 88, 117, 995, 996, 997}},
        {11, {32}},
        {12, {33, 108, 167}},
        {13, {39, 112}},
        {14, {38}},
    };
    // Every number below 1200 starts at genericException, and each table row overwrites its own
    // numbers, so 112 expects 13 while the unlisted 1 keeps genericException.
    std::vector<int> expected(1200, CFileException::genericException);
    for (const auto& row : table) {
        for (const unsigned long number : row.numbers) {
            expected[number] = row.cause;
        }
    }
    for (unsigned long number = 0; number < expected.size(); ++number) {
        EXPECT_EQ(causeFromWindowsError(number), expected[number]) << "error " << number;
    }
    // The largest 32-bit number, far past the table, must fall back to genericException as well.
    EXPECT_EQ(causeFromWindowsError(0xFFFFFFFFul), CFileException::genericException);
}

TEST(WindowsErrorCauses, TheSystemsOwnWordsStandBesideTheCause) {
    // By the table, 112 gives cause 13, so the text must open with the disk-full words and close
    // with "Code: 13."
    const CFileException full(causeFromWindowsError(112), 112, "out.pcb");
    const std::string text = full.causeText();
    EXPECT_TRUE(text.starts_with("disk full (")) << text;
    EXPECT_TRUE(text.ends_with(").  Code: 13.")) << text;
    // The system's sentence, without its full stop and line end.
    EXPECT_GT(text.size(), std::string("disk full ().  Code: 13.").size() + 5) << text;
    // The system's sentence must arrive on one line, with its full stop dropped before the closing
    // parenthesis.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find(".)"), std::string::npos);

    const CFileException shared(causeFromWindowsError(32), 32, "in.pcb");
    EXPECT_TRUE(shared.causeText().starts_with("sharing violation (")) << shared.causeText();
}

}  // namespace
