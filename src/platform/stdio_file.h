#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_identity.h"
#include "platform/line_feeds.h"
#include "platform/save_file.h"
#include "platform/unique_fd.h"

// A buffered design file in text mode, held without sharing (a file read may
// be shared with other readers).
//
// On disk a line ends with CR LF; in memory with LF. Reading turns CR LF into
// LF, keeps a CR that no LF follows, and ends the input at the first byte 0x1A.
// Writing turns every LF into CR LF. The file is read and written in large
// blocks; pieces and texts are served from the block buffers.
//
// A file opened for writing is never changed in place: it is written through
// a SaveFile, into a temporary file beside it, which close() puts in its place
// whole. Until then, and for good when the writing fails or is abandoned, the
// path keeps what it held.
//
// Every failure throws CFileException with the cause of the system's error
// and the error number itself.
class CStdioFile {
public:
    enum class Mode {
        read,   // an existing regular file, from its start
        write,  // a regular file, new or replaced; anything else is refused (cause 6)
        // As write, but a device, FIFO or socket is written directly, as it
        // goes: for outputs such as /dev/null or a pipe.
        writeStream,
    };

    // How a file read is held: against every other open through this class,
    // or against writers only, so that any number of readers may share it.
    enum class Sharing {
        exclusive,
        readers,
    };

#ifdef CUPRENA_TEXT_BLOCK_SIZE
    // Fuzzing uses tiny blocks so that small inputs cross block boundaries.
    static constexpr std::size_t blockSize = CUPRENA_TEXT_BLOCK_SIZE;
#else
    static constexpr std::size_t blockSize = std::size_t{1} << 18;
#endif
    static constexpr std::size_t minBlockSize = 256;

    CStdioFile();
    ~CStdioFile();  // abandons the file: what was written but not closed is lost
    CStdioFile(const CStdioFile&) = delete;
    CStdioFile& operator=(const CStdioFile&) = delete;

    // Reading opens an existing regular file at its start; opening never
    // waits (a FIFO is refused with cause 6, a folder with cause 5). Writing
    // opens and locks an existing file without changing it, then starts the
    // temporary file beside it. Another open of a held file fails with cause 11,
    // except a reading one of a file that readers share. `sharing` is for reading
    // only: a file written is always held exclusively.
    void open(const std::string& path, Mode mode, Sharing sharing = Sharing::exclusive);
    bool isOpen() const noexcept {
        return static_cast<bool>(fd_) || output_.isOpen();
    }
    const std::string& path() const noexcept {
        return path_;
    }
    // Reading: the file as it was when it was opened.
    const FileIdentity& identity() const noexcept {
        return identity_;
    }
    // Writing: whether close() replaces the file whole (a regular file), as
    // opposed to a stream written as it goes.
    bool replacesWhole() const noexcept {
        return output_.replacesWhole();
    }

    // The size of the blocks read and written: blockSize unless another, at
    // least minBlockSize, is set before open(). Small blocks let tests cross
    // block boundaries with small designs.
    void setBlockSize(std::size_t size) noexcept {
        blockSize_ = size < minBlockSize ? minBlockSize : size;
    }

    // Reading without copying: the translated characters buffered and not yet
    // read. At least windowSlack readable bytes follow the window (their
    // values mean nothing), so a reader may load past its end in fixed-size
    // steps. consume(n) takes n characters of it; readPiece and fillWindow
    // refill it when it runs dry. The window is valid until the next read,
    // fillWindow or rewind.
    static constexpr std::size_t windowSlack = 64;
    std::string_view window() const noexcept {
        return {pos_, static_cast<std::size_t>(end_ - pos_)};
    }
    void consume(std::size_t count) noexcept {
        pos_ += count;
    }
    // Makes the window hold at least `count` characters (at most windowKeep),
    // or all that is left of the input: what the window holds moves to the
    // front of the buffer and the next block is read behind it. Returns the
    // window; one shorter than `count` holds the rest of the input.
    static constexpr std::size_t windowKeep = 64;
    std::string_view fillWindow(std::size_t count) {
        count = count < windowKeep ? count : windowKeep;
        while (static_cast<std::size_t>(end_ - pos_) < count && !inputEnded_) {
            readBlock();
        }
        return window();
    }

