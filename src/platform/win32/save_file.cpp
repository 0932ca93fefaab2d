// Writing an output whole on Windows. The existing file is held sharing
// nothing from open() until the moment before the new version takes its
// place; the new version is held sharing nothing from its creation until it
// is in place, and is marked for deletion meanwhile, so that the system
// removes it if the program ends any other way.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/file_exception.h"
#include "platform/save_file.h"
#include "platform/win32/native_file.h"
#include "platform/win32/system_path.h"
#include "platform/win32/temporary_handles.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/windows_error.h"

void SaveFile::open(const std::string& path, Kind kind) {
    cancel();
    path_ = path;
    const std::wstring system = systemPath(path);
    targetPath_ = narrow(system);
    if (namesDevice(system)) {
        if (kind == Kind::regularFile) {
            throw CFileException(CFileException::invalidFile, 0, path_);
        }
        // A stream such as NUL: written as it goes.
        const HANDLE stream =
            CreateFileW(system.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, 0, nullptr);
        if (stream == INVALID_HANDLE_VALUE) {
            fail(static_cast<int>(GetLastError()));
        }
        fd_.reset(descriptorOf(stream, _O_WRONLY));
        return;
    }
    // The existing file is opened, not created or emptied: its permissions
    // are checked as for any writer, and a file that someone else holds (the
    // input, under another name) is refused here and never touched.
    const HANDLE existing = CreateFileW(system.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (existing == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            fail(static_cast<int>(error));
        }
    } else {
        held_.reset(descriptorOf(existing, _O_WRONLY));
        if (GetFileType(existing) != FILE_TYPE_DISK) {
            if (kind == Kind::regularFile) {
                cancel();
                throw CFileException(CFileException::invalidFile, 0, path_);
            }
            fd_ = std::move(held_);
            return;
        }
    }
    {
        const TerminationSignalsHeld held;
        try {
            fd_.reset(
                descriptorOf(createTemporaryBeside(system, path_, temporaryPath_), _O_WRONLY));
        } catch (const CFileException&) {
            cancel();
            throw;
        }
        registration_ = TemporaryPath(temporaryPath_, TemporaryPath::Kind::file);
        holdTemporaryOpen(temporaryPath_, handleOf(fd_.get()));
    }
    if (held_) {
        // The new version keeps the old one's attributes (hidden, archive...).
        FILE_BASIC_INFO old{};
        if (GetFileInformationByHandleEx(existing, FileBasicInfo, &old, sizeof old)) {
            FILE_BASIC_INFO fresh{};
            fresh.FileAttributes = old.FileAttributes & ~DWORD{FILE_ATTRIBUTE_READONLY};
            SetFileInformationByHandle(handleOf(fd_.get()), FileBasicInfo, &fresh, sizeof fresh);
        }
    }
}

void SaveFile::write(const char* data, std::size_t size) {
    while (size > 0) {
        const auto chunk = static_cast<DWORD>(size < (1u << 30) ? size : (1u << 30));
        DWORD put = 0;
        if (!WriteFile(handleOf(fd_.get()), data, chunk, &put, nullptr)) {
            raiseWindowsError(GetLastError(), path_);
        }
        data += put;
        size -= put;
    }
}

void SaveFile::rewind() {
    if (temporaryPath_.empty()) {
        raiseWindowsError(ERROR_SEEK_ON_DEVICE, path_);
    }
    if (!SetFilePointerEx(handleOf(fd_.get()), LARGE_INTEGER{}, nullptr, FILE_BEGIN)) {
        raiseWindowsError(GetLastError(), path_);
    }
}

void SaveFile::commit() {
    if (!fd_) {
        return;
    }
    if (!temporaryPath_.empty()) {
        // A file that is open cannot be replaced: the old one is let go
        // just before the new one takes its place.
        held_.reset();
        if (const unsigned long error = putInPlace(handleOf(fd_.get()), widen(targetPath_));
            error != 0) {
            fail(static_cast<int>(error));
        }
        temporaryPath_.clear();
        registration_.forget();
    }
    if (::_close(fd_.release()) != 0) {
        fail(static_cast<int>(GetLastError()));
    }
}

void SaveFile::fail(int error) {
    cancel();
    raiseWindowsError(static_cast<unsigned long>(error), path_);
}

void SaveFile::cancel() noexcept {
    // A temporary file is marked for deletion: closing it removes it.
    if (fd_) {
        letGoTemporaryOpen(handleOf(fd_.get()));
    }
    fd_.reset();
    temporaryPath_.clear();
    registration_.forget();
    held_.reset();
}
