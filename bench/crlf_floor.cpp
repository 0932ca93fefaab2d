// cuprena-crlf-floor [--level portable|sse2|avx2|avx512] INPUT OUTPUT
//
// The floor of a conversion: the design's bytes read and written in the
// text files' blocks, each LF written as CR LF by the same vector code that
// the text files use, and nothing else: no lines, no pieces, no records.
// scripts/bench.sh times it beside cat and cuprena-cli.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/line_feeds.h"
#include "platform/simd.h"
#include "platform/stdio_file.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: cuprena-crlf-floor [--level portable|sse2|avx2|avx512] INPUT OUTPUT\n");
    return 2;
}

bool writeAll(int fd, const char* p, std::size_t size) {
    while (size > 0) {
        const ssize_t put = ::write(fd, p, size);
        if (put < 0) {
            return false;
        }
        p += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int arg = 1;
    if (argc == 5 && std::string_view(argv[1]) == "--level") {
        bool known = false;
        for (const SimdLevel level :
             {SimdLevel::portable, SimdLevel::sse2, SimdLevel::avx2, SimdLevel::avx512}) {
            if (std::string_view(argv[2]) == simdLevelName(level)) {
                known = true;
                if (!useSimdLevel(level)) {
                    std::fprintf(stderr, "cuprena-crlf-floor: %s is not available here\n", argv[2]);
                    return 1;
                }
            }
        }
        if (!known) {
            return usage();
        }
        arg = 3;
    }
    if (argc - arg != 2) {
        return usage();
    }
    const int in = ::open(argv[arg], O_RDONLY | O_CLOEXEC);
    const int out = ::open(argv[arg + 1], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (in < 0 || out < 0) {
        std::perror("cuprena-crlf-floor");
        return 1;
    }
    constexpr std::size_t block = CStdioFile::blockSize;
    const auto text = std::make_unique_for_overwrite<char[]>(block);
    const auto disk = std::make_unique_for_overwrite<char[]>(2 * block + expansionSlack);
    ssize_t got;
    while ((got = ::read(in, text.get(), block)) > 0) {
        const char* end = expandLineFeeds(disk.get(), text.get(), static_cast<std::size_t>(got));
        if (!writeAll(out, disk.get(), static_cast<std::size_t>(end - disk.get()))) {
            std::perror("cuprena-crlf-floor");
            return 1;
        }
    }
    if (got < 0 || ::close(out) != 0) {
        std::perror("cuprena-crlf-floor");
        return 1;
    }
    ::close(in);
    return 0;
}
