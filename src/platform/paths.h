#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Where the file name begins in `path`: after the last folder separator, or
// after a drive where the system has drives; 0 when there is neither. "/"
// separates folders everywhere; on Windows "\" does too, and "C:" is a drive
// ("C:blob.pcb" names blob.pcb in drive C's current folder).
std::size_t fileNameStart(std::string_view path) noexcept;

// Whether `path` names a folder. If not, `problem` says why, to follow "the
// folder": "does not exist", "is not a folder", or "cannot be used (the
// system's words)".
bool isFolder(const std::string& path, std::string& problem);
