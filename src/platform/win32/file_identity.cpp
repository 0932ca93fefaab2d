/*
 * Answers whether paths name the same file, and gives each path a key to compare by. It works by
 * opening handles that only read attributes and comparing the volume serial number and file index
 * that identityOfHandle reads. When the file itself cannot be opened, fileKeyOf uses the identity
 * of its folder plus the upper-cased name instead. When the folder cannot be opened either, the
 * path string itself is the key.
 */
#include "platform/file_identity.h"

#include "platform/paths.h"
#include "platform/win32/native_file.h"
#include "platform/win32/system_path.h"
#include "platform/win32/wide_text.h"

namespace {

// Opened for its attributes only, which no holder's sharing refuses.
HANDLE openForLooking(const std::string& path) noexcept {
    // systemPath can throw. A path it cannot convert is treated like one that cannot be opened,
    // which keeps the function noexcept.
    try {
        return CreateFileW(systemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    } catch (...) {
        return INVALID_HANDLE_VALUE;
    }
}

// The identity of the file at `path`, if it can be looked at.
bool identityAt(const std::string& path, FileIdentity& identity) noexcept {
    const HANDLE file = openForLooking(path);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    identity = identityOfHandle(file);
    CloseHandle(file);
    return true;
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
    // Equal strings count as the same file without either being opened, even when neither exists.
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
        // Only disk files compare, since a console or pipe has no file index to match. Size and
        // times are left out, so a file that has changed since still matches itself.
        same = GetFileType(first) == FILE_TYPE_DISK && one.device == other.device &&
               one.inode == other.inode;
        CloseHandle(second);
    }
    CloseHandle(first);
    return same;
}

FileKey fileKeyOf(const std::string& path) {
    FileIdentity identity;
    if (identityAt(path, identity)) {
        // An empty name means the file itself was found, not its folder.
        return {identity.device, identity.inode, {}};
    }
    // For a file that cannot be opened, such as an output not made yet, the folder's identity
    // stands in. Two spellings of one folder therefore give one key; a path with no folder part
    // uses ".".
    const std::size_t nameStart = fileNameStart(path);
    const std::string folder = nameStart == 0 ? "." : path.substr(0, nameStart);
    if (identityAt(folder, identity)) {
        // Windows names are compared without regard to case.
        std::wstring name = widen(path.substr(nameStart));
        CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
        return {identity.device, identity.inode, narrow(name)};
    }
    // The device and inode are zero and the path string as given is the key.
    return {0, 0, path};
}
