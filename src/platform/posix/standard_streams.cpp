/*
 * Maps arguments that name standard input or an entry of a descriptor folder to descriptor
 * numbers, decides whether an output path may get a temporary file beside it, and tells whether a
 * path or descriptor is the same regular file as standard output. spoolInput copies a descriptor
 * into a newly created file and copyToStandardOutput copies a file to standard output; both go
 * through copyAll. Failures throw CFileException, with the cause taken from errno by
 * causeFromErrno. writeToStandardStream never throws; standardStreamError builds the exception
 * from whatever errno holds, so clearing it first keeps a leftover errno from counting.
 */
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/file_exception.h"
#include "platform/unique_fd.h"

namespace {

// 1 << 18 is 262144 bytes, 256 KiB per read.
constexpr std::size_t chunkSize = std::size_t{1} << 18;

[[noreturn]] void fail(int error, const std::string& path) {
    throw CFileException(causeFromErrno(error, path), error, path);
}

// Everything from one descriptor into another; `from` and `to` name them in
// a failure.
void copyAll(int in, int out, const std::string& from, const std::string& to) {
    // Left uninitialised, since every byte written out was first filled by read.
    const auto buffer = std::make_unique_for_overwrite<char[]>(chunkSize);
    for (;;) {
        const ssize_t got = ::read(in, buffer.get(), chunkSize);
        // A read of zero bytes is the end of the input.
        if (got == 0) {
            return;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(errno, from);
        }
        // Short writes are resumed: if got is 1000 and put is 600, the next write sends the
        // remaining 400 from buffer + 600.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put =
                ::write(out, buffer.get() + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                // An interrupted write retries the same slice, since done has not moved.
                if (errno == EINTR) {
                    continue;
                }
                fail(errno, to);
            }
            done += put;
        }
    }
}

// The descriptor number behind one of the folders of descriptors, if the
// path is "PREFIX" followed by digits alone.
std::optional<int> descriptorAfter(std::string_view path, std::string_view prefix) {
    // The prefix alone, as in "/dev/fd/", has no number and gives nothing.
    if (!path.starts_with(prefix) || path.size() == prefix.size()) {
        return std::nullopt;
    }
    path.remove_prefix(prefix.size());
    int fd = -1;
    // The digits must fill the rest: "12x" stops before 'x' and is refused, and a value too large
    // for int fails with result_out_of_range.
    const auto [end, error] = std::from_chars(path.data(), path.data() + path.size(), fd);
    if (error != std::errc() || end != path.data() + path.size() || fd < 0) {
        return std::nullopt;
    }
    return fd;
}

// Same device and inode means the same file; a pipe or terminal on standard output never matches,
// since it is not regular.
bool standardOutputMatches(const struct stat& other) {
    struct stat out {};
    return ::fstat(STDOUT_FILENO, &out) == 0 && S_ISREG(out.st_mode) &&
           out.st_dev == other.st_dev && out.st_ino == other.st_ino;
}

}  // namespace

std::optional<int> inputStream(const std::string& argument) {
    // Checked in order: the standard names, then "/dev/fd/N", then "/proc/self/fd/N"; anything
    // else gives nullopt.
    if (argument == standardStream || argument == "/dev/stdin") {
        return STDIN_FILENO;
    }
    if (const auto fd = descriptorAfter(argument, "/dev/fd/")) {
        return fd;
    }
    return descriptorAfter(argument, "/proc/self/fd/");
}

bool mayHoldOutputBeside(const std::string& outputPath) {
    std::error_code unknown;
    std::filesystem::path path = std::filesystem::absolute(outputPath, unknown);
    if (unknown) {
        return true;  // opening it will tell
    }
    // lexically_normal folds "..", so "/tmp/../proc/x" is checked as "/proc/x".
    const std::string where = path.lexically_normal().string();
    // A slash must follow the folder, so "/procedure/x" and "/proc" itself do not count.
    const auto under = [&](std::string_view folder) {
        return where.starts_with(folder) && where.size() > folder.size() &&
               where[folder.size()] == '/';
    };
    // "/dev/null" gives false, "/dev/shm/a" gives true.
    return !(under("/proc") || (under("/dev") && !under("/dev/shm")));
}

bool standardOutputIs(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && standardOutputMatches(info);
}

bool standardOutputIs(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to standard output's file matches.
    return ::stat(path.c_str(), &info) == 0 && standardOutputMatches(info);
}

void spoolInput(int fd, const std::string& name, const std::string& path) {
    // O_EXCL fails with EEXIST on an existing name, which causeFromErrno reports as accessDenied;
    // the mode is 0600 less the umask.
    UniqueFd out(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!out) {
        fail(errno, path);
    }
    copyAll(fd, out.get(), name, path);
    // The close is checked here, since a failed close can report data that was not written.
    if (::close(out.release()) != 0) {
        fail(errno, path);
    }
}

void copyToStandardOutput(const std::string& path) {
    const UniqueFd in(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in) {
        fail(errno, path);
    }
    copyAll(in.get(), STDOUT_FILENO, path, standardStream);
}

void clearStandardStreamError() noexcept {
    // With errno at zero, standardStreamError gives cause none.
    errno = 0;
}

CFileException standardStreamError() {
    const int error = errno;
    return {causeFromErrno(error, standardStream), error, standardStream};
}

void writeToStandardStream(int fd, std::string_view text) noexcept {
    while (!text.empty()) {
        // At most 1 GiB at a time, which every system's write() takes.
        const std::size_t chunk =
            text.size() < (std::size_t{1} << 30) ? text.size() : std::size_t{1} << 30;
        const ssize_t put = ::write(fd, text.data(), chunk);
        // An interrupted write is retried; any other failure, or a write of zero bytes, ends the
        // loop and leaves errno for standardStreamError.
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(put));
    }
}
