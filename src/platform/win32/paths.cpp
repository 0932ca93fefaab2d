#include "platform/paths.h"

#include <windows.h>

#include "platform/system_error.h"
#include "platform/win32/system_path.h"

std::size_t fileNameStart(std::string_view path) noexcept {
    // A multi-byte UTF-8 character never holds a byte below 0x80, so these
    // are always the characters themselves.
    const auto separator = path.find_last_of("\\/");
    if (separator != std::string_view::npos) {
        return separator + 1;
    }
    const bool drive = path.size() >= 2 && path[1] == ':' &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    return drive ? 2 : 0;
}

bool isFolder(const std::string& path, std::string& problem) {
    const DWORD attributes = GetFileAttributesW(systemPath(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            return true;
        }
        problem = "is not a folder";
        return false;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
        problem = "does not exist";
    } else {
        problem = "cannot be used (" + systemErrorText(static_cast<int>(error)) + ")";
    }
    return false;
}
