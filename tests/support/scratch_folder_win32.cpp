// Scratch folders on Windows, in the user's temporary folder. Paths stay
// UTF-8 strings: a folder of ASCII digits under a temporary folder of ASCII
// letters, which std::filesystem takes without any code page.
#include <windows.h>

#include <random>
#include <stdexcept>

#include "support/scratch_folder.h"

ScratchFolder::ScratchFolder() {
    std::random_device seed;
    std::mt19937_64 generator{seed()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate =
            std::filesystem::temp_directory_path() /
            ("cuprena-" + std::to_string(generator() % 1000000000));
        if (CreateDirectoryW(candidate.c_str(), nullptr)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a scratch folder");
}

// Windows has no limit on the size of a process's files: the tests that use
// one are left out of this build, and the Windows tests fill a small disk
// instead.
FileSizeLimit::FileSizeLimit(std::uint64_t) : oldLimit_(0) {
    throw std::logic_error("no file size limit on Windows");
}

FileSizeLimit::~FileSizeLimit() = default;
