#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Another Windows program that holds a file without sharing for as long as
// this object lives (hold_file.exe hold).
class HeldElsewhere {
public:
    explicit HeldElsewhere(const std::string& path);
    ~HeldElsewhere();
    HeldElsewhere(const HeldElsewhere&) = delete;
    HeldElsewhere& operator=(const HeldElsewhere&) = delete;

private:
    HANDLE process_ = nullptr;
    HANDLE input_ = nullptr;  // closing it lets the program go
};

// The system error with which another program's open of `path` for writing
// fails, 0 when it opens (hold_file.exe write).
unsigned long errorOfWriteElsewhere(const std::string& path);

// What a program wrote on standard output and its exit status, when its
// standard input was `input` through a pipe and its standard output a pipe.
struct PipedRun {
    unsigned long status = 0;
    std::string out;
    std::string err;
};
PipedRun runThroughPipes(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& input, const std::string& workingFolder = {});
