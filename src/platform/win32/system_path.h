#pragma once

#include <string>

// A path as the wide system calls take it: UTF-8 made wide, made absolute
// and normalised by the system ("/" and "\" alike, "." and ".." resolved),
// and given the "\\?\" prefix when it is long, so that paths of more than
// 260 characters work too. A path that already has a "\\?\" prefix is taken
// as it is.
std::wstring systemPath(const std::string& path);

// Whether a path, as systemPath gives it, names a device rather than a file
// on a disk: NUL, CON, COM1, LPT1, "\\.\pipe\..." and the like. The system
// turns reserved device names into "\\.\NAME" when it makes a path absolute.
bool namesDevice(const std::wstring& path) noexcept;
