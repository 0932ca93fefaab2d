#include "platform/file_identity.h"

#include "platform/win32/native_file.h"
#include "platform/win32/system_path.h"

namespace {

// Opened for its attributes only, which no holder's sharing refuses.
HANDLE openForLooking(const std::string& path) noexcept {
    try {
        return CreateFileW(systemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    } catch (...) {
        return INVALID_HANDLE_VALUE;
    }
}

}  // namespace

bool stillNames(const char* path, const FileIdentity& identity) noexcept {
    const HANDLE file = openForLooking(path);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool same = identityOfHandle(file) == identity;
    CloseHandle(file);
    return same;
}

bool sameFile(const std::string& a, const std::string& b) noexcept {
    if (a == b) {
        return true;
    }
    const HANDLE first = openForLooking(a);
    if (first == INVALID_HANDLE_VALUE) {
        return false;
    }
    const HANDLE second = openForLooking(b);
    bool same = false;
    if (second != INVALID_HANDLE_VALUE) {
        const FileIdentity one = identityOfHandle(first);
        const FileIdentity other = identityOfHandle(second);
        same = GetFileType(first) == FILE_TYPE_DISK && one.device == other.device &&
               one.inode == other.inode;
        CloseHandle(second);
    }
    CloseHandle(first);
    return same;
}
