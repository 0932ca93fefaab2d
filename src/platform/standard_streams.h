#pragma once

#include <string>

// "-" names standard input as an INPUT and standard output as the output.
inline constexpr const char* standardStream = "-";

// Copies all of standard input into a new file at `path`. The conversion
// reads its input from the start more than once, which a pipe cannot do.
// Throws CFileException: against "-" for a failed read, `path` for a write.
void spoolStandardInput(const std::string& path);

// Copies the file at `path` to standard output. Throws CFileException:
// against `path` for a failed read, against "-" for a failed write.
void copyToStandardOutput(const std::string& path);
