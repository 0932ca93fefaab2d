#pragma once

#include <string>
#include <vector>

// The program's arguments, without its own name, in UTF-8. On Windows they
// are read from the command line as the system keeps it, in UTF-16, since
// `argv` holds them in the code page of the moment, which cannot hold every
// name.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// Sets up the standard streams for designs and messages. On POSIX systems
// SIGPIPE is ignored, so that a reader that goes away ends the run through
// EPIPE. On Windows they are put in binary mode, so that no CR is added
// before an LF and no Ctrl-Z ends what is read. A console's code page is
// left as the user set it: messages reach a console as UTF-16
// (writeToStandardStream).
void prepareStandardStreams() noexcept;
