#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/conversion.h"
#include "platform/command_line.h"
#include "platform/file_exception.h"
#include "platform/standard_streams.h"
#include "platform/temporary_registry.h"

namespace {

// Writes --help or --version. A text that did not reach standard output (a
// full disk, a closed pipe) is an error, not a success.
int show(const std::string& text) {
    clearStandardStreamError();
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
        std::fflush(stdout) == 0) {
        return exitDone;
    }
    std::cerr << programName << ": " << standardStream
              << ": Error writing standard output: " << standardStreamError().causeText() << '\n';
    return exitFileError;
}

}  // namespace

int main(int argc, char** argv) {
    // A reader that goes away ends the run through EPIPE, which cleans up
    // after itself; a signal to stop removes the temporary files first.
    prepareStandardStreams();
    removeTemporariesOnTerminationSignals();
    const ParsedCommandLine parsed = parseCommandLine(commandLineArguments(argc, argv));
    if (!parsed.ok()) {
        std::cerr << programName << ": " << parsed.error << '\n'
                  << "Try '" << programName << " --help' for more information.\n";
        return exitUsageError;
    }
    if (parsed.options.help) {
        return show(helpText());
    }
    if (parsed.options.version) {
        return show(std::string(programName) + ' ' + CUPRENA_VERSION + '\n');
    }
    if (!parsed.options.quiet) {
        for (const std::string& warning : parsed.warnings) {
            std::cerr << programName << ": warning: " << warning << '\n';
        }
    }
    return runConversions(parsed.options, std::cerr);
}
