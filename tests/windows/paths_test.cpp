/*
 * Checks outputPathFor on Windows paths: the first character after the last slash, backslash or
 * drive colon becomes "_", whatever the path starts with (a long-path prefix, a share or a
 * drive-relative name).
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "files/design_files.h"

namespace {

struct Naming {
    std::string input;
    std::string output;
};

// Names each case in the test output by its input path alone.
void PrintTo(const Naming& naming, std::ostream* out) {
    *out << naming.input;
}

class WindowsOutputName : public testing::TestWithParam<Naming> {};

TEST_P(WindowsOutputName, ReplacesTheFirstCharacterAfterTheFolderOrDrive) {
    EXPECT_EQ(outputPathFor(GetParam().input), GetParam().output);
}

// A multi-byte UTF-8 character is replaced whole, so the two-byte é and the four-byte emoji each
// leave one "_". A colon after a digit marks no drive, and a path that ends in a separator gains
// "_" after it.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowsOutputName,
    testing::Values(Naming{"C:\\boards\\amp.pcb", "C:\\boards\\_mp.pcb"},
                    Naming{"C:/boards/amp.pcb", "C:/boards/_mp.pcb"},
                    Naming{"C:\\boards/v2\\amp.pcb", "C:\\boards/v2\\_mp.pcb"},  // mixed
                    Naming{"C:blob.pcb", "C:_lob.pcb"},                          // drive-relative
                    Naming{"c:blob.pcb", "c:_lob.pcb"},
                    Naming{"\\\\?\\C:\\boards\\amp.pcb", "\\\\?\\C:\\boards\\_mp.pcb"},
                    Naming{"\\\\server\\share\\amp.pcb", "\\\\server\\share\\_mp.pcb"},
                    Naming{"amp.pcb", "_mp.pcb"},
                    Naming{"C:\\b\\\xC3\xA9t\xC3\xA9.pcb", "C:\\b\\_t\xC3\xA9.pcb"},  // é
                    Naming{"C:\\b\\\xE4\xB8\xAD.pcb", "C:\\b\\_.pcb"},                // 中
                    Naming{"C:\\b\\\xF0\x9F\x98\x80.pcb", "C:\\b\\_.pcb"},            // an emoji
                    Naming{"1:x.pcb", "_:x.pcb"},                                     // not a drive
                    Naming{"C:\\", "C:\\_"}));

}  // namespace
