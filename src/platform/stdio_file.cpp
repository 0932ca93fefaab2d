#include "platform/stdio_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>

#include "platform/file_exception.h"
#include "platform/replacement.h"

namespace {

constexpr char ctrlZ = '\x1a';

[[noreturn]] void raise(CFileException::Cause cause, int error, const std::string& path) {
    throw CFileException(cause, error, path);
}

[[noreturn]] void raiseOpen(int fd, int error, const std::string& path) {
    if (fd >= 0) {
        ::close(fd);
    }
    raise(causeFromErrno(error, path), error, path);
}

}  // namespace

CStdioFile::CStdioFile() = default;

CStdioFile::~CStdioFile() {
    abandon();
}

void CStdioFile::open(const std::string& path, Mode mode) {
    abandon();
    if (mode == Mode::read) {
        openForReading(path);
    } else {
        openForWriting(path, mode);
    }
    mode_ = mode;
    path_ = path;
    if (!buffer_ || bufferBlockSize_ != blockSize_) {
        // Room for what a refill keeps, a CR carried over from the last block,
        // and the slack that readers of the window and the LF expansion may
        // touch. Not zero-filled: a small design touches only its first pages.
        buffer_ = std::make_unique_for_overwrite<char[]>(blockSize_ + windowKeep + 1 + windowSlack);
        bufferBlockSize_ = blockSize_;
    }
    resetBuffers();
}

void CStdioFile::openForReading(const std::string& path) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        raiseOpen(-1, errno, path);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        raiseOpen(fd, errno, path);
    }
    if (S_ISDIR(info.st_mode)) {
        raiseOpen(fd, EISDIR, path);
    }
    if (!S_ISREG(info.st_mode)) {
        // A pipe or a device cannot be read again from its start.
        ::close(fd);
        raise(CFileException::invalidFile, 0, path);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        raiseOpen(fd, errno, path);
    }
    fd_ = fd;
    identity_ = identityOf(info);
}

void CStdioFile::openForWriting(const std::string& path, Mode mode) {
    const std::string target = followLinks(path);
    int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY;
    if (mode == Mode::write) {
        // Only regular files are written here: look before opening, since
        // opening a FIFO for writing waits for a reader.
        struct stat info {};
        if (::stat(target.c_str(), &info) != 0) {
            if (errno != ENOENT) {
                raiseOpen(-1, errno, path);
            }
        } else if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
            raise(CFileException::invalidFile, 0, path);
        }
        flags |= O_NONBLOCK;
    }
    // The existing file is opened, not created or emptied: its permissions
    // and its lock are checked as for any writer, and a file that someone else
    // holds (the input, under another name) is refused here and never touched.
    const int held = ::open(target.c_str(), flags);
    if (held < 0 && errno != ENOENT) {
        raiseOpen(-1, errno, path);
    }
    mode_t permissions = 0;
    if (held >= 0) {
        struct stat info {};
        if (::fstat(held, &info) != 0) {
            raiseOpen(held, errno, path);
        }
        if (!S_ISREG(info.st_mode)) {
            if (mode == Mode::write) {
                ::close(held);
                raise(CFileException::invalidFile, 0, path);
            }
            fd_ = held;  // a stream: written as it goes
            return;
        }
        if (::flock(held, LOCK_EX | LOCK_NB) != 0) {
            raiseOpen(held, errno, path);
        }
        permissions = info.st_mode & 07777;
    }
    std::string temporary;
    int fd = -1;
    try {
        fd = createTemporaryBeside(target, path, temporary);
    } catch (const CFileException&) {
        if (held >= 0) {
            ::close(held);
        }
        throw;
    }
    if (held >= 0 && ::fchmod(fd, permissions) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        raiseOpen(held, error, path);
    }
    fd_ = fd;
    replaceFd_ = held;
    targetPath_ = target;
    temporaryPath_ = temporary;
}

void CStdioFile::resetBuffers() {
    pos_ = end_ = buffer_.get();
    pendingCr_ = false;
    inputEnded_ = false;
    endedAtCtrlZ_ = false;
    outPos_ = outEnd_ = nullptr;
    if (fd_ >= 0 && mode_ != Mode::read) {
        outPos_ = buffer_.get();
        outEnd_ = outPos_ + blockSize_;
    }
}

