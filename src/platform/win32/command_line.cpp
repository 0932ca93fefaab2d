/*
 * Reads the arguments from the wide command line and converts them to UTF-8 rather than using
 * argv, and puts the three standard streams into binary mode so the C runtime translates no line
 * ends.
 */
#include "platform/command_line.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform/win32/wide_text.h"

std::vector<std::string> commandLineArguments(int, char**) {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    if (words == nullptr) {
        return arguments;
    }
    // Word 0 is the program's own name, so the arguments start at 1.
    for (int i = 1; i < count; ++i) {
        arguments.push_back(narrow(words[i]));
    }
    LocalFree(words);
    return arguments;
}

void prepareStandardStreams() noexcept {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}
