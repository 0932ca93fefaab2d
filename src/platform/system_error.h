#pragma once

#include <string>

// The system's own words for one of its error numbers (errno on POSIX,
// GetLastError on Windows), without a closing full stop.
std::string systemErrorText(int osError);
