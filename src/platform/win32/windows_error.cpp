/*
 * Turns Windows system error numbers into the file layer's failures. A fixed switch groups the
 * numbers into CFileException causes, and raiseWindowsError throws an exception that carries both
 * the cause and the number against a path. systemErrorText asks the system for the number's own
 * wording, trimmed and converted to UTF-8.
 */
#include "platform/win32/windows_error.h"

#include <windows.h>

#include "platform/system_error.h"
#include "platform/win32/wide_text.h"

// Several numbers share each cause, so a new number goes under the case of the cause it reports;
// any number left out gives genericException.
CFileException::Cause causeFromWindowsError(unsigned long error) noexcept {
    switch (error) {
        case 0:
            return CFileException::none;
        case 2:
        case 6:
        case 18:
        case 107:
            return CFileException::fileNotFound;
        case 3:
        case 15:
        case 17:
        case 34:
        case 52:
        case 53:
        case 55:
        case 67:
        case 70:
        case 85:
        case 111:
        case 123:
        case 124:
        case 125:
        case 144:
        case 154:
        case 161:
        case 206:
        case 208:
        case 267:
            return CFileException::badPath;
        case 4:
        case 36:
        case 68:
        case 113:
            return CFileException::tooManyOpenFiles;
        case 5:
        case 12:
        case 19:
        case 29:
        case 54:
        case 58:
        case 64:
        case 65:
        case 71:
        case 80:
        case 82:
        case 86:
        case 170:
        case 183:
        case 999:
            return CFileException::accessDenied;
        case 11:
        case 26:
        case 60:
        case 66:
        case 114:
        case 182:
        case 191:
        case 193:
            return CFileException::invalidFile;
        case 16:
        case 145:
            return CFileException::removeCurrentDir;
        case 62:
            return CFileException::directoryFull;
        case 24:
        case 25:
        case 27:
        case 30:
        case 131:
        case 132:
            return CFileException::badSeek;
        case 20:
        case 21:
        case 22:
        case 23:
        case 57:
        case 59:
        case 88:
        case 117:
        case 995:
        case 996:
        case 997:
            return CFileException::hardIO;
        case 32:
            return CFileException::sharingViolation;
        case 33:
        case 108:
        case 167:
            return CFileException::lockViolation;
        case 39:
        case 112:
            return CFileException::diskFull;
        case 38:
            return CFileException::endOfFile;
        default:
            return CFileException::genericException;
    }
}

void raiseWindowsError(unsigned long error, const std::string& path) {
    throw CFileException(causeFromWindowsError(error), static_cast<int>(error), path);
}

std::string systemErrorText(int osError) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text itself and stores its address through the
    // pointer, hence the cast of &text; IGNORE_INSERTS leaves placeholders in the text as they
    // are, since no arguments are given.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(osError), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // A number the system has no text for still gives words, its value printed as unsigned.
    if (length == 0 || text == nullptr) {
        return "system error " + std::to_string(static_cast<unsigned long>(osError));
    }
    std::wstring words(text, length);
    // The buffer belongs to the system, so it goes back through LocalFree once it is copied.
    LocalFree(text);
    // The system ends its sentence with a full stop and a line end; the
    // message puts it in parentheses.
    while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' ||
                              words.back() == L' ' || words.back() == L'.')) {
        // A text such as "The call failed.\r\n" ends as "The call failed"; one made only of these
        // characters ends empty.
        words.pop_back();
    }
    return narrow(words);
}
