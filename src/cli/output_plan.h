#pragma once

#include <string>
#include <vector>

#include "cli/cli_options.h"

// Where the output of `input` goes: -o's file, the "_" name in the -d folder,
// or the "_" name beside the input. Empty for standard input without -o
// (standard output).
std::string outputPathOf(const CliOptions& options, const std::string& input);

// What one call does with each of its inputs, decided before any is
// converted, so that no output is written twice and no input is converted
// that another input of the call writes over.
struct PlannedInput {
    enum class Action {
        convert,
        skip,    // it is the output of `otherInput`: a note, the status unchanged
        refuse,  // its output is that of `otherInput`, an earlier input: an error
    };
    Action action = Action::convert;
    std::string otherInput;
};

// One entry per input of `options`, in their order. Files are told apart by
// identity, not by name: an existing file by its device and inode (a hard or
// symbolic link is the file it names), a new one by its folder's identity and
// its name. Only the file system is looked at; nothing is opened.
std::vector<PlannedInput> planOutputs(const CliOptions& options);
