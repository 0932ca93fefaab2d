#pragma once

#include <string>
#include <string_view>

// Text is UTF-8 inside the program and UTF-16 at the Windows system calls.
// Ill-formed input turns into U+FFFD rather than failing: a name the system
// gave us is always passed back unchanged, since it is well formed.
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);
