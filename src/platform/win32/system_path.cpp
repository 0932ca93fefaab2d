#include "platform/win32/system_path.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace {

// Beyond this a folder cannot be created without the prefix (MAX_PATH less
// room for an 8.3 name), so the prefix is used from there on.
constexpr std::size_t longPath = 248;

bool startsWith(const std::wstring& text, const wchar_t* prefix) noexcept {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

std::wstring systemPath(const std::string& path) {
    std::wstring wide = widen(path);
    if (startsWith(wide, L"\\\\?\\")) {
        return wide;
    }
    DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) {
        return wide;  // the system's own call reports what is wrong with it
    }
    std::wstring full(size, L'\0');
    size = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    full.resize(size);
    if (full.size() < longPath || startsWith(full, L"\\\\.\\")) {
        return full;
    }
    if (startsWith(full, L"\\\\")) {
        return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share\...
    }
    return L"\\\\?\\" + full;
}

bool namesDevice(const std::wstring& path) noexcept {
    return startsWith(path, L"\\\\.\\") || startsWith(path, L"\\\\?\\pipe\\") ||
           startsWith(path, L"\\\\?\\GLOBALROOT\\");
}
