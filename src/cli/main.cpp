#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/conversion.h"
#include "platform/command_line.h"

int main(int argc, char** argv) {
    prepareStandardStreams();
    const ParsedCommandLine parsed = parseCommandLine(commandLineArguments(argc, argv));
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
