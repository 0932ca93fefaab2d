#include "cli/messages.h"

#include <unistd.h>
#include <cerrno>

Messages& Messages::operator<<(std::string_view text) {
    pending_ += text;
    if (!pending_.ends_with('\n')) {
        return *this;
    }
    // A standard error that is closed or full loses the message; the run
    // goes on and its status says how it ended.
    const char* p = pending_.data();
    std::size_t left = pending_.size();
    while (left > 0) {
        // At most 1 GiB at a time, which every system's write() takes.
        const auto chunk = static_cast<unsigned>(left < (1u << 30) ? left : (1u << 30));
        const auto put = ::write(fd_, p, chunk);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            break;
        }
        p += put;
        left -= static_cast<std::size_t>(put);
    }
    pending_.clear();
    return *this;
}
