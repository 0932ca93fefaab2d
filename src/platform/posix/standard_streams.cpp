#include "platform/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <memory>

#include "platform/file_exception.h"

namespace {

constexpr std::size_t chunkSize = std::size_t{1} << 18;

[[noreturn]] void fail(int error, const std::string& path) {
    throw CFileException(causeFromErrno(error, path), error, path);
}

// Everything from one descriptor into another; `from` and `to` name them in
// a failure.
void copyAll(int in, int out, const std::string& from, const std::string& to) {
    const auto buffer = std::make_unique_for_overwrite<char[]>(chunkSize);
    for (;;) {
        const ssize_t got = ::read(in, buffer.get(), chunkSize);
        if (got == 0) {
            return;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(errno, from);
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put =
                ::write(out, buffer.get() + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) {
                    continue;
                }
                fail(errno, to);
            }
            done += put;
        }
    }
}

}  // namespace

void spoolStandardInput(const std::string& path) {
    const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        fail(errno, path);
    }
    try {
        copyAll(STDIN_FILENO, out, standardStream, path);
    } catch (...) {
        ::close(out);
        throw;
    }
    if (::close(out) != 0) {
        fail(errno, path);
    }
}

void copyToStandardOutput(const std::string& path) {
    const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        fail(errno, path);
    }
    try {
        copyAll(in, STDOUT_FILENO, path, standardStream);
    } catch (...) {
        ::close(in);
        throw;
    }
    ::close(in);
}
