#include "platform/standard_streams.h"

#include <windows.h>

#include <memory>

#include "platform/win32/system_path.h"
#include "platform/win32/windows_error.h"

namespace {

constexpr DWORD chunkSize = DWORD{1} << 18;

// Everything from one handle into another; `from` and `to` name them in a
// failure. The handles are the system's own, under the C runtime: nothing
// is translated on the way.
void copyAll(HANDLE in, HANDLE out, const std::string& from, const std::string& to) {
    const auto buffer = std::make_unique_for_overwrite<char[]>(chunkSize);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(in, buffer.get(), chunkSize, &got, nullptr)) {
            const DWORD error = GetLastError();
            if (error == ERROR_BROKEN_PIPE) {
                return;  // the writer of the pipe is done
            }
            raiseWindowsError(error, from);
        }
        if (got == 0) {
            return;
        }
        for (DWORD done = 0; done < got;) {
            DWORD put = 0;
            if (!WriteFile(out, buffer.get() + done, got - done, &put, nullptr)) {
                raiseWindowsError(GetLastError(), to);
            }
            done += put;
        }
    }
}

}  // namespace

void spoolStandardInput(const std::string& path) {
    const HANDLE out = CreateFileW(systemPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        raiseWindowsError(GetLastError(), path);
    }
    try {
        copyAll(GetStdHandle(STD_INPUT_HANDLE), out, standardStream, path);
    } catch (...) {
        CloseHandle(out);
        throw;
    }
    if (!CloseHandle(out)) {
        raiseWindowsError(GetLastError(), path);
    }
}

void copyToStandardOutput(const std::string& path) {
    const HANDLE in = CreateFileW(systemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (in == INVALID_HANDLE_VALUE) {
        raiseWindowsError(GetLastError(), path);
    }
    try {
        copyAll(in, GetStdHandle(STD_OUTPUT_HANDLE), path, standardStream);
    } catch (...) {
        CloseHandle(in);
        throw;
    }
    CloseHandle(in);
}
