#include "preview/picture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "platform/file_exception.h"
#include "platform/replacement.h"

namespace preview {

PictureFile::PictureFile(const std::string& path) : path_(path), targetPath_(followLinks(path)) {
    struct stat info {};
    const bool exists = ::stat(targetPath_.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) {
        fail(errno);
    }
    if (exists && S_ISDIR(info.st_mode)) {
        fail(EISDIR);
    }
    if (exists && !S_ISREG(info.st_mode)) {
        // Without O_NONBLOCK, opening a FIFO would wait for a reader for ever;
        // once it is open, writing may wait as it does for any stream.
        fd_ = ::open(targetPath_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0 || ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK) != 0) {
            fail(errno);
        }
        return;
    }
    fd_ = createTemporaryBeside(targetPath_, path_, temporaryPath_);
    // A picture that is replaced keeps its permissions, as a design does.
    if (exists && ::fchmod(fd_, info.st_mode & 07777) != 0) {
        fail(errno);
    }
}

PictureFile::~PictureFile() {
    abandon();
}

void PictureFile::write(const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd_, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(errno);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void PictureFile::commit() {
    if (!temporaryPath_.empty()) {
        if (const int error = putInPlace(fd_, temporaryPath_, targetPath_); error != 0) {
            fail(error);
        }
        return;
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        fail(errno);
    }
}

void PictureFile::fail(int error) {
    abandon();
    throw CFileException(causeFromErrno(error, path_), error, path_);
}

void PictureFile::abandon() noexcept {
    dropTemporary(fd_, temporaryPath_);
}

}  // namespace preview
