#pragma once

#include <windows.h>

#include <string>

#include "platform/file_identity.h"

// The Windows side of the files: system handles owned by descriptors of the
// C runtime, so that UniqueFd closes them as on any system. Reading and
// writing go to the handles themselves, untranslated.
HANDLE handleOf(int descriptor) noexcept;
// Takes ownership of `handle`: the descriptor closes it. `flags` are the C
// runtime's (_O_RDONLY, _O_WRONLY...). A handle the C runtime cannot take is
// closed, and the failure thrown as a CFileException without a path.
int descriptorOf(HANDLE handle, int flags);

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
// it to disk, takes off its mark for deletion and renames it over `target`
// through its own handle. The old file, if any, must be closed by then.
// Returns 0, or the system error of the step that failed; the temporary file
// is then marked for deletion again and goes when `temporary` is closed.
unsigned long putInPlace(HANDLE temporary, const std::wstring& target) noexcept;
