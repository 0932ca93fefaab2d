/*
 * Writes a file's new version under a temporary name and renames it over the old one. followLinks
 * finds the path the rename must replace, so that links keep pointing at the file.
 * createTemporaryBeside opens a fresh file in that folder, putInPlace syncs, closes and renames
 * it, and dropTemporary removes one that is not to be used.
 */
#include "platform/posix/replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <random>

#include "platform/file_exception.h"

namespace {

// As many links as the system itself follows before it gives up with ELOOP.
constexpr int maxLinks = 40;
// Room in a file name for ".cuprena-XXXXXX.tmp".
constexpr std::size_t suffixLength = 19;

// Keeps the trailing slash so a name can be appended; a bare name gives "", and so the current
// folder.
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return {};
    }
    return path.substr(0, slash + 1);
}

std::string randomTag() {
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 generator{std::random_device{}()};
    // sizeof counts the closing NUL, so indices run to size - 2, one for each of the 62 letters.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    std::string tag(6, ' ');
    for (char& c : tag) {
        c = letters[pick(generator)];
    }
    return tag;
}

}  // namespace

std::string followLinks(const std::string& path) {
    std::string current = path;
    // A chain of 40 links is followed to its end; a 41st link throws ELOOP.
    for (int followed = 0; followed <= maxLinks; ++followed) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0) {
            const int error = errno;
            if (error == ENOENT) {
                return current;  // a new file, or the one a dangling link names
            }
            throw CFileException(causeFromErrno(error, current), error, path);
        }
        if (!S_ISLNK(info.st_mode)) {
            return current;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length < 0) {
            const int error = errno;
            throw CFileException(causeFromErrno(error, path), error, path);
        }
        target.resize(static_cast<std::size_t>(length));
        // A relative target counts from the link's folder: "/a/l" naming "b" gives "/a/b".
        current = target.starts_with('/') ? target : folderOf(current) + target;
    }
    throw CFileException(CFileException::badPath, ELOOP, path);
}

int putInPlace(UniqueFd& fd, std::string& temporaryPath, const std::string& target) noexcept {
    // The file is synced before the rename, so its data is on disk before the target's name points
    // at it.
    if (::fsync(fd.get()) != 0) {
        return errno;
    }
    // release() takes the descriptor out of fd before close, so fd is empty whether close fails or
    // not.
    if (::close(fd.release()) != 0) {
        return errno;
    }
    if (::rename(temporaryPath.c_str(), target.c_str()) != 0) {
        return errno;
    }
    // The temporary name is gone now, so dropTemporary must not unlink what it named.
    temporaryPath.clear();
    // The rename itself reaches the disk with the folder; the new file is in
    // place already, so this is a courtesy whose failure changes nothing.
    const std::string folder = folderOf(target);
    const UniqueFd folderFd(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd) {
        ::fsync(folderFd.get());
    }
    return 0;
}

void dropTemporary(UniqueFd& fd, std::string& temporaryPath) noexcept {
    fd.reset();
    if (!temporaryPath.empty()) {
        ::unlink(temporaryPath.c_str());
        temporaryPath.clear();
    }
}

int createTemporaryBeside(const std::string& target, const std::string& reportedPath,
                          std::string& temporaryPath) {
    const std::string folder = folderOf(target);
    std::string name = target.substr(folder.size());
    // With NAME_MAX 255, a longer name is cut to 236 characters so that name and suffix fit.
    if (name.size() + suffixLength > NAME_MAX) {
        name.resize(NAME_MAX - suffixLength);
    }
    // O_EXCL fails on any existing name rather than opening it; EEXIST retries with a new tag, 101
    // tries in all.
    for (int attempt = 0;; ++attempt) {
        temporaryPath = folder + name + ".cuprena-" + randomTag() + ".tmp";
        const int fd =
            ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0) {
            return fd;
        }
        const int error = errno;
        if (error != EEXIST || attempt == 100) {
            // Cleared so that dropTemporary does not unlink a file this call did not create.
            temporaryPath.clear();
            throw CFileException(causeFromErrno(error, target), error, reportedPath);
        }
    }
}
