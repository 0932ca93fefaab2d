#pragma once

#include <string>
#include <string_view>

// Texts are UTF-8 inside the program and UTF-16 at the Win32 API. Invalid
// sequences become U+FFFD either way.
std::wstring toWide(std::string_view text);
std::string toUtf8(std::wstring_view text);
