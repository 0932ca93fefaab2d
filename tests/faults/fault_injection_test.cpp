// Every system call that a conversion makes on its files is made to fail in
// turn, the first, the second, and so on until a run gets through untouched.
// Whatever fails, the run must say so with the right cause, keep the input,
// leave the output path either as it was or holding the complete new design,
// and leave no temporary file behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file_exception.h"
#include "platform/stdio_file.h"
#include "support/run_cli.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

const std::string cliOptions[] = {"--ground",         "1", "--power", "6", "--ground-pads-vias",
                                  "--power-pads-vias"};
const std::string previousOutput = "the previous output\r\n";

// What the shim says it did in one run.
struct FaultLog {
    long calls = -1;
    std::string injected;
    int error = 0;
    std::vector<std::string> trace;  // the watched calls, in order
};

FaultLog readLog(const std::string& path) {
    FaultLog log;
    std::istringstream in(bytesOf(path));
    std::string word;
    while (in >> word) {
        const auto equals = word.find('=');
        const std::string key = word.substr(0, equals);
        const std::string value = word.substr(equals + 1);
        if (key == "calls") {
            log.calls = std::stol(value);
        } else if (key == "injected") {
            log.injected = value;
        } else if (key == "errno") {
            log.error = std::stoi(value);
        } else if (key == "trace") {
            std::istringstream calls(value);
            for (std::string call; std::getline(calls, call, ',');) {
                log.trace.push_back(call);
            }
        }
    }
    return log;
}

enum class Program { cli, engine };

struct Conversion {
    Program program;
    bool outputExists;
};

std::string describe(const Conversion& setup) {
    return std::string(setup.program == Program::cli ? "cuprena-cli" : "engine") +
           (setup.outputExists ? ", replacing an output" : ", making a new output");
}

// PRJ.PCB with its records repeated until the design outgrows one block of
// the text files, so that the pass reads more blocks after the one the
// header check read, as it does for any large design.
const std::string& faultDesign() {
    static const std::string design = [] {
        const std::string prj = bytesOf(CUPRENA_TEST_DATA_DIR "/corpus/real/PRJ.PCB");
        const std::string end = "ENDPCB\r\n";
        const std::size_t bodyStart = prj.find('\n') + 1;
        const std::string body = prj.substr(bodyStart, prj.rfind(end) - bodyStart);
        std::string repeated = prj.substr(0, bodyStart);
        while (repeated.size() <= CStdioFile::blockSize) {
            repeated += body;
        }
        return repeated + end;
    }();
    return design;
}

// One run in a fresh folder holding the input (and the previous output).
struct FaultRun {
    CliRun run;
    FaultLog log;
    std::string folder;
    std::string input;
    std::string output;  // its bytes after the run, or "(none)"
    std::vector<std::string> folderAfter;
};

FaultRun runWithFaults(const Conversion& setup, const std::vector<std::string>& faultSettings) {
    const ScratchFolder folder;
    const ScratchFolder logFolder;
    const std::string& design = faultDesign();
    FaultRun result;
    result.folder = folder.path().string();
    result.input = folder.write("PRJ.PCB", design);
    result.output = folder.at("_RJ.PCB");
    if (setup.outputExists) {
        folder.write("_RJ.PCB", previousOutput);
    }
    std::vector<std::string> environment = {"LD_PRELOAD=" CUPRENA_FAULT_SHIM,
                                            "CUPRENA_FAULT_DIR=" + folder.path().string(),
                                            "CUPRENA_FAULT_LOG=" + logFolder.at("log")};
    environment.insert(environment.end(), faultSettings.begin(), faultSettings.end());
    if (setup.program == Program::cli) {
        std::vector<std::string> arguments(std::begin(cliOptions), std::end(cliOptions));
        arguments.push_back(result.input);
        result.run = runProgram(cliPath(), arguments, environment);
    } else {
        result.run = runProgram(CUPRENA_ENGINE_RUN, {result.input, result.output}, environment);
    }
    result.log = readLog(logFolder.at("log"));
    EXPECT_EQ(bytesOf(result.input), design) << "the input must never change";
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        result.folderAfter.push_back(entry.path().filename().string());
    }
    std::sort(result.folderAfter.begin(), result.folderAfter.end());
    if (fs::exists(result.output)) {
        result.output = bytesOf(result.output);
    } else {
        result.output = "(none)";
    }
    return result;
}

// The messages a failure with this cause may give, one per place it can
// happen: opening the input, opening the output, during or after the pass.
std::vector<std::string> acceptedMessages(const Conversion& setup, const FaultLog& log,
                                          const std::string& folder) {
    const CFileException::Cause cause = causeFromErrno(log.error, "/");
    const std::string code = std::to_string(cause);
    const std::string during = CFileException(cause, log.error, "").causeText();
    std::vector<std::string> accepted;
    if (setup.program == Program::engine) {
        accepted = {"Error opening file for reading.  Code: " + code + "\n",
                    "Error opening file for writing.  Code: " + code + "\n", during + "\n"};
        if (log.injected == "stat") {
            accepted.push_back("changed\n");
        }
        return accepted;
    }
    const std::string input = folder + "/PRJ.PCB";
    const std::string output = folder + "/_RJ.PCB";
    const std::string leftAlone = "The output file " + output + " was left as it was.\n";
    // The command line gives the system's words with the code, or for a held
    // file who holds it.
    const std::string reason = cause == CFileException::sharingViolation
                                   ? std::string(" (the file is in use by another program)")
                                   : std::string(" (") + std::strerror(log.error) + ")";
    accepted = {
        "cuprena-cli: " + input + ": Error opening file for reading.  Code: " + code + reason +
            "\n",
        "cuprena-cli: " + output + ": Error opening file for writing.  Code: " + code + reason +
            "\n",
        "cuprena-cli: " + input + ": Error during the run: " + during + "  " + leftAlone,
        "cuprena-cli: " + output + ": Error during the run: " + during + "  " + leftAlone,
    };
    if (log.injected == "stat") {
        accepted.push_back("cuprena-cli: " + input +
                           ": The input file has changed since it was opened.  " + leftAlone);
    }
    return accepted;
}

