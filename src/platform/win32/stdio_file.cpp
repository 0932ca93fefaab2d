// CStdioFile on the Win32 API. The buffering and the CR LF translation are
// those of the POSIX implementation; what differs is how files are opened,
// held and replaced. Files are held by their sharing mode, which every other
// program obeys: a file read is shared with nobody, an output with nobody,
// and the temporary file that replaces an output with nobody either.
#include <windows.h>

#include <algorithm>

#include "platform/file_exception.h"
#include "platform/stdio_file.h"
#include "platform/win32/native_file.h"
#include "platform/win32/system_path.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/windows_error.h"

namespace {

constexpr char ctrlZ = '\x1a';

[[noreturn]] void raise(CFileException::Cause cause, unsigned long error, const std::string& path) {
    throw CFileException(cause, static_cast<int>(error), path);
}

[[noreturn]] void raiseOpen(HANDLE file, unsigned long error, const std::string& path) {
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
    }
    raiseWindowsError(error, path);
}

void closeDescriptor(int& descriptor) noexcept {
    if (descriptor >= 0) {
        CloseHandle(handleOf(descriptor));
        descriptor = -1;
    }
}

}  // namespace

CStdioFile::CStdioFile() = default;

CStdioFile::~CStdioFile() {
    abandon();
}

void CStdioFile::open(const std::string& path, Mode mode) {
    abandon();
    if (mode == Mode::read) {
        openForReading(path);
    } else {
        openForWriting(path, mode);
    }
    mode_ = mode;
    path_ = path;
    if (!buffer_ || bufferBlockSize_ != blockSize_) {
        buffer_ = std::make_unique_for_overwrite<char[]>(blockSize_ + windowKeep + 1 + windowSlack);
        bufferBlockSize_ = blockSize_;
    }
    resetBuffers();
}

void CStdioFile::openForReading(const std::string& path) {
    const std::wstring system = systemPath(path);
    // A device is never opened: opening a pipe or a serial port does things.
    if (namesDevice(system)) {
        raise(CFileException::invalidFile, 0, path);
    }
    const HANDLE file = CreateFileW(system.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        raiseOpen(file, GetLastError(), path);
    }
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        raise(CFileException::invalidFile, 0, path);
    }
    fd_ = descriptorOf(file);
    identity_ = identityOfHandle(file);
}

void CStdioFile::openForWriting(const std::string& path, Mode mode) {
    const std::wstring system = systemPath(path);
    if (namesDevice(system)) {
        if (mode == Mode::write) {
            raise(CFileException::invalidFile, 0, path);
        }
        // A stream such as NUL: written as it goes.
        const HANDLE stream =
            CreateFileW(system.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, 0, nullptr);
        if (stream == INVALID_HANDLE_VALUE) {
            raiseOpen(stream, GetLastError(), path);
        }
        fd_ = descriptorOf(stream);
        return;
    }
    // The existing file is opened, not created or emptied, and held without
    // sharing: its permissions are checked as for any writer, and a file
    // that someone else holds (the input, under another name) is refused
    // here and never touched.
    const HANDLE held = CreateFileW(system.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            raiseOpen(held, error, path);
        }
    } else if (GetFileType(held) != FILE_TYPE_DISK) {
        if (mode == Mode::write) {
            CloseHandle(held);
            raise(CFileException::invalidFile, 0, path);
        }
        fd_ = descriptorOf(held);
        return;
    }
    HANDLE temporary = INVALID_HANDLE_VALUE;
    std::string temporaryPath;
    try {
        temporary = createTemporaryBeside(system, path, temporaryPath);
    } catch (const CFileException&) {
        if (held != INVALID_HANDLE_VALUE) {
            CloseHandle(held);
        }
        throw;
    }
    if (held != INVALID_HANDLE_VALUE) {
        // The new version keeps the old one's attributes (hidden, archive...).
        FILE_BASIC_INFO old{};
        if (GetFileInformationByHandleEx(held, FileBasicInfo, &old, sizeof old)) {
            FILE_BASIC_INFO fresh{};
            fresh.FileAttributes = old.FileAttributes & ~DWORD{FILE_ATTRIBUTE_READONLY};
            SetFileInformationByHandle(temporary, FileBasicInfo, &fresh, sizeof fresh);
        }
    }
    fd_ = descriptorOf(temporary);
    replaceFd_ = held == INVALID_HANDLE_VALUE ? -1 : descriptorOf(held);
    targetPath_ = narrow(system);
    temporaryPath_ = temporaryPath;
}

void CStdioFile::resetBuffers() {
    pos_ = end_ = buffer_.get();
    pendingCr_ = false;
    inputEnded_ = false;
    endedAtCtrlZ_ = false;
    outPos_ = outEnd_ = nullptr;
    if (fd_ >= 0 && mode_ != Mode::read) {
        outPos_ = buffer_.get();
        outEnd_ = outPos_ + blockSize_;
    }
}

