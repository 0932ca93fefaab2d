/*
 * Reports the cause with which opening a file fails, or none, and counts a file as free when it
 * opens for reading.
 */
#include "support/open_probe.h"

#include "platform/file_exception.h"

int causeOfOpen(const std::string& path, CStdioFile::Mode mode) {
    CStdioFile file;
    try {
        file.open(path, mode);
    } catch (const CFileException& e) {
        return e.cause();
    }
    return CFileException::none;
}

bool isFree(const std::string& path) {
    return causeOfOpen(path, CStdioFile::Mode::read) == CFileException::none;
}