void CStdioFile::readBlock() {
    if (fd_ < 0 || mode_ != Mode::read) {
        raise(CFileException::invalidFile, EBADF, path_);
    }
    // What the window still holds moves to the front; the block follows it.
    char* const base = buffer_.get();
    const auto kept = static_cast<std::size_t>(end_ - pos_);
    std::memmove(base, pos_, kept);
    pos_ = base;
    end_ = base + kept;
    while (!inputEnded_) {
        char* const start = end_;
        std::size_t carried = 0;
        if (pendingCr_) {
            start[0] = '\r';
            carried = 1;
            pendingCr_ = false;
        }
        ssize_t got;
        do {
            got = ::read(fd_, start + carried, blockSize_);
        } while (got < 0 && errno == EINTR);
        if (got < 0) {
            const int error = errno;
            raise(causeFromErrno(error, path_), error, path_);
        }
        char* e = start + carried + got;
        if (got == 0) {
            inputEnded_ = true;
        } else if (void* z = std::memchr(start + carried, ctrlZ, static_cast<std::size_t>(got))) {
            e = static_cast<char*>(z);
            inputEnded_ = true;
            endedAtCtrlZ_ = true;
        }

        // CR LF becomes LF in place. A CR that ends the block is held back
        // until the next block shows whether an LF follows it.
        e = start + collapseLineEnds(start, static_cast<std::size_t>(e - start));
        if (e > start && e[-1] == '\r' && !inputEnded_) {
            pendingCr_ = true;
            --e;
        }
        end_ = e;
        // Whatever readers load past the window is the same on every run.
        std::memset(end_, 0, windowSlack);
        if (end_ > start) {
            return;
        }
    }
}

std::size_t CStdioFile::readPieceSlow(char* buffer, std::size_t want) {
    std::size_t got = 0;
    while (got < want) {
        if (pos_ == end_) {
            readBlock();
            if (pos_ == end_) {
                break;
            }
        }
        const std::size_t avail = std::min(static_cast<std::size_t>(end_ - pos_), want - got);
        const void* lf = std::memchr(pos_, '\n', avail);
        const std::size_t take =
            lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - pos_) + 1 : avail;
        std::memcpy(buffer + got, pos_, take);
        pos_ += take;
        got += take;
        if (lf) {
            break;
        }
    }
    buffer[got] = '\0';
    return got;
}

void CStdioFile::writeTextSlow(std::string_view text) {
    while (!text.empty()) {
        if (outEnd_ - outPos_ < 2) {
            flush();
        }
        const std::size_t chunk =
            std::min(text.size(), static_cast<std::size_t>(outEnd_ - outPos_) / 2);
        outPos_ = expandLineFeeds(outPos_, text.data(), chunk);
        text.remove_prefix(chunk);
    }
}

void CStdioFile::flush() {
    if (fd_ < 0 || mode_ == Mode::read) {
        raise(CFileException::invalidFile, EBADF, path_);
    }
    const char* p = buffer_.get();
    const char* const e = outPos_;
    outPos_ = buffer_.get();  // what fails to go out now is lost, not retried
    while (p < e) {
        const ssize_t put = ::write(fd_, p, static_cast<std::size_t>(e - p));
        if (put < 0) {
            const int error = errno;
            if (error == EINTR) {
                continue;
            }
            raise(causeFromErrno(error, path_), error, path_);
        }
        p += put;
    }
}

void CStdioFile::rewind() {
    if (fd_ < 0) {
        raise(CFileException::invalidFile, EBADF, path_);
    }
    if (mode_ != Mode::read) {
        flush();
    }
    if (::lseek(fd_, 0, SEEK_SET) < 0) {
        const int error = errno;
        raise(causeFromErrno(error, path_), error, path_);
    }
    resetBuffers();
}

void CStdioFile::close() {
    if (fd_ < 0) {
        return;
    }
    try {
        if (mode_ != Mode::read) {
            flush();
        }
        if (!temporaryPath_.empty()) {
            finishReplacement();
        }
        const int fd = fd_;
        fd_ = -1;
        if (fd >= 0 && ::close(fd) != 0) {
            const int error = errno;
            raise(causeFromErrno(error, path_), error, path_);
        }
    } catch (const CFileException&) {
        abandon();
        throw;
    }
    resetBuffers();
}

// The temporary file holds the whole new version: make it durable, then put
// it in place in one step, so the path names either the old file or the new.
void CStdioFile::finishReplacement() {
    if (const int error = putInPlace(fd_, temporaryPath_, targetPath_); error != 0) {
        raise(causeFromErrno(error, path_), error, path_);
    }
    // The old file was only held for its lock; nothing was written through it.
    if (replaceFd_ >= 0) {
        ::close(replaceFd_);
        replaceFd_ = -1;
    }
}

void CStdioFile::abandon() noexcept {
    dropTemporary(fd_, temporaryPath_);
    if (replaceFd_ >= 0) {
        ::close(replaceFd_);
        replaceFd_ = -1;
    }
    targetPath_.clear();
    if (buffer_) {
        resetBuffers();
    }
}
