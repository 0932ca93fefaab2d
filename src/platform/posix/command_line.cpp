/*
 * Returns the arguments after argv[0], and ignores SIGPIPE so that writing to a closed pipe fails
 * with EPIPE.
 */
#include "platform/command_line.h"

#include <csignal>

std::vector<std::string> commandLineArguments(int argc, char** argv) {
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

void prepareStandardStreams() noexcept {
    std::signal(SIGPIPE, SIG_IGN);
}
