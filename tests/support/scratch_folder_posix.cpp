// Scratch folders and the file size limit on POSIX systems.
#include <sys/resource.h>
#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "support/scratch_folder.h"

ScratchFolder::ScratchFolder() {
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern string becomes the path of the
    // folder it made.
    std::string pattern = (std::filesystem::temp_directory_path() / "cuprena-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch folder from " + pattern);
    }
    path_ = pattern;
}

FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit changes and the hard limit stays; the destructor puts back this saved
    // soft limit.
    oldLimit_ = limit.rlim_cur;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = oldLimit_;
    setrlimit(RLIMIT_FSIZE, &limit);
}
