// A second Windows program for the sharing tests, since sharing modes refuse
// other programs, and this one's own opens only within their rules.
//
//   hold_file.exe hold PATH    opens PATH for reading and writing, sharing
//                              nothing, says "held" on standard output and
//                              keeps it until standard input ends
//   hold_file.exe write PATH   tries to open PATH for writing, sharing
//                              reading and writing, and prints the system's
//                              error number (0: it opened)
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fputs("usage: hold_file.exe hold|write PATH\n", stderr);
        return 2;
    }
    if (std::wcscmp(argv[1], L"write") == 0) {
        const HANDLE file = CreateFileW(argv[2], GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
        const DWORD error = file == INVALID_HANDLE_VALUE ? GetLastError() : 0;
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
        }
        std::printf("%lu\n", error);
        return 0;
    }
    const HANDLE file =
        CreateFileW(argv[2], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::printf("error %lu\n", GetLastError());
        return 1;
    }
    std::fputs("held\n", stdout);
    std::fflush(stdout);
    char rest[64];
    DWORD got = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), rest, sizeof rest, &got, nullptr) && got > 0) {
    }
    CloseHandle(file);
    return 0;
}
