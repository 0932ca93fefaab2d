#pragma once

#include <string>
#include <vector>

// What one run of the real cuprena-cli binary did.
struct CliRun {
    int status = -1;  // the exit status; 128 + the signal when it was killed
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs cuprena-cli with the arguments, in `workingFolder` when one is given.
CliRun runCli(const std::vector<std::string>& arguments, const std::string& workingFolder = {});

// Runs `program` with the arguments, its environment this process's own plus
// `environment` ("NAME=value" each), standard input from /dev/null.
CliRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment = {},
                  const std::string& workingFolder = {});

// The path of the cuprena-cli under test.
const char* cliPath();
