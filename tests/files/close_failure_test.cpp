#include <gtest/gtest.h>

#include "files/design_files.h"
#include "platform/file_exception.h"
#include "platform/stdio_file.h"

namespace {

// /dev/full, as a stream, takes the open but refuses every write: what was
// buffered cannot go out when the file is closed.
TEST(CloseFileSlot, FailureIsThrownAndTheClosedFileStaysUntilTheNextClose) {
    std::unique_ptr<CStdioFile> slot = openOutputDesign("/dev/full", OutputKind::anyFile).file;
    ASSERT_TRUE(slot);
    slot->writeText("PCB FILE 4\n");

    try {
        CloseFile(slot);
        FAIL() << "closing /dev/full must fail";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.cause(), 13);
        EXPECT_EQ(e.fileName(), "/dev/full");
    }
    ASSERT_NE(slot, nullptr);
    EXPECT_FALSE(slot->isOpen());

    EXPECT_NO_THROW(CloseFile(slot));
    EXPECT_EQ(slot, nullptr);
}

}  // namespace
