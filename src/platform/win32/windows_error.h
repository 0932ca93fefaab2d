#pragma once

#include "platform/file_exception.h"

// The cause of a Windows system error number (GetLastError), by the table of
// the file messages; every number not in it gives genericException.
CFileException::Cause causeFromWindowsError(unsigned long error) noexcept;

// Throws CFileException for the system error `error` against `path`.
[[noreturn]] void raiseWindowsError(unsigned long error, const std::string& path);
