#pragma once

#include <string>

// The messages of a design file that cannot be opened, as the program reports
// them; `cause` is the CFileException cause.
inline std::string readingMessage(int cause) {
    return "Error opening file for reading.  Code: " + std::to_string(cause);
}

inline std::string writingMessage(int cause) {
    return "Error opening file for writing.  Code: " + std::to_string(cause);
}

// The line cuprena-cli writes on standard error for a file it cannot use.
inline std::string cliFileError(const std::string& path, const std::string& message) {
    return "cuprena-cli: " + path + ": " + message + "\n";
}

// cuprena-cli adds to an open error what the dialog leaves out: the system's
// words, or why the file is held ("Code: 2 (No such file or directory)").
inline std::string withReason(const std::string& message, const std::string& reason) {
    return message + " (" + reason + ")";
}
