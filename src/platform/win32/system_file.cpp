// Reading a design on Windows: the file is held by its sharing mode, which
// every other program obeys. An exclusive hold shares nothing; readers share
// with readers only, so a program that wants to write is refused.
#include "platform/system_file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/file_exception.h"
#include "platform/stdio_file.h"
#include "platform/win32/native_file.h"
#include "platform/win32/system_path.h"
#include "platform/win32/temporary_handles.h"
#include "platform/win32/windows_error.h"

const int badDescriptorError = ERROR_INVALID_HANDLE;

void CStdioFile::openForReading(const std::string& path, Sharing sharing) {
    const std::wstring system = systemPath(path);
    // A device is never opened: opening a pipe or a serial port does things.
    if (namesDevice(system)) {
        throw CFileException(CFileException::invalidFile, 0, path);
    }
    const HANDLE file = CreateFileW(
        system.c_str(), GENERIC_READ, sharing == Sharing::readers ? FILE_SHARE_READ : 0, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        raiseWindowsError(GetLastError(), path);
    }
    UniqueFd fd(descriptorOf(file, _O_RDONLY));
    if (GetFileType(file) != FILE_TYPE_DISK) {
        throw CFileException(CFileException::invalidFile, 0, path);
    }
    identity_ = identityOfHandle(file);
    fd_ = std::move(fd);
    holdTemporaryOpen(path, file);  // the spool of standard input, say
}

std::size_t readSome(int fd, char* buffer, std::size_t size, const std::string& path) {
    DWORD got = 0;
    if (!ReadFile(handleOf(fd), buffer, static_cast<DWORD>(size), &got, nullptr)) {
        raiseWindowsError(GetLastError(), path);
    }
    return got;
}

void seekToStart(int fd, const std::string& path) {
    if (!SetFilePointerEx(handleOf(fd), LARGE_INTEGER{}, nullptr, FILE_BEGIN)) {
        raiseWindowsError(GetLastError(), path);
    }
}

void closeChecked(int fd, const std::string& path) {
    // The C runtime's descriptor goes with its handle.
    letGoTemporaryOpen(handleOf(fd));
    if (::_close(fd) != 0) {
        raiseWindowsError(GetLastError(), path);
    }
}
