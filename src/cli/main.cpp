#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/conversion.h"
#include "platform/temporary_registry.h"

int main(int argc, char** argv) {
    // A reader that goes away ends the run through EPIPE, which cleans up
    // after itself; a signal to stop removes the temporary files first.
    std::signal(SIGPIPE, SIG_IGN);
    removeTemporariesOnTerminationSignals();
    const ParsedCommandLine parsed =
        parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok()) {
        std::cerr << programName << ": " << parsed.error << '\n'
                  << "Try '" << programName << " --help' for more information.\n";
        return exitUsageError;
    }
    if (parsed.options.help) {
        std::cout << helpText();
        return exitDone;
    }
    if (parsed.options.version) {
        std::cout << programName << ' ' << CUPRENA_VERSION << '\n';
        return exitDone;
    }
    return runConversions(parsed.options, std::cerr);
}
