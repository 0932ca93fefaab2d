#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/help_text.h"
#include "cli/messages.h"
#include "cli/run_conversions.h"
#include "cli/standard_streams.h"
#include "platform/file_exception.h"
#include "platform/temporary_registry.h"

namespace {

// Writes --help or --version. A text that did not reach standard output (a
// full disk, a closed pipe) is an error, not a success.
int show(const std::string& text, Messages& messages) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
        std::fflush(stdout) == 0) {
        return exitDone;
    }
    const int error = errno;
    messages
        << programName << ": " << standardStream << ": Error writing standard output: "
        << CFileException(causeFromErrno(error, standardStream), error, standardStream).causeText()
        << '\n';
    return exitFileError;
}

}  // namespace

int main(int argc, char** argv) {
    Messages messages(STDERR_FILENO);
    // A reader that goes away ends the run through EPIPE, which cleans up
    // after itself; a signal to stop removes the temporary files first.
    std::signal(SIGPIPE, SIG_IGN);
    removeTemporariesOnTerminationSignals();
    const ParsedCommandLine parsed =
        parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok()) {
        messages << programName << ": " << parsed.error << '\n'
                 << "Try '" << programName << " --help' for more information.\n";
        return exitUsageError;
    }
    if (parsed.options.help) {
        return show(helpText(), messages);
    }
    if (parsed.options.version) {
        return show(std::string(programName) + ' ' + CUPRENA_VERSION + '\n', messages);
    }
    if (!parsed.options.quiet) {
        for (const std::string& warning : parsed.warnings) {
            messages << programName << ": warning: " << warning << '\n';
        }
    }
    return runConversions(parsed.options, messages);
}
