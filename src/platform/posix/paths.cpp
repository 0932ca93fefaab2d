#include "platform/paths.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstring>

std::size_t fileNameStart(std::string_view path) noexcept {
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

bool isFolder(const std::string& path, std::string& problem) {
    struct stat info {};
    const bool found = ::stat(path.c_str(), &info) == 0;
    if (found && S_ISDIR(info.st_mode)) {
        return true;
    }
    const int error = found ? ENOTDIR : errno;
    if (error == ENOENT) {
        problem = "does not exist";
    } else if (error == ENOTDIR) {
        problem = "is not a folder";
    } else {
        problem = std::string("cannot be used (") + std::strerror(error) + ")";
    }
    return false;
}
