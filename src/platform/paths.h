#pragma once

#include <cstddef>
#include <string_view>

// Where the file name begins in `path`: after the last folder separator, or
// after a drive where the system has drives; 0 when there is neither. "/"
// separates folders everywhere; on Windows "\" does too, and "C:" is a drive
// ("C:blob.pcb" names blob.pcb in drive C's current folder).
std::size_t fileNameStart(std::string_view path) noexcept;
