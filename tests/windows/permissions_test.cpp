// Run by ctest through tests/unprivileged/run_unprivileged.sh, as a user whom
// file permissions bind (wine run as root writes read-only files all the
// same), in a wine prefix of that user's own, with drive S: on a tmpfs of
// 16 KiB.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "files/design_files.h"
#include "support/file_messages.h"
#include "support/run_cli.h"
#include "support/scratch_folder.h"
#include "support/wide_path.h"

namespace {

bool runsUnprivileged() {
    return std::getenv("CUPRENA_WINE_UNPRIVILEGED") != nullptr;
}

// A read-only output is refused with code 5 and left as it was.
TEST(WindowsPermissions, AReadOnlyOutputIsRefusedWithCode5) {
    ScratchFolder folder;
    folder.write("in.pcb", smallDesign);
    const std::string output = folder.write("_n.pcb", "old\r\n");
    ASSERT_TRUE(SetFileAttributesW(wide(output).c_str(), FILE_ATTRIBUTE_READONLY));
    const HANDLE probe =
        CreateFileW(wide(output).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        ASSERT_FALSE(runsUnprivileged()) << "the system let a read-only file be written";
        GTEST_SKIP() << "wine run as root writes read-only files; ctest runs this as nobody";
    }

    EXPECT_EQ(openOutputDesign(output).message, writingMessage(5));
    const CliRun run = runCli({"in.pcb"}, folder.path().string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("_n.pcb: " + writingMessage(5)), std::string::npos) << run.err;
    EXPECT_EQ(bytesOf(output), "old\r\n");
    EXPECT_EQ(entryCount(folder.path()), 2u);
    SetFileAttributesW(wide(output).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A disk that fills up during the run: code 13 with the system's words, the
// previous output as it was, and no temporary file left on the disk.
TEST(WindowsPermissions, AFullDiskLeavesThePreviousOutputWithCode13) {
    if (std::getenv("CUPRENA_SMALL_FS") == nullptr) {
        ASSERT_FALSE(runsUnprivileged()) << "no small file system to fill";
        GTEST_SKIP() << "needs drive S: on a small file system; ctest runs this so";
    }
    ScratchFolder folder;
    std::string large(smallDesign.substr(0, smallDesign.size() - 8));  // without "ENDPCB\r\n"
    while (large.size() < 64 * 1024) {
        large += "FT\r\n100 200 900 200 20 1 0\r\n";
    }
    folder.write("in.pcb", large + "ENDPCB\r\n");
    const std::string output = "S:\\_n.pcb";
    const HANDLE old = CreateFileW(wide(output).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(old, INVALID_HANDLE_VALUE);
    DWORD put = 0;
    WriteFile(old, "old\r\n", 5, &put, nullptr);
    CloseHandle(old);

    const CliRun run = runCli({"-o", output, "in.pcb"}, folder.path().string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("S:\\_n.pcb: Error during the run: disk full ("), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(").  Code: 13.  The output file S:\\_n.pcb was left as it was."),
              std::string::npos)
        << run.err;
    EXPECT_EQ(bytesOf(std::filesystem::path(wide(output))), "old\r\n");
    EXPECT_EQ(entryCount(std::filesystem::path(L"S:\\")), 1u);
}

// Missing files and folders need no special user; they are here beside the
// other causes of a refused open.
TEST(WindowsPermissions, MissingFilesGive2AndMissingFoldersGive3) {
    ScratchFolder folder;
    EXPECT_EQ(openInputDesign(folder.at("missing.pcb")).message, readingMessage(2));
    EXPECT_EQ(openInputDesign(folder.at("gone\\missing.pcb")).message, readingMessage(3));
    EXPECT_EQ(openOutputDesign(folder.at("gone\\_n.pcb")).message, writingMessage(3));
}

}  // namespace
