#pragma once

#include <string>

// The text of --help: every option with its default and range, and the exit
// statuses.
std::string helpText();
