#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/file_exception.h"

// "-" names standard input as an INPUT and standard output as the output.
inline constexpr const char* standardStream = "-";

// The descriptor that an INPUT names when it is a stream rather than a
// design on disk: "-", "/dev/stdin", "/dev/fd/N" and "/proc/self/fd/N".
// Such an input is spooled, and its output goes where that of "-" goes.
std::optional<int> inputStream(const std::string& argument);

// Whether the "_" name of an input may be made: never inside /dev or /proc
// (/dev/shm, a plain file system for shared files, excepted).
bool mayHoldOutputBeside(const std::string& outputPath);

// Whether standard output is the very file (a regular one) that the
// descriptor, or the path, names: writing there would change an input.
bool standardOutputIs(int fd);
bool standardOutputIs(const std::string& path);

// Copies all of the stream `fd` into a new file at `path`. The conversion
// reads its input from the start more than once, which a pipe cannot do.
// Throws CFileException: against `name` for a failed read, `path` for a write.
void spoolInput(int fd, const std::string& name, const std::string& path);

// Copies the file at `path` to standard output. Throws CFileException:
// against `path` for a failed read, against "-" for a failed write (EPIPE
// when the reader has gone).
void copyToStandardOutput(const std::string& path);

// Writes all of `text`, UTF-8, to the standard stream `fd`: a console shows
// its characters whatever code page it is set to, and is left set to it; a
// file or a pipe gets the bytes unchanged. A stream that is closed or full
// loses the text, silently: the caller's exit status tells how the run ended.
void writeToStandardStream(int fd, std::string_view text) noexcept;

// The failure of the C library's last write to a standard stream, against
// "-": errno on POSIX, the system's error behind the C runtime's on Windows.
// clearStandardStreamError() forgets an earlier one before the writes.
void clearStandardStreamError() noexcept;
CFileException standardStreamError();
