// Running programs on Windows: CreateProcessW, its standard output and error
// in files, its standard input from NUL.
#include <windows.h>

#include <stdexcept>

#include "support/run_cli.h"
#include "support/scratch_folder.h"
#include "support/wide_path.h"

namespace {

// One argument quoted as the C runtime's parser reads it back: backslashes
// are literal except before a quote, where they are doubled.
std::wstring quoted(const std::wstring& word) {
    // A nonempty word with no blank, tab, newline, vertical tab or quote goes unquoted; an empty
    // word still gets quotes so that it remains an argument.
    if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return word;
    }
    std::wstring out = L"\"";
    // Backslashes are held back until the next character decides how many to write.
    std::size_t backslashes = 0;
    for (const wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote, n backslashes become 2n+1 so that the quote is literal: a\"b gives
        // "a\\\"b".
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L'"';
}

HANDLE inheritable(const std::wstring& path, DWORD access, DWORD disposition) {
    // An inheritable handle lets the child take it as a standard stream, since CreateProcessW is
    // called with inheritance on.
    SECURITY_ATTRIBUTES security{sizeof security, nullptr, TRUE};
    const HANDLE file = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &security, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot open a standard stream for a child");
    }
    return file;
}

}  // namespace

const char* cliPath() {
    return CUPRENA_CLI_PATH;
}

CliRun runCli(const std::vector<std::string>& arguments, const std::string& workingFolder) {
    return runProgram(CUPRENA_CLI_PATH, arguments, {}, workingFolder);
}

CliRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment, const std::string& workingFolder) {
    const ScratchFolder streams;
    const std::string outPath = streams.at("stdout");
    const std::string errPath = streams.at("stderr");

    std::wstring commandLine = quoted(wide(program));
    for (const std::string& argument : arguments) {
        commandLine += L' ' + quoted(wide(argument));
    }
    // The block is a run of NUL-ended "NAME=value" strings closed by one more NUL, and
    // CREATE_UNICODE_ENVIRONMENT marks it as wide; the given variables come before this process's
    // own.
    std::wstring block;
    for (const std::string& variable : environment) {
        block += wide(variable) + L'\0';
    }
    if (wchar_t* own = GetEnvironmentStringsW()) {
        for (const wchar_t* v = own; *v; v += wcslen(v) + 1) {
            block += std::wstring(v) + L'\0';
        }
        FreeEnvironmentStringsW(own);
    }
    block += L'\0';

    const HANDLE in = inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
    const HANDLE out = inheritable(wide(outPath), GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = inheritable(wide(errPath), GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const std::wstring folder = wide(workingFolder);
    const BOOL started = CreateProcessW(
        nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
        block.data(), workingFolder.empty() ? nullptr : folder.c_str(), &startup, &process);
    // The parent's copies are closed before the start is checked, so a failed start leaves no
    // handle open.
    CloseHandle(in);
    CloseHandle(out);
    CloseHandle(err);
    if (!started) {
        throw std::runtime_error("cannot start " + program);
    }
    // The wait has no limit: a child that never ends stalls the caller.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    CliRun run;
    // The status is the exit code as Windows reports it, with no signal mapping as on POSIX.
    run.status = static_cast<int>(status);
    run.out = bytesOf(wide(outPath));
    run.err = bytesOf(wide(errPath));
    return run;
}
