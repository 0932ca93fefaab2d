/*
 * Windows handle work for files: converting between C runtime descriptors and handles, reading a
 * handle's identity, and writing a file through a temporary beside its target.
 * createTemporaryBeside makes a new, randomly tagged temporary, opened without sharing and marked
 * for deletion on close, so closing it without putInPlace removes it. putInPlace flushes the
 * temporary, clears the mark and renames the temporary over the target through its handle. It sets
 * the mark again if the rename fails and returns a Windows error number, 0 on success.
 */
#include "platform/win32/native_file.h"

#include <fcntl.h>
#include <io.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/win32/wide_text.h"
#include "platform/win32/windows_error.h"

namespace {

std::int64_t ticksOf(LARGE_INTEGER time) noexcept {
    return time.QuadPart;
}

// Setting the mark needs the DELETE access that createTemporaryBeside asks for.
bool markForDeletion(HANDLE file, bool deletion) noexcept {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deletion ? TRUE : FALSE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                      sizeof disposition) != 0;
}

std::wstring randomTag() {
    static constexpr wchar_t letters[] =
        L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Seeded once per thread.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    // sizeof also counts the terminating NUL, so there are 62 letters at indices 0 to 61.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters / sizeof *letters - 2);
    std::wstring tag(6, L' ');
    for (wchar_t& c : tag) {
        c = letters[pick(generator)];
    }
    return tag;
}

}  // namespace

HANDLE handleOf(int descriptor) noexcept {
    return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
}

int descriptorOf(HANDLE handle, int flags) {
    // The handle is closed when this fails, so the call owns the handle either way.
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(handle);
        throw CFileException(CFileException::tooManyOpenFiles, 0, {});
    }
    return descriptor;
}

FileIdentity identityOfHandle(HANDLE file) noexcept {
    FileIdentity identity;
    BY_HANDLE_FILE_INFORMATION info{};
    // Fields that cannot be read keep their default values.
    if (GetFileInformationByHandle(file, &info)) {
        identity.device = info.dwVolumeSerialNumber;
        // The two 32-bit halves are joined; for example, high 1 and low 2 give 0x100000002.
        identity.inode = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
        identity.size = static_cast<std::int64_t>((std::uint64_t{info.nFileSizeHigh} << 32) |
                                                  info.nFileSizeLow);
    }
    FILE_BASIC_INFO times{};
    if (GetFileInformationByHandleEx(file, FileBasicInfo, &times, sizeof times)) {
        // In units of 100 ns; kept whole in the seconds fields, which only
        // ever compare.
        identity.modifiedSeconds = ticksOf(times.LastWriteTime);
        identity.changedSeconds = ticksOf(times.ChangeTime);
    }
    return identity;
}

HANDLE createTemporaryBeside(const std::wstring& target, const std::string& reportedPath,
                             std::string& temporaryPath) {
    // CREATE_NEW fails with ERROR_FILE_EXISTS when a name is taken, and a new tag is tried. That
    // error is raised after 101 attempts (0 to 100); any other error is raised at once.
    for (int attempt = 0;; ++attempt) {
        const std::wstring path = target + L".cuprena-" + randomTag() + L".tmp";
        const HANDLE file =
            CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            // Without the mark nothing would remove the file, so it is closed and deleted by name
            // before the error is raised.
            if (!markForDeletion(file, true)) {
                const DWORD error = GetLastError();
                CloseHandle(file);
                DeleteFileW(path.c_str());
                raiseWindowsError(error, reportedPath);
            }
            temporaryPath = narrow(path);
            return file;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS || attempt == 100) {
            raiseWindowsError(error, reportedPath);
        }
    }
}

unsigned long putInPlace(HANDLE temporary, const std::wstring& target) noexcept {
    // The data reaches the disk before the target's name points at it.
    if (!FlushFileBuffers(temporary)) {
        return GetLastError();
    }
    // The mark must be cleared before the rename, or closing the handle would delete the file now
    // at the target's name.
    if (!markForDeletion(temporary, false)) {
        return GetLastError();
    }
    // FILE_RENAME_INFO ends in the new name; room for it and its terminator.
    const std::size_t nameBytes = target.size() * sizeof(wchar_t);
    std::vector<unsigned char> storage(sizeof(FILE_RENAME_INFO) + nameBytes + sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(storage.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    // The length is in bytes and leaves out the terminator, which is copied as well.
    rename->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(rename->FileName, target.c_str(), nameBytes + sizeof(wchar_t));
    if (!SetFileInformationByHandle(temporary, FileRenameInfo, rename,
                                    static_cast<DWORD>(storage.size()))) {
        const DWORD error = GetLastError();
        // The mark is set again so that closing the handle still removes the temporary. The
        // rename's error is the one returned.
        markForDeletion(temporary, true);
        return error;
    }
    return 0;
}
