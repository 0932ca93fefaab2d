/*
 * Saves through a temporary file. open resolves links, opens and locks the existing target,
 * creates the temporary beside it and gives it the target's permissions; write and rewind act on
 * the temporary, and commit renames it over the target. A target that exists but is not a regular
 * file, allowed only for kinds other than Kind::regularFile, is written in place with no
 * temporary. fail cancels and then throws, so no step runs after it.
 */
#include "platform/save_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <cerrno>

#include "platform/file_exception.h"
#include "platform/posix/replacement.h"

void SaveFile::open(const std::string& path, Kind kind) {
    // A reused SaveFile first drops whatever an earlier open left unfinished.
    cancel();
    path_ = path;
    targetPath_ = followLinks(path);
    int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY;
    if (kind == Kind::regularFile) {
        // Look before opening: opening a FIFO for writing waits for a reader.
        struct stat info {};
        if (::stat(targetPath_.c_str(), &info) != 0) {
            if (errno != ENOENT) {
                fail(errno);
            }
        } else if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
            throw CFileException(CFileException::invalidFile, 0, path_);
        }
        // With O_NONBLOCK, a FIFO that appears after the stat fails with ENXIO when it has no
        // reader instead of waiting.
        flags |= O_NONBLOCK;
    }
    // The existing file is opened, not created or emptied: its permissions
    // and its lock are checked as for any writer, and a file that someone else
    // holds is refused here and never touched.
    UniqueFd existing(::open(targetPath_.c_str(), flags));
    // ENOENT means a new file, so there is nothing to lock or copy.
    if (!existing && errno != ENOENT) {
        fail(errno);
    }
    mode_t permissions = 0;
    if (existing) {
        struct stat info {};
        if (::fstat(existing.get(), &info) != 0) {
            fail(errno);
        }
        if (!S_ISREG(info.st_mode)) {
            if (kind == Kind::regularFile) {
                throw CFileException(CFileException::invalidFile, 0, path_);
            }
            fd_ = std::move(existing);
            return;
        }
        if (::flock(existing.get(), LOCK_EX | LOCK_NB) != 0) {
            fail(errno);
        }
        // All the mode bits, setuid, setgid and sticky included, pass to the temporary.
        permissions = info.st_mode & 07777;
    }
    {
        const TerminationSignalsHeld held;
        fd_.reset(createTemporaryBeside(targetPath_, path_, temporaryPath_));
        registration_ = TemporaryPath(temporaryPath_, TemporaryPath::Kind::file);
    }
    // held_ keeps the old file open, and with it the flock, until commit or cancel.
    held_ = std::move(existing);
    if (held_ && ::fchmod(fd_.get(), permissions) != 0) {
        fail(errno);
    }
}

void SaveFile::write(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t put = ::write(fd_.get(), data, size);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            throw CFileException(causeFromErrno(error, path_), error, path_);
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
}

void SaveFile::rewind() {
    if (::lseek(fd_.get(), 0, SEEK_SET) < 0) {
        const int error = errno;
        throw CFileException(causeFromErrno(error, path_), error, path_);
    }
}

void SaveFile::commit() {
    // There is nothing to do after cancel, a failed open or an earlier commit.
    if (!fd_) {
        return;
    }
    // An empty temporaryPath_ means the target itself was opened.
    if (!temporaryPath_.empty()) {
        if (const int error = putInPlace(fd_, temporaryPath_, targetPath_); error != 0) {
            // The temporary is still there, and fail's cancel removes it.
            fail(error);
        }
        registration_.forget();
        // The old file was only held for its lock; nothing was written through it.
        held_.reset();
        return;
    }
    if (::close(fd_.release()) != 0) {
        fail(errno);
    }
}

void SaveFile::fail(int error) {
    cancel();
    throw CFileException(causeFromErrno(error, path_), error, path_);
}

void SaveFile::cancel() noexcept {
    dropTemporary(fd_, temporaryPath_);
    registration_.forget();
    held_.reset();
}
