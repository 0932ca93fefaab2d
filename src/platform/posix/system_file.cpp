#include "platform/system_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "platform/file_exception.h"
#include "platform/stdio_file.h"

namespace {

[[noreturn]] void raise(CFileException::Cause cause, int error, const std::string& path) {
    throw CFileException(cause, error, path);
}

[[noreturn]] void raiseErrno(int error, const std::string& path) {
    raise(causeFromErrno(error, path), error, path);
}

}  // namespace

const int badDescriptorError = EBADF;

void CStdioFile::openForReading(const std::string& path, Sharing sharing) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer for ever.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd) {
        raiseErrno(errno, path);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        raiseErrno(errno, path);
    }
    if (S_ISDIR(info.st_mode)) {
        raiseErrno(EISDIR, path);
    }
    if (!S_ISREG(info.st_mode)) {
        // A pipe or a device cannot be read again from its start.
        raise(CFileException::invalidFile, 0, path);
    }
    // A shared lock still conflicts with every exclusive one: with the dialog
    // holding the design, and with an output opened on the same file.
    if (::flock(fd.get(), (sharing == Sharing::readers ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        raiseErrno(errno, path);
    }
    fd_ = std::move(fd);
    identity_ = identityOf(info);
}

std::size_t readSome(int fd, char* buffer, std::size_t size, const std::string& path) {
    ssize_t got;
    do {
        got = ::read(fd, buffer, size);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        raiseErrno(errno, path);
    }
    return static_cast<std::size_t>(got);
}

void seekToStart(int fd, const std::string& path) {
    if (::lseek(fd, 0, SEEK_SET) < 0) {
        raiseErrno(errno, path);
    }
}

void closeChecked(int fd, const std::string& path) {
    if (::close(fd) != 0) {
        raiseErrno(errno, path);
    }
}
