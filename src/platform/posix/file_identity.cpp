/*
 * Tells files apart by what stat reports rather than by their paths; stillNames is true only when
 * the path can still be stat'ed and its identity compares equal to one taken earlier.
 */
#include "platform/file_identity.h"

#include <sys/stat.h>

#include "platform/paths.h"

FileIdentity identityOf(const struct stat& info) noexcept {
    FileIdentity identity;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    identity.size = info.st_size;
    identity.modifiedSeconds = info.st_mtim.tv_sec;
    identity.modifiedNanoseconds = info.st_mtim.tv_nsec;
    identity.changedSeconds = info.st_ctim.tv_sec;
    identity.changedNanoseconds = info.st_ctim.tv_nsec;
    return identity;
}

bool stillNames(const char* path, const FileIdentity& identity) noexcept {
    struct stat info {};
    return ::stat(path, &info) == 0 && identityOf(info) == identity;
}

bool sameFile(const std::string& a, const std::string& b) noexcept {
    struct stat first {};
    struct stat second {};
    // Equal strings match even for missing files; otherwise both must stat, the first must be a
    // regular file, and device and inode must agree.
    return a == b || (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
                      S_ISREG(first.st_mode) && first.st_dev == second.st_dev &&
                      first.st_ino == second.st_ino);
}

FileKey fileKeyOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        return {info.st_dev, info.st_ino, {}};
    }
    // A missing file is keyed by its folder's device and inode plus its name: "docs/new.pcb" stats
    // "docs", "/new.pcb" stats "/"; with no folder either, the key is the whole path and zeros.
    const std::size_t nameStart = fileNameStart(path);
    const std::string folder = nameStart == 0   ? "."
                               : nameStart == 1 ? "/"
                                                : path.substr(0, nameStart - 1);
    if (::stat(folder.c_str(), &info) == 0) {
        return {info.st_dev, info.st_ino, path.substr(nameStart)};
    }
    return {0, 0, path};
}
