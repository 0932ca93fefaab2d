#pragma once

#include <iosfwd>

#include "cli/cli_options.h"

// Exit statuses of cuprena-cli.
inline constexpr int exitDone = 0;
inline constexpr int exitFileError = 1;
inline constexpr int exitUsageError = 2;
inline constexpr int exitDamaged = 3;  // --check found damaged records

// Converts one design as the dialog's Run does, but holds the input shared
// with other readers after checking its first line, creates the output, runs the pass
// and closes the output; then, if asked, draws the output's planes into the
// preview picture. Every message, warnings for damaged records included, goes
// to `messages` as "cuprena-cli: FILE: MESSAGE". Returns exitDone,
// exitFileError (a preview that could not be written included: the output is
// complete all the same) or exitUsageError (a preview that would be written
// over the input or the output).
// INPUT "-" is standard input (so are /dev/stdin, /dev/fd/N and
// /proc/self/fd/N) and OUTPUT "-" standard output (so is the output of
// standard input when -o is not given); standard output that is the input is
// refused with cause 11.
int runConversion(const CliOptions& options, const std::string& input, std::ostream& messages);

// Converts every input of the command line in turn, each beside itself; one
// that fails does not stop the others. Returns the most serious status: a
// usage error, then a file error, then damaged records, then done.
int runConversions(const CliOptions& options, std::ostream& messages);

// The more serious of two exit statuses, in that order.
int moreSerious(int a, int b);
