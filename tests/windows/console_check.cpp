// What cuprena-cli.exe does on a real console, run by console_test.sh on a
// pseudo-terminal under wine. Each check prints what it found and ends with
// status 0 when it holds, 1 when it does not, 2 when there is no console.
//
//   console_check.exe code-page PROGRAM [ARGUMENTS...]
//       runs PROGRAM on this console and compares the console's output code
//       page before and after it
//   console_check.exe pieces
//       writes a line longer than one WriteConsoleW takes through
//       writeToStandardStream, with characters of several bytes across its
//       boundaries
//   console_check.exe interrupt-spool PROGRAM
//       starts `PROGRAM - -o out.pcb` with a pipe that never ends as its
//       standard input and the temporary folder TEMP in the working folder,
//       interrupts it with Ctrl+C once its spool file exists, and checks
//       that no temporary path is left and out.pcb is unchanged
//   console_check.exe interrupt-conversion PROGRAM
//       the same for `PROGRAM big.pcb -o out.pcb` while the output's
//       temporary file exists
//   console_check.exe interrupt-spooled-conversion PROGRAM
//       the same for `PROGRAM - -o out.pcb` fed the large design through a
//       pipe, once the spool is read and the output's temporary file exists
//   console_check.exe interrupt-spooled-to-stdout PROGRAM
//       the same for `PROGRAM - -o -` with standard output a file, once the
//       output's temporary file exists in the temporary folder
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/standard_streams.h"

namespace {

namespace fs = std::filesystem;

constexpr int holds = 0;
constexpr int fails = 1;
constexpr int noConsole = 2;

bool onConsole() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

std::wstring commandLine(const std::vector<std::wstring>& words) {
    std::wstring line;
    for (const std::wstring& word : words) {
        line += (line.empty() ? L"\"" : L" \"") + word + L"\"";
    }
    return line;
}

// Starts a program on this console; `input` and `output`, if given, are its
// standard input and output.
PROCESS_INFORMATION start(const std::vector<std::wstring>& words, HANDLE input = nullptr,
                          HANDLE output = nullptr) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (input != nullptr) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input;
        startup.hStdOutput = output != nullptr ? output : GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    }
    std::wstring line = commandLine(words);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, input != nullptr, 0, nullptr,
                        nullptr, &startup, &process)) {
        std::printf("cannot start the program: error %lu\n", GetLastError());
        std::exit(fails);
    }
    return process;
}

DWORD finish(const PROCESS_INFORMATION& process) {
    DWORD status = 0;
    if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0) {
        std::puts("the program did not end");
        TerminateProcess(process.hProcess, 99);
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

int codePage(const std::vector<std::wstring>& program) {
    const UINT before = GetConsoleOutputCP();
    const DWORD status = finish(start(program));
    const UINT after = GetConsoleOutputCP();
    std::printf("exit status %lu, code page before %u after %u\n", status, before, after);
    return before == after ? holds : fails;
}

int pieces() {
    // "中" is three bytes of UTF-8, so a line of them has one across every
    // boundary a writer in pieces of bytes might choose, at each of its
    // bytes. (A character beyond the BMP cannot be checked here: wine's
    // console shows each half of a surrogate pair as U+FFFD, even when both
    // come in one call.)
    std::string line;
    for (int i = 0; i < 10000; ++i) {
        line += "\xE4\xB8\xAD";
    }
    writeToStandardStream(2, line + "\n");
    return holds;
}

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Whether `found` names a path that exists, within ten seconds.
template <typename Found>
bool waitFor(Found found) {
    for (int i = 0; i < 1000; ++i) {
        if (found()) {
            return true;
        }
        Sleep(10);
    }
    return false;
}

std::vector<std::string> leftIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        names.push_back(entry.path().string());
    }
    return names;
}

std::vector<std::string> temporaryOutputs(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".cuprena-") != std::string::npos && name.ends_with(".tmp")) {
            names.push_back(name);
        }
    }
    return names;
}

// Interrupts the program as Ctrl+C on the console does: every process on
// it gets the event, this one ignores it.
int interrupt(const PROCESS_INFORMATION& process, const fs::path& temporaries) {
    SetConsoleCtrlHandler(nullptr, TRUE);
    if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) {
        std::printf("no Ctrl+C event: error %lu\n", GetLastError());
        return fails;
    }
    const DWORD status = finish(process);
    std::printf("exit status 0x%lX\n", status);
    int result = status == STATUS_CONTROL_C_EXIT ? holds : fails;
    for (const std::string& name : leftIn(temporaries)) {
        std::printf("left in TEMP: %s\n", name.c_str());
        result = fails;
    }
    for (const std::string& name : temporaryOutputs(".")) {
        std::printf("left beside the output: %s\n", name.c_str());
        result = fails;
    }
    if (contents("out.pcb") != "previous output\r\n") {
        std::puts("out.pcb changed");
        result = fails;
    }
    return result;
}

// A folder of temporary files of its own in the working folder, named by
// TEMP for the program started.
fs::path temporaryFolder() {
    const fs::path folder = fs::absolute("temporaries");
    fs::create_directory(folder);
    SetEnvironmentVariableW(L"TEMP", folder.wstring().c_str());
    SetEnvironmentVariableW(L"TMP", folder.wstring().c_str());
    std::ofstream("out.pcb", std::ios::binary) << "previous output\r\n";
    return folder;
}

// A pipe whose read end a program started with it inherits as its standard
// input; the write end stays here.
struct InputPipe {
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
};

