#pragma once

#include <cstddef>
#include <string>

#include "platform/temporary_registry.h"
#include "platform/unique_fd.h"

// An output written whole or not at all, for designs and pictures alike.
//
// open() first opens an existing file at the path for writing, without
// changing it, and holds it with an exclusive lock: a file the user may not
// write is refused (cause 5), one that another holds, an input above all,
// with cause 11. What is written then goes to a temporary file beside it,
// which commit() syncs and renames over the path (through symbolic links,
// onto the file they name, with the old file's permission bits). Until then,
// and for good after cancel() or a failure, the path keeps what it held. The
// temporary file is known to the signal handler, so a signal leaves nothing
// behind either.
//
// A device, FIFO or socket, where streams are allowed, is written directly
// as it goes; opening a FIFO waits for its reader, as any writer does.
//
// Every failure throws CFileException against the path as given.
class SaveFile {
public:
    enum class Kind {
        regularFile,  // anything but a regular file is refused with cause 6
        anyFile,      // a device, FIFO or socket is written as a stream
    };

    SaveFile() = default;
    ~SaveFile() { cancel(); }
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    void open(const std::string& path, Kind kind);
    bool isOpen() const noexcept { return static_cast<bool>(fd_); }
    const std::string& path() const noexcept { return path_; }
    // Whether commit() puts a new file in place, as opposed to a stream.
    bool replacesWhole() const noexcept { return !temporaryPath_.empty(); }

    // Writes all of it, or throws.
    void write(const char* data, std::size_t size);
    // Back to the first byte written (a stream cannot: cause 9).
    void rewind();
    // Puts the new file in place, or closes the stream. If that fails the
    // file is cancelled and the failure thrown.
    void commit();
    // Drops what was written: a temporary file is removed.
    void cancel() noexcept;

private:
    [[noreturn]] void fail(int error);

    std::string path_;
    std::string targetPath_;     // the file the path names, its links followed
    std::string temporaryPath_;  // empty for a stream
    TemporaryPath registration_;
    UniqueFd held_;  // the existing file, locked until it is replaced
    UniqueFd fd_;    // what is written: the temporary file or the stream
};
