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
    std::string pattern = (base / "cuprena-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        const int error = errno;
        throw CFileException(causeFromErrno(error, pattern), error, pattern);
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}
