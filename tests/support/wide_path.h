#pragma once

#include <string>
#include <string_view>

// A UTF-8 path as the wide system calls take it: the test programs of the
// Windows build name files with characters of every script, which the code
// page of `std::string` paths cannot hold.
std::wstring wide(std::string_view utf8);
std::string utf8(std::wstring_view wide);
