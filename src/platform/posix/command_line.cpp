#include "platform/command_line.h"

std::vector<std::string> commandLineArguments(int argc, char** argv) {
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

void prepareStandardStreams() noexcept {}
