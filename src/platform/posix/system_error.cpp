/*
 * Translates errno values into CFileException causes and message text. Codes are grouped into
 * causes, with zero giving none and unlisted codes genericException; ENOENT alone is split by
 * looking at the filesystem.
 */
#include "platform/system_error.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstring>

#include "platform/file_exception.h"

namespace {

bool parentFolderExists(const std::string& path) {
    // "a/b/c" gives folder "a/b"; "/x" gives "/" since the slash is at 0.
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return true;  // relative to the working folder, which exists
    }
    const std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    struct stat info {};
    // A parent that exists but is not a folder also counts as missing, so ENOENT there becomes
    // badPath.
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string systemErrorText(int osError) {
    return std::strerror(osError);
}

CFileException::Cause causeFromErrno(int error, const std::string& path) {
    switch (error) {
        case 0:
            return CFileException::none;
        case ENOENT:
            return parentFolderExists(path) ? CFileException::fileNotFound
                                            : CFileException::badPath;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return CFileException::badPath;
        case EMFILE:
        case ENFILE:
            return CFileException::tooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case EEXIST:
            // EEXIST counts as accessDenied, so creating over an existing name reads as access
            // denied.
            return CFileException::accessDenied;
        case EBADF:
            return CFileException::invalidFile;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return CFileException::diskFull;
        case EIO:
        case ENODEV:
            return CFileException::hardIO;
        case ESPIPE:
        case EOVERFLOW:
            return CFileException::badSeek;
        // A non-blocking flock held elsewhere fails with EWOULDBLOCK and is reported as a sharing
        // violation.
        case EWOULDBLOCK:
        case ETXTBSY:
        case EBUSY:
            return CFileException::sharingViolation;
        case ENOLCK:
        case EDEADLK:
            return CFileException::lockViolation;
        default:
            return CFileException::genericException;
    }
}
