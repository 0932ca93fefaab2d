#pragma once

#include <cstdint>
#include <string>

struct stat;

// What tells one version of a file from another: which file it is (device
// and inode) and what was last done to it (size, modification and change
// times). Replacing a file by renaming changes the inode; writing it in place
// changes its times.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;

    bool operator==(const FileIdentity&) const = default;
};

FileIdentity identityOf(const struct stat& info) noexcept;

// Whether `path` still names the file with that identity, unchanged. A path
// that cannot be examined any more does not.
bool stillNames(const char* path, const FileIdentity& identity) noexcept;

// Whether two paths name one regular file: the same words, or the same file
// on disk under two names.
bool sameFile(const std::string& a, const std::string& b) noexcept;

// A file as the file system knows it, whether it exists yet or not: the
// device and file number of an existing file; for one that does not exist,
// those of its folder and its name in it; for one without even a folder, the
// path's words alone.
struct FileKey {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    std::string name;  // empty for an existing file

    bool operator==(const FileKey&) const = default;
};
FileKey fileKeyOf(const std::string& path);
