#pragma once

#include <filesystem>
#include <string>

// A folder of its own in the temporary folder ($TMPDIR or /tmp), removed with
// everything in it when it goes: for designs that come from standard input,
// go to standard output, or are drawn from a stream.
class TemporaryFolder {
public:
    TemporaryFolder();  // throws CFileException when it cannot be made
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::string at(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};