    // Reads characters up to and including the next LF, but at most size - 1,
    // into `buffer` and terminates them with NUL. Returns how many characters
    // were stored (a NUL among them included); 0 only at the end of the input.
    std::size_t readPiece(char* buffer, std::size_t size) {
        const std::size_t want = size - 1;
        if (static_cast<std::size_t>(end_ - pos_) >= want) {
            const void* lf = std::memchr(pos_, '\n', want);
            const std::size_t take =
                lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - pos_) + 1 : want;
            std::memcpy(buffer, pos_, take);
            pos_ += take;
            buffer[take] = '\0';
            return take;
        }
        return readPieceSlow(buffer, want);
    }

    // Appends the text up to its first NUL.
    void writeText(const char* text) {
        writeText(std::string_view(text, std::strlen(text)));
    }
    // Appends the text, each LF as CR LF.
    void writeText(std::string_view text) {
        if (text.size() * 2 <= static_cast<std::size_t>(outEnd_ - outPos_)) {
            outPos_ = expandLineFeeds(outPos_, text.data(), text.size());
        } else {
            writeTextSlow(text);
        }
    }
    // Appends text as it is to go to disk, with no translation: reserve(n)
    // gives room for n characters (n at most minBlockSize), writing out what
    // is buffered first if need be; commit(end) appends what was stored there
    // up to `end`.
    char* reserve(std::size_t count) {
        if (static_cast<std::size_t>(outEnd_ - outPos_) < count) {
            flush();
        }
        return outPos_;
    }
    void commit(char* end) noexcept {
        outPos_ = end;
    }

    // Reading: whether the input has met a byte 0x1A, which ends it before
    // the file's end.
    bool endedAtCtrlZ() const noexcept {
        return endedAtCtrlZ_;
    }

    // Back to the first character. Writing: writes out what is buffered and
    // starts the file again. Reading: a buffer that still holds the input
    // from its first character is served again without reading it twice (a
    // small design, read once for its header and once for the pass).
    void rewind();

    // Reading: closes. Writing: writes out what is buffered, syncs it to disk
    // and puts the new file in place of the old (through a symbolic link, onto
    // the file it names, with the old file's permission bits). If any of that
    // fails the file is abandoned and the failure is thrown.
    void close();

    // Lets go of the file without finishing it: a temporary file is removed,
    // so the path keeps what it held before open().
    void abandon() noexcept;

private:
    void openForReading(const std::string& path, Sharing sharing);
    std::size_t readPieceSlow(char* buffer, std::size_t want);
    void readBlock();
    void writeTextSlow(std::string_view text);
    void flush();
    void resetBuffers();

    UniqueFd fd_;      // reading
    SaveFile output_;  // writing
    Mode mode_ = Mode::read;
    std::string path_;
    FileIdentity identity_;
    std::size_t blockSize_ = blockSize;
    std::unique_ptr<char[]> buffer_;
    std::size_t bufferBlockSize_ = 0;  // the block size buffer_ was made for
    // Reading: translated characters not yet handed out.
    char* pos_ = nullptr;
    char* end_ = nullptr;
    bool pendingCr_ = false;   // a CR at a block's end, waiting to see its successor
    bool inputEnded_ = false;  // end of file or 0x1A reached: nothing more to read
    bool endedAtCtrlZ_ = false;
    bool heldFromStart_ = false;  // the buffer begins at the input's first character
    // Writing: translated characters not yet written.
    char* outPos_ = nullptr;
    char* outEnd_ = nullptr;
};