class FaultInjection : public testing::TestWithParam<Conversion> {};

TEST_P(FaultInjection, EveryFailingCallEndsTheRunCleanly) {
    const Conversion setup = GetParam();
    const FaultRun clean = runWithFaults(setup, {});
    ASSERT_EQ(clean.run.status, 0) << clean.run.err;
    ASSERT_EQ(clean.log.injected, "");
    ASSERT_GT(clean.log.calls, 10) << "the shim saw too few calls to be watching";
    const std::string newOutput = clean.output;
    ASSERT_NE(newOutput, previousOutput);
    // What the output path holds, in words, so that a failure reads well.
    const auto holds = [&](const std::string& bytes) -> std::string {
        if (bytes == newOutput) {
            return "the new design";
        }
        if (bytes == previousOutput) {
            return "the previous output";
        }
        return bytes == "(none)" ? "nothing" : std::to_string(bytes.size()) + " other bytes";
    };
    const std::vector<std::string> cleanFolder = {"PRJ.PCB", "_RJ.PCB"};
    ASSERT_EQ(clean.folderAfter, cleanFolder);
    // Once the rename has put the new design in place, what is left (syncing
    // the folder, letting go of the old file) cannot undo it; every call
    // before it must be heard of when it fails.
    const auto rename = std::find(clean.log.trace.begin(), clean.log.trace.end(), "rename");
    ASSERT_NE(rename, clean.log.trace.end());
    const long renameCall = rename - clean.log.trace.begin() + 1;

    std::map<std::string, int> failuresByCall;
    for (long n = 1; n <= clean.log.calls + 1; ++n) {
        SCOPED_TRACE(describe(setup) + ", call " + std::to_string(n) + " fails");
        const FaultRun run = runWithFaults(setup, {"CUPRENA_FAULT_AT=" + std::to_string(n)});
        if (run.log.injected.empty()) {
            EXPECT_EQ(n, clean.log.calls + 1) << "the same run must make the same calls";
            EXPECT_EQ(run.run.status, 0) << run.run.err;
            EXPECT_EQ(holds(run.output), "the new design");
            break;
        }
        ++failuresByCall[run.log.injected];
        SCOPED_TRACE(run.log.injected + " failed with " + std::strerror(run.log.error));
        if (n > renameCall) {
            EXPECT_EQ(run.run.status, 0) << run.run.err;
            EXPECT_EQ(holds(run.output), "the new design");
        } else {
            EXPECT_EQ(run.run.status, 1);
            EXPECT_EQ(holds(run.output), setup.outputExists ? "the previous output" : "nothing")
                << "a failed run must leave the output as it was";
            const auto accepted = acceptedMessages(setup, run.log, run.folder);
            EXPECT_NE(std::find(accepted.begin(), accepted.end(), run.run.err), accepted.end())
                << "unexpected message: " << run.run.err;
        }
        EXPECT_EQ(run.folderAfter,
                  (setup.outputExists || run.run.status == 0 ? cleanFolder
                                                             : std::vector<std::string>{"PRJ.PCB"}))
            << "no temporary file may stay behind";
    }
    // Every kind of call the text files make was made to fail at least once.
    // (No lseek: the pass starts on the block the header check read, so a
    // conversion never seeks; a failing seek is the text files' own test.)
    for (const char* call :
         {"open", "fstat", "flock", "read", "write", "fsync", "rename", "close", "stat", "lstat"}) {
        EXPECT_GT(failuresByCall[call], 0) << call << " was never made to fail";
    }
    std::cout << describe(setup) << ": " << clean.log.calls << " failure points\n";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, FaultInjection,
    testing::Values(Conversion{Program::cli, true}, Conversion{Program::cli, false},
                    Conversion{Program::engine, true}, Conversion{Program::engine, false}),
    [](const testing::TestParamInfo<Conversion>& param) {
        return std::string(param.param.program == Program::cli ? "Cli" : "Engine") +
               (param.param.outputExists ? "ReplacingAnOutput" : "MakingANewOutput");
    });

// The input is written by someone else while the pass reads it: the run
// fails and the output stays as it was.
TEST(ChangedInput, DuringTheRunFailsItAndKeepsTheOutput) {
    for (const Program program : {Program::cli, Program::engine}) {
        const Conversion setup{program, true};
        SCOPED_TRACE(describe(setup));
        const FaultRun run = runWithFaults(setup, {"CUPRENA_FAULT_TOUCH_ON_READ=2"});
        EXPECT_EQ(run.run.status, 1);
        EXPECT_NE(run.run.err.find(program == Program::cli
                                       ? "The input file has changed since it was opened.  "
                                         "The output file "
                                       : "changed\n"),
                  std::string::npos)
            << run.run.err;
        EXPECT_TRUE(run.output == previousOutput) << "the output changed";
        EXPECT_EQ(run.folderAfter, (std::vector<std::string>{"PRJ.PCB", "_RJ.PCB"}));
    }
}

}  // namespace
