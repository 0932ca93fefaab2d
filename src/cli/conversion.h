#pragma once

#include <iosfwd>

#include "cli/cli_options.h"

// Exit statuses of cuprena-cli.
inline constexpr int exitDone = 0;
inline constexpr int exitFileError = 1;
inline constexpr int exitUsageError = 2;

// Converts one design as the dialog's Run does: holds the input without
// sharing after checking its first line, creates the output, runs the pass
// and closes the output; then, if asked, draws the output's planes into the
// preview picture. Every message, warnings for damaged records included, goes
// to `messages` as "cuprena-cli: FILE: MESSAGE". Returns exitDone,
// exitFileError (a preview that could not be written included: the output is
// complete all the same) or exitUsageError (a preview that would be written
// over the input or the output).
int runConversion(const CliOptions& options, std::ostream& messages);