InputPipe inputPipe() {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    InputPipe pipe;
    CreatePipe(&pipe.readEnd, &pipe.writeEnd, &inherited, 0);
    SetHandleInformation(pipe.writeEnd, HANDLE_FLAG_INHERIT, 0);
    return pipe;
}

int interruptSpool(const std::wstring& program) {
    const fs::path temporaries = temporaryFolder();
    const auto [readEnd, writeEnd] = inputPipe();
    const PROCESS_INFORMATION process = start({program, L"-", L"-o", L"out.pcb"}, readEnd);
    CloseHandle(readEnd);
    const std::string start = "PCB FILE 4\r\nFT\r\n100 200 900 200 20 1 0\r\n";
    DWORD put = 0;
    WriteFile(writeEnd, start.data(), static_cast<DWORD>(start.size()), &put, nullptr);
    // The spool file holds what was written: the run is reading the pipe,
    // which stays open until the end.
    const bool spooling = waitFor([&] {
        for (const auto& entry : fs::recursive_directory_iterator(temporaries)) {
            if (entry.is_regular_file() && entry.file_size() == start.size()) {
                return true;
            }
        }
        return false;
    });
    if (!spooling) {
        std::puts("no spool file appeared");
        return fails;
    }
    const int result = interrupt(process, temporaries);
    CloseHandle(writeEnd);
    return result;
}

// A design of some 94 MB, which takes the program most of a second.
std::string bigDesign() {
    std::string tracks;
    for (int i = 0; i < 10000; ++i) {
        tracks += "FT\r\n100 200 900 200 20 1 0\r\nFV\r\n500 500 60 28\r\n";
    }
    std::string design = "PCB FILE 4\r\n";
    design.reserve(design.size() + 200 * tracks.size() + 8);
    for (int i = 0; i < 200; ++i) {
        design += tracks;
    }
    return design + "ENDPCB\r\n";
}

int interruptConversion(const std::wstring& program) {
    const fs::path temporaries = temporaryFolder();
    std::ofstream("big.pcb", std::ios::binary) << bigDesign();
    const PROCESS_INFORMATION process =
        start({program, L"--power", L"1", L"--ground-pads-vias", L"--power-pads-vias", L"big.pcb",
               L"-o", L"out.pcb"});
    if (!waitFor([] { return !temporaryOutputs(".").empty(); })) {
        std::printf("no temporary output appeared; the run ended with %lu\n", finish(process));
        return fails;
    }
    return interrupt(process, temporaries);
}

// The large design through a pipe: the run spools it into the temporary
// folder and converts the spool, which it holds open while it reads it (and,
// to standard output, a new output in the same folder); Ctrl+C then must
// close them to remove them and the folder.
int interruptSpooledConversion(const std::wstring& program, bool toStandardOutput) {
    const fs::path temporaries = temporaryFolder();
    const auto [readEnd, writeEnd] = inputPipe();
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE output = nullptr;
    if (toStandardOutput) {
        output = CreateFileW(L"stdout.pcb", GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    const PROCESS_INFORMATION process =
        start({program, L"--power", L"1", L"--ground-pads-vias", L"--power-pads-vias", L"-", L"-o",
               toStandardOutput ? L"-" : L"out.pcb"},
              readEnd, output);
    CloseHandle(readEnd);
    const std::string design = bigDesign();
    for (std::size_t done = 0; done < design.size();) {
        DWORD put = 0;
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(design.size() - done, 1 << 20));
        if (!WriteFile(writeEnd, design.data() + done, piece, &put, nullptr)) {
            std::printf("the run stopped reading its input: error %lu\n", GetLastError());
            CloseHandle(writeEnd);
            finish(process);
            return fails;
        }
        done += put;
    }
    CloseHandle(writeEnd);
    const bool converting = waitFor([&] {
        if (!toStandardOutput) {
            return !temporaryOutputs(".").empty();
        }
        for (const auto& entry : fs::recursive_directory_iterator(temporaries)) {
            const std::string name = entry.path().filename().string();
            if (name.find(".cuprena-") != std::string::npos && name.ends_with(".tmp")) {
                return true;
            }
        }
        return false;
    });
    if (!converting) {
        std::printf("no temporary output appeared; the run ended with %lu\n", finish(process));
        return fails;
    }
    const int result = interrupt(process, temporaries);
    if (output != nullptr) {
        CloseHandle(output);
    }
    return result;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (!onConsole()) {
        std::puts("standard error is no console");
        return noConsole;
    }
    const std::wstring check = argc > 1 ? argv[1] : L"";
    const std::vector<std::wstring> rest(argv + std::min(argc, 2), argv + argc);
    if (check == L"code-page" && !rest.empty()) {
        return codePage(rest);
    }
    if (check == L"pieces") {
        return pieces();
    }
    if (check == L"interrupt-spool" && rest.size() == 1) {
        return interruptSpool(rest[0]);
    }
    if (check == L"interrupt-conversion" && rest.size() == 1) {
        return interruptConversion(rest[0]);
    }
    if (check == L"interrupt-spooled-conversion" && rest.size() == 1) {
        return interruptSpooledConversion(rest[0], false);
    }
    if (check == L"interrupt-spooled-to-stdout" && rest.size() == 1) {
        return interruptSpooledConversion(rest[0], true);
    }
    std::fputs(
        "usage: console_check.exe code-page|pieces|interrupt-spool|interrupt-conversion|"
        "interrupt-spooled-conversion|interrupt-spooled-to-stdout\n",
        stderr);
    return fails;
}
