/*
 * Creates a private folder of unique name under the system temporary folder, registers it and each
 * file path handed out within it with the termination-signal registry, and removes the folder with
 * everything in it on destruction.
 */
#include "platform/temporary_folder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/file_exception.h"

TemporaryFolder::TemporaryFolder() {
    std::error_code unknown;
    std::filesystem::path base = std::filesystem::temp_directory_path(unknown);
    if (unknown) {
        base = "/tmp";
    }
    // mkdtemp replaces the six X's in place, so pattern becomes the folder's real path.
    std::string pattern = (base / "cuprena-XXXXXX").string();
    // Termination signals stay blocked until the constructor ends, so none arrives between
    // creating the folder and registering it.
    const TerminationSignalsHeld held;
    if (!::mkdtemp(pattern.data())) {
        const int error = errno;
        throw CFileException(causeFromErrno(error, pattern), error, pattern);
    }
    path_ = pattern;
    registration_ = TemporaryPath(pattern, TemporaryPath::Kind::folder);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // Errors are ignored, so the destructor never throws.
    std::filesystem::remove_all(path_, ignored);
}

std::string TemporaryFolder::at(const std::string& name) {
    std::string path = path_ + '/' + name;
    // Registered before anything creates it: a file that is not there yet
    // costs the signal handler one failed unlink.
    files_.emplace_back(path, TemporaryPath::Kind::file);
    return path;
}
