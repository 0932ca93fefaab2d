/*
 * Builds a file error's messages. The constructor fixes what() as the file name, a colon and
 * causeText(), which joins the cause in words, the system's own text when there is an error
 * number, and the numeric code.
 */
#include "platform/file_exception.h"

#include "platform/system_error.h"

CFileException::CFileException(Cause cause, int osError, std::string fileName)
    : cause_(cause), osError_(osError), fileName_(std::move(fileName)) {
    // what() returns a pointer into this string, so it is composed once here and lives as long as
    // the exception.
    whatText_ = fileName_ + ": " + causeText();
}

std::string CFileException::causeText() const {
    std::string text = causeDescription(cause_);
    // An error number of 0 adds no parentheses: fileNotFound with 0 gives "file not found.  Code:
    // 2."
    if (osError_ != 0) {
        text += " (";
        text += systemErrorText(osError_);
        text += ")";
    }
    return text + ".  Code: " + std::to_string(cause_) + ".";
}

const char* causeDescription(CFileException::Cause cause) noexcept {
    switch (cause) {
        case CFileException::none:
            return "no error";
        case CFileException::genericException:
            return "other error";
        case CFileException::fileNotFound:
            return "file not found";
        case CFileException::badPath:
            return "bad path";
        case CFileException::tooManyOpenFiles:
            return "too many open files";
        case CFileException::accessDenied:
            return "access denied";
        case CFileException::invalidFile:
            return "invalid file";
        case CFileException::removeCurrentDir:
            return "the current folder cannot be removed";
        case CFileException::directoryFull:
            return "folder full";
        case CFileException::badSeek:
            return "bad seek";
        case CFileException::hardIO:
            return "hardware input or output error";
        case CFileException::sharingViolation:
            return "sharing violation";
        case CFileException::lockViolation:
            return "lock violation";
        case CFileException::diskFull:
            return "disk full";
        case CFileException::endOfFile:
            return "end of file";
        // A value outside the fifteen causes, such as one made by a cast, falls here.
        default:
            return "unknown error";
    }
}
