#pragma once

#include <string>
#include <vector>

#include "platform/temporary_registry.h"

// A folder of its own in the system's temporary folder ($TMPDIR or /tmp; the
// user's temporary folder on Windows), removed with everything in it when it
// goes: for designs that come from standard input, go to standard output, or
// are drawn from a stream. The folder and every file named through at() are
// registered, so a terminating signal removes them too.
class TemporaryFolder {
public:
    TemporaryFolder();  // throws CFileException when it cannot be made
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // The path of a file in the folder, registered as one to remove.
    std::string at(const std::string& name);

private:
    std::string path_;  // UTF-8, as every path inside the program
    TemporaryPath registration_;
    std::vector<TemporaryPath> files_;
};