void CStdioFile::readBlock() {
    if (fd_ < 0 || mode_ != Mode::read) {
        raise(CFileException::invalidFile, ERROR_INVALID_HANDLE, path_);
    }
    char* const base = buffer_.get();
    const auto kept = static_cast<std::size_t>(end_ - pos_);
    std::memmove(base, pos_, kept);
    pos_ = base;
    end_ = base + kept;
    while (!inputEnded_) {
        char* const start = end_;
        std::size_t carried = 0;
        if (pendingCr_) {
            start[0] = '\r';
            carried = 1;
            pendingCr_ = false;
        }
        DWORD got = 0;
        if (!ReadFile(handleOf(fd_), start + carried, static_cast<DWORD>(blockSize_), &got,
                      nullptr)) {
            raiseWindowsError(GetLastError(), path_);
        }
        char* e = start + carried + got;
        if (got == 0) {
            inputEnded_ = true;
        } else if (void* z = std::memchr(start + carried, ctrlZ, got)) {
            e = static_cast<char*>(z);
            inputEnded_ = true;
            endedAtCtrlZ_ = true;
        }
        e = start + collapseLineEnds(start, static_cast<std::size_t>(e - start));
        if (e > start && e[-1] == '\r' && !inputEnded_) {
            pendingCr_ = true;
            --e;
        }
        end_ = e;
        std::memset(end_, 0, windowSlack);
        if (end_ > start) {
            return;
        }
    }
}

std::size_t CStdioFile::readPieceSlow(char* buffer, std::size_t want) {
    std::size_t got = 0;
    while (got < want) {
        if (pos_ == end_) {
            readBlock();
            if (pos_ == end_) {
                break;
            }
        }
        const std::size_t avail = std::min(static_cast<std::size_t>(end_ - pos_), want - got);
        const void* lf = std::memchr(pos_, '\n', avail);
        const std::size_t take =
            lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - pos_) + 1 : avail;
        std::memcpy(buffer + got, pos_, take);
        pos_ += take;
        got += take;
        if (lf) {
            break;
        }
    }
    buffer[got] = '\0';
    return got;
}

void CStdioFile::writeTextSlow(std::string_view text) {
    while (!text.empty()) {
        if (outEnd_ - outPos_ < 2) {
            flush();
        }
        const std::size_t chunk =
            std::min(text.size(), static_cast<std::size_t>(outEnd_ - outPos_) / 2);
        outPos_ = expandLineFeeds(outPos_, text.data(), chunk);
        text.remove_prefix(chunk);
    }
}

void CStdioFile::flush() {
    if (fd_ < 0 || mode_ == Mode::read) {
        raise(CFileException::invalidFile, ERROR_INVALID_HANDLE, path_);
    }
    const char* p = buffer_.get();
    const char* const e = outPos_;
    outPos_ = buffer_.get();  // what fails to go out now is lost, not retried
    while (p < e) {
        const auto chunk = static_cast<DWORD>(std::min<std::ptrdiff_t>(e - p, 1 << 30));
        DWORD put = 0;
        if (!WriteFile(handleOf(fd_), p, chunk, &put, nullptr)) {
            raiseWindowsError(GetLastError(), path_);
        }
        p += put;
    }
}

void CStdioFile::rewind() {
    if (fd_ < 0) {
        raise(CFileException::invalidFile, ERROR_INVALID_HANDLE, path_);
    }
    if (mode_ != Mode::read) {
        flush();
    }
    if (!SetFilePointerEx(handleOf(fd_), LARGE_INTEGER{}, nullptr, FILE_BEGIN)) {
        raiseWindowsError(GetLastError(), path_);
    }
    resetBuffers();
}

void CStdioFile::close() {
    if (fd_ < 0) {
        return;
    }
    try {
        if (mode_ != Mode::read) {
            flush();
        }
        if (!temporaryPath_.empty()) {
            finishReplacement();
        }
        closeDescriptor(fd_);
    } catch (const CFileException&) {
        abandon();
        throw;
    }
    resetBuffers();
}

// The temporary file holds the whole new version: make it durable, then put
// it in place in one step, so the path names either the old file or the new.
// The old file is let go just before: a file that is open cannot be replaced.
void CStdioFile::finishReplacement() {
    closeDescriptor(replaceFd_);
    if (const unsigned long error = putInPlace(handleOf(fd_), widen(targetPath_)); error != 0) {
        raiseWindowsError(error, path_);
    }
    fd_ = -1;  // closed by putInPlace
    temporaryPath_.clear();
}

void CStdioFile::abandon() noexcept {
    // A temporary file is marked for deletion: closing its handle removes it.
    closeDescriptor(fd_);
    temporaryPath_.clear();
    closeDescriptor(replaceFd_);
    targetPath_.clear();
    if (buffer_) {
        resetBuffers();
    }
}
