#pragma once

#include <string>
#include <vector>

// The program's arguments, without its own name, in UTF-8. On Windows they
// are read from the command line as the system keeps it, in UTF-16, since
// `argv` holds them in the code page of the moment, which cannot hold every
// name.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// Sets up the standard streams for designs and messages: on Windows in
// binary mode, so that no CR is added before an LF and no Ctrl-Z ends what
// is read, and with a console, if there is one, showing UTF-8. Nothing to do
// on POSIX systems.
void prepareStandardStreams() noexcept;
