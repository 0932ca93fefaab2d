#pragma once

#include <windows.h>

#include <string>

#include "platform/file_identity.h"

// The Windows side of the text files: system handles kept in the class's
// int descriptor fields. Windows promises that a kernel handle's value fits
// in 32 bits (HandleToLong and LongToHandle), and INVALID_HANDLE_VALUE is -1
// either way.
inline HANDLE handleOf(int descriptor) noexcept {
    return LongToHandle(descriptor);
}
inline int descriptorOf(HANDLE handle) noexcept {
    return HandleToLong(handle);
}

// The identity of an open file: its volume and file index, size, and last
// write and change times.
FileIdentity identityOfHandle(HANDLE file) noexcept;

// Creates a new, empty file beside `target` (the system path of the output),
// named after it ("_oard.pcb.cuprena-k3Xq9z.tmp"), open for writing and held
// without sharing. It is marked for deletion, so that it goes away with its
// handle, whatever ends the program, until keepTemporary takes the mark off.
// `temporaryPath` receives its path. Failures throw CFileException against
// `reportedPath`.
HANDLE createTemporaryBeside(const std::wstring& target, const std::string& reportedPath,
                             std::string& temporaryPath);

// Puts the finished temporary file in place of `target` in one step: flushes
// it to disk, renames it over `target` through its own handle, and closes
// it. The old file, if any, must be closed by then. Returns 0, or the system
// error of the step that failed; the temporary file is then still marked for
// deletion and goes when `temporary` is closed.
unsigned long putInPlace(HANDLE temporary, const std::wstring& target) noexcept;
