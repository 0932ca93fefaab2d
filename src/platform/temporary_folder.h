#pragma once

#include <string>

// A folder of its own in the system's temporary folder ($TMPDIR or /tmp, the
// user's temporary folder on Windows), removed with everything in it when it
// goes: for designs that come from standard input, go to standard output, or
// are drawn from a stream.
class TemporaryFolder {
public:
    TemporaryFolder();  // throws CFileException when it cannot be made
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // The path of `name` inside the folder.
    std::string at(const std::string& name) const { return path_ + '/' + name; }

private:
    std::string path_;
};
