#pragma once

#include <cstddef>
#include <string>

// What the text files ask of the system for a file they read, in each
// system's implementation beside CStdioFile::openForReading. Descriptors are
// those of UniqueFd. Failures throw CFileException against `path`.

// The system's error number for a descriptor that is not open.
extern const int badDescriptorError;

// Reads at most `size` bytes; 0 only at the end of the file.
std::size_t readSome(int fd, char* buffer, std::size_t size, const std::string& path);

// Back to the file's first byte.
void seekToStart(int fd, const std::string& path);

// Closes the descriptor, reporting a failure.
void closeChecked(int fd, const std::string& path);
