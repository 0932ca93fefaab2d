#include "platform/standard_streams.h"

#include <io.h>
#include <stdlib.h>
#include <windows.h>

#include <algorithm>
#include <memory>

#include "platform/file_identity.h"
#include "platform/temporary_registry.h"
#include "platform/win32/native_file.h"
#include "platform/win32/system_path.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/windows_error.h"

namespace {

constexpr DWORD chunkSize = DWORD{1} << 18;

// All of `size` bytes into `out`; `to` names it in a failure.
void writeAll(HANDLE out, const char* bytes, DWORD size, const std::string& to) {
    for (DWORD done = 0; done < size;) {
        DWORD put = 0;
        if (!WriteFile(out, bytes + done, size - done, &put, nullptr)) {
            raiseWindowsError(GetLastError(), to);
        }
        done += put;
    }
}

// Everything `in` holds, handed to `take` a piece at a time; `from` names it
// in a failure. The handles are the system's own, under the C runtime:
// nothing is translated on the way.
template <typename Take>
void readAll(HANDLE in, const std::string& from, Take take) {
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
        take(buffer.get(), got);
    }
}

// Whether standard output is a file on a disk that `file` is too.
bool standardOutputMatches(HANDLE file) {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == INVALID_HANDLE_VALUE || out == nullptr || GetFileType(out) != FILE_TYPE_DISK ||
        GetFileType(file) != FILE_TYPE_DISK) {
        return false;
    }
    const FileIdentity a = identityOfHandle(out);
    const FileIdentity b = identityOfHandle(file);
    return a.device == b.device && a.inode == b.inode;
}

// UTF-16 units given to one WriteConsoleW: older consoles refuse a buffer
// much beyond 64 KiB.
constexpr std::size_t consolePiece = 8192;

// A console takes text as UTF-16, so that no code page stands between the
// program's UTF-8 and what the user reads; the console's own setting, which
// outlives the program, is never changed.
void writeToConsole(HANDLE console, std::string_view text) {
    const std::wstring wide = widen(text);
    std::size_t done = 0;
    while (done < wide.size()) {
        std::size_t end = done + std::min(consolePiece, wide.size() - done);
        // Both halves of a surrogate pair go in the same call: a console
        // shows a half alone as a replacement character.
        if (end < wide.size() && IS_HIGH_SURROGATE(wide[end - 1])) {
            --end;
        }
        DWORD put = 0;
        if (!WriteConsoleW(console, wide.data() + done, static_cast<DWORD>(end - done), &put,
                           nullptr) ||
            put == 0) {
            return;
        }
        done += put;
    }
}

}  // namespace

std::optional<int> inputStream(const std::string& argument) {
    if (argument == standardStream) {
        return 0;
    }
    return std::nullopt;
}

bool mayHoldOutputBeside(const std::string& outputPath) {
    return !namesDevice(systemPath(outputPath));
}

bool standardOutputIs(int fd) {
    return standardOutputMatches(handleOf(fd));
}

bool standardOutputIs(const std::string& path) {
    const HANDLE file = CreateFileW(systemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool same = standardOutputMatches(file);
    CloseHandle(file);
    return same;
}

void spoolInput(int fd, const std::string& name, const std::string& path) {
    // The spool file is open only while a piece goes in, never while the
    // stream is waited for, and only under the registry's lock: Ctrl+C,
    // which may come at any time while a slow stream is read, always finds
    // it closed, and can remove it and its folder (Windows removes neither
    // while a handle is open on the file).
    const std::wstring system = systemPath(path);
    const auto append = [&](const char* bytes, DWORD size, DWORD disposition) {
        const TerminationSignalsHeld held;
        const HANDLE out = CreateFileW(system.c_str(), FILE_APPEND_DATA, 0, nullptr, disposition,
                                       FILE_ATTRIBUTE_TEMPORARY, nullptr);
        if (out == INVALID_HANDLE_VALUE) {
            raiseWindowsError(GetLastError(), path);
        }
        try {
            writeAll(out, bytes, size, path);
        } catch (...) {
            CloseHandle(out);
            throw;
        }
        if (!CloseHandle(out)) {
            raiseWindowsError(GetLastError(), path);
        }
    };
    append(nullptr, 0, CREATE_NEW);
    readAll(handleOf(fd), name,
            [&](const char* bytes, DWORD size) { append(bytes, size, OPEN_EXISTING); });
}

void copyToStandardOutput(const std::string& path) {
    const HANDLE in = CreateFileW(systemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (in == INVALID_HANDLE_VALUE) {
        raiseWindowsError(GetLastError(), path);
    }
    try {
        const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
        readAll(in, path,
                [&](const char* bytes, DWORD size) { writeAll(out, bytes, size, standardStream); });
    } catch (...) {
        CloseHandle(in);
        throw;
    }
    CloseHandle(in);
}

void writeToStandardStream(int fd, std::string_view text) noexcept {
    const HANDLE stream = handleOf(fd);
    if (stream == INVALID_HANDLE_VALUE || stream == nullptr) {
        return;
    }
    DWORD mode = 0;
    if (GetConsoleMode(stream, &mode)) {
        try {
            writeToConsole(stream, text);
        } catch (...) {
            // No memory for the UTF-16 copy: the message is lost, as on a
            // full disk.
        }
        return;
    }
    while (!text.empty()) {
        const DWORD chunk =
            text.size() < (std::size_t{1} << 30) ? static_cast<DWORD>(text.size()) : DWORD{1} << 30;
        DWORD put = 0;
        if (!WriteFile(stream, text.data(), chunk, &put, nullptr) || put == 0) {
            return;
        }
        text.remove_prefix(put);
    }
}

void clearStandardStreamError() noexcept {
    _doserrno = 0;
    SetLastError(0);
}

CFileException standardStreamError() {
    const auto error = static_cast<unsigned long>(_doserrno);
    return {causeFromWindowsError(error), static_cast<int>(error), standardStream};
}
