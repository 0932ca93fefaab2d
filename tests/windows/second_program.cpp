/*
 * Starts helper programs with their standard handles on anonymous pipes. HeldElsewhere starts
 * hold_file.exe, waits for its "held" and keeps the write end of its standard input, so the file
 * stays held until the destructor closes that end. runThroughPipes feeds a program's input and
 * collects its output and errors. errorOfWriteElsewhere uses it to read the error number that
 * hold_file.exe write prints.
 */
#include "second_program.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "support/wide_path.h"

namespace {

std::wstring commandLine(const std::string& program, const std::vector<std::string>& arguments) {
    // The tests' arguments hold no quotes or trailing backslashes.
    std::wstring line = L"\"" + wide(program) + L"\"";
    for (const std::string& argument : arguments) {
        line += L" \"" + wide(argument) + L"\"";
    }
    return line;
}

// Both ends are created inheritable. If the parent's write end of a child's input also reached the
// child, the child would hold its own input open and never see its end.
void pipe(HANDLE& read, HANDLE& write, bool childReads) {
    SECURITY_ATTRIBUTES security{sizeof security, nullptr, TRUE};
    if (!CreatePipe(&read, &write, &security, 0)) {
        throw std::runtime_error("no pipe");
    }
    // Only the child's end is inherited.
    SetHandleInformation(childReads ? write : read, HANDLE_FLAG_INHERIT, 0);
}

std::string readAll(HANDLE from) {
    std::string text;
    char chunk[65536];
    DWORD got = 0;
    while (ReadFile(from, chunk, sizeof chunk, &got, nullptr) && got > 0) {
        text.append(chunk, got);
    }
    return text;
}

// Handles are inherited so that the pipe ends reach the child, and an empty folder leaves the
// child in this process's working folder. The caller owns the returned process handle.
PROCESS_INFORMATION start(const std::string& program, const std::vector<std::string>& arguments,
                          HANDLE in, HANDLE out, HANDLE err, const std::string& folder) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    std::wstring line = commandLine(program, arguments);
    const std::wstring wideFolder = wide(folder);
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        folder.empty() ? nullptr : wideFolder.c_str(), &startup, &process)) {
        throw std::runtime_error("cannot start " + program);
    }
    CloseHandle(process.hThread);
    return process;
}

}  // namespace

// The child's ends are closed once the child has them, so that only the child keeps them. A failed
// hold makes hold_file.exe print "error N" and exit instead, which fails the check. Cleanup
// happens here because a constructor that throws runs no destructor.
HeldElsewhere::HeldElsewhere(const std::string& path) {
    HANDLE childIn = nullptr;
    HANDLE childOut = nullptr;
    HANDLE ours = nullptr;
    pipe(childIn, input_, true);
    pipe(ours, childOut, false);
    process_ = start(CUPRENA_HOLD_FILE, {"hold", path}, childIn, childOut,
                     GetStdHandle(STD_ERROR_HANDLE), {})
                   .hProcess;
    CloseHandle(childIn);
    CloseHandle(childOut);
    char said[5] = {};
    DWORD got = 0;
    const bool held =
        ReadFile(ours, said, 4, &got, nullptr) && got == 4 && std::string(said, 4) == "held";
    CloseHandle(ours);
    if (!held) {
        CloseHandle(input_);
        WaitForSingleObject(process_, INFINITE);
        CloseHandle(process_);
        throw std::runtime_error("hold_file.exe could not hold " + path);
    }
}

// Closing input_ first ends the child's read loop, so it lets the file go and exits; waiting
// before closing would never return.
HeldElsewhere::~HeldElsewhere() {
    if (input_ != nullptr) {
        CloseHandle(input_);
        input_ = nullptr;
    }
    if (process_ != nullptr) {
        WaitForSingleObject(process_, INFINITE);
        CloseHandle(process_);
        process_ = nullptr;
    }
}

// The child prints one number and a newline, such as "32\n", which stoul turns into 32.
unsigned long errorOfWriteElsewhere(const std::string& path) {
    const PipedRun run = runThroughPipes(CUPRENA_HOLD_FILE, {"write", path}, {});
    return std::stoul(run.out);
}

PipedRun runThroughPipes(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& input, const std::string& workingFolder) {
    HANDLE childIn = nullptr, feed = nullptr, outRead = nullptr, childOut = nullptr,
           errRead = nullptr, childErr = nullptr;
    pipe(childIn, feed, true);
    pipe(outRead, childOut, false);
    pipe(errRead, childErr, false);
    const PROCESS_INFORMATION process =
        start(program, arguments, childIn, childOut, childErr, workingFolder);
    CloseHandle(childIn);
    CloseHandle(childOut);
    CloseHandle(childErr);
    // Fed and drained at once, so that neither side waits on a full pipe.
    std::thread feeder([&] {
        DWORD put = 0;
        for (std::size_t done = 0; done < input.size(); done += put) {
            const auto chunk =
                static_cast<DWORD>(std::min<std::size_t>(input.size() - done, 65536));
            if (!WriteFile(feed, input.data() + done, chunk, &put, nullptr)) {
                break;
            }
        }
        CloseHandle(feed);
    });
    std::string err;
    std::thread errors([&] { err = readAll(errRead); });
    PipedRun run;
    run.out = readAll(outRead);
    // Joining first means err is copied only after the errors thread is done with it, and the exit
    // status is read only after the process has ended.
    feeder.join();
    errors.join();
    run.err = err;
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &run.status);
    CloseHandle(process.hProcess);
    CloseHandle(outRead);
    CloseHandle(errRead);
    return run;
}
