#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "files/design_files.h"
#include "support/file_messages.h"
#include "support/run_cli.h"
#include "support/scratch_folder.h"
#include "support/wide_path.h"

namespace {

// A UTF-8 name made into a file through the wide calls, as a user's editor
// would have saved it.
void writeWide(const std::string& path, const std::string& bytes) {
    const HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD put = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
    CloseHandle(file);
}

std::string readWide(const std::string& path) {
    return bytesOf(std::filesystem::path(wide(path)));
}

// The conversion of smallDesign with the first run's settings, as the
// engine writes it beside a plain name.
std::string expectedOutput() {
    ScratchFolder folder;
    folder.write("in.pcb", smallDesign);
    const CliRun run = runCli({"in.pcb"}, folder.path().string());
    EXPECT_EQ(run.status, 0) << run.err;
    return bytesOf(folder.path() / "_n.pcb");
}

// Every form of path the system takes, and names in every script: the
// command line reads them as UTF-16, the output is written by the "_" rule
// beside the input, and it is the very design a plain name gives.
TEST(WindowsPaths, EveryFormOfPathAndNameConverts) {
    const std::string expected = expectedOutput();
    ScratchFolder folder;
    const std::string root = folder.path().string();
    CreateDirectoryW(wide(root + "\\sub").c_str(), nullptr);
    // Beyond 260 characters: folders made through the "\\?\" prefix.
    std::string deep = root;
    while (deep.size() < 300) {
        deep += "\\" + std::string(40, 'd');
        ASSERT_TRUE(CreateDirectoryW(wide("\\\\?\\" + deep).c_str(), nullptr)) << deep.size();
    }
    const struct {
        std::string argument;  // as typed, in the scratch folder
        std::string input;     // the file it names, from the folder
        std::string output;
    } cases[] = {
        {"sub\\in.pcb", "sub\\in.pcb", "sub\\_n.pcb"},
        {"sub/in.pcb", "sub\\in.pcb", "sub\\_n.pcb"},
        {root + "\\sub\\in.pcb", "sub\\in.pcb", "sub\\_n.pcb"},
        {root.substr(0, 2) + "in.pcb", "in.pcb", "_n.pcb"},  // "C:in.pcb": drive-relative
        {"\\\\?\\" + root + "\\in.pcb", "in.pcb", "_n.pcb"},
        {"\xC3\xA9t\xC3\xA9.pcb", "\xC3\xA9t\xC3\xA9.pcb", "_t\xC3\xA9.pcb"},  // été
        {"\xE4\xB8\xAD\xE6\x96\x87.pcb", "\xE4\xB8\xAD\xE6\x96\x87.pcb", "_\xE6\x96\x87.pcb"},
        {"\xF0\x9F\x98\x80x.pcb", "\xF0\x9F\x98\x80x.pcb", "_x.pcb"},  // an emoji: two UTF-16 units
        {deep + "\\in.pcb", deep.substr(root.size() + 1) + "\\in.pcb",
         deep.substr(root.size() + 1) + "\\_n.pcb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        const std::string input = root + "\\" + c.input;
        const std::string output = root + "\\" + c.output;
        writeWide(input.size() > 240 ? "\\\\?\\" + input : input, std::string(smallDesign));
        const CliRun run = runCli({c.argument}, root);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const std::string long_ = output.size() > 240 ? "\\\\?\\" + output : output;
        EXPECT_EQ(readWide(long_), expected);
        DeleteFileW(wide(long_).c_str());
    }
}

// Messages name the file as it was typed, whatever its script.
TEST(WindowsPaths, MessagesNameTheFileAsTyped) {
    ScratchFolder folder;
    CreateDirectoryW(wide(folder.at("boards")).c_str(), nullptr);
    const struct {
        std::string argument;
        std::string message;
    } cases[] = {
        {"\xE4\xB8\xAD\xF0\x9F\x98\x80\xC3\xA9.pcb", readingMessage(2)},  // missing file
        {"gone\\\xC3\xA9.pcb", readingMessage(3)},                        // missing folder
        {"Q:\\nowhere\\x.pcb", readingMessage(3)},                        // missing drive
        {"boards", readingMessage(5)},                                    // a folder
        {"NUL", readingMessage(6)},
        {"CON", readingMessage(6)},
        {"COM1", readingMessage(6)},
        {"\\\\.\\pipe\\cuprena-none", readingMessage(6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        const CliRun run = runCli({c.argument}, folder.path().string());
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("cuprena-cli: " + c.argument + ": " + c.message), std::string::npos)
            << run.err;
        EXPECT_EQ(entryCount(folder.path()), 1u);
    }
}

// A device as the output: the dialog's kind refuses it, the command line's
// writes it as it goes.
TEST(WindowsPaths, ADeviceOutputIsRefusedOrWrittenAsAStream) {
    EXPECT_EQ(openOutputDesign("NUL", OutputKind::regularFile).message, writingMessage(6));
    DesignFileResult stream = openOutputDesign("NUL", OutputKind::anyFile);
    ASSERT_TRUE(stream) << stream.message;
    EXPECT_FALSE(stream.file->replacesWhole());
    stream.file->writeText("PCB FILE 4\n");
    CloseFile(stream.file);

    ScratchFolder folder;
    folder.write("in.pcb", smallDesign);
    const CliRun run = runCli({"-o", "NUL", "in.pcb"}, folder.path().string());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(entryCount(folder.path()), 1u);
}

// An output is replaced whole and keeps its attributes; the file written
// beside it is gone afterwards.
TEST(WindowsPaths, AnOutputIsReplacedWholeAndKeepsItsAttributes) {
    ScratchFolder folder;
    folder.write("in.pcb", smallDesign);
    const std::string output = folder.write("_n.pcb", "old\r\n");
    SetFileAttributesW(wide(output).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
    const CliRun run = runCli({"in.pcb"}, folder.path().string());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(bytesOf(output), expectedOutput());
    EXPECT_TRUE(GetFileAttributesW(wide(output).c_str()) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(entryCount(folder.path()), 2u);
}

}  // namespace
