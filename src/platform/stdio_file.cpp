// The text files' buffering and line-end translation, the same on every
// system; opening, reading and seeking are the system's (system_file.h).
#include "platform/stdio_file.h"

#include <algorithm>

#include "platform/file_exception.h"
#include "platform/system_file.h"

namespace {

constexpr char ctrlZ = '\x1a';

[[noreturn]] void raise(CFileException::Cause cause, int error, const std::string& path) {
    throw CFileException(cause, error, path);
}

}  // namespace

CStdioFile::CStdioFile() = default;

CStdioFile::~CStdioFile() {
    abandon();
}

void CStdioFile::open(const std::string& path, Mode mode, Sharing sharing) {
    abandon();
    if (mode == Mode::read) {
        openForReading(path, sharing);
    } else {
        output_.open(path,
                     mode == Mode::write ? SaveFile::Kind::regularFile : SaveFile::Kind::anyFile);
    }
    mode_ = mode;
    path_ = path;
    if (!buffer_ || bufferBlockSize_ != blockSize_) {
        // Room for what a refill keeps, a CR carried over from the last block,
        // and the slack that readers of the window and the LF expansion may
        // touch. Not zero-filled: a small design touches only its first pages.
        buffer_ = std::make_unique_for_overwrite<char[]>(blockSize_ + windowKeep + 1 + windowSlack);
        bufferBlockSize_ = blockSize_;
    }
    resetBuffers();
}

void CStdioFile::resetBuffers() {
    pos_ = end_ = buffer_.get();
    pendingCr_ = false;
    inputEnded_ = false;
    endedAtCtrlZ_ = false;
    heldFromStart_ = true;
    outPos_ = outEnd_ = nullptr;
    if (output_.isOpen() && mode_ != Mode::read) {
        outPos_ = buffer_.get();
        outEnd_ = outPos_ + blockSize_;
    }
}

void CStdioFile::readBlock() {
    if (!fd_ || mode_ != Mode::read) {
        raise(CFileException::invalidFile, badDescriptorError, path_);
    }
    // What the window still holds moves to the front; the block follows it.
    char* const base = buffer_.get();
    if (pos_ != base) {
        heldFromStart_ = false;
    }
    const auto kept = static_cast<std::size_t>(end_ - pos_);
    std::memmove(base, pos_, kept);
    pos_ = base;
    end_ = base + kept;
    while (!inputEnded_) {
        char* const start = end_;
        std::size_t carried = 0;
        if (pendingCr_) {
            start[0] = '\r';
            carried = 1;
            pendingCr_ = false;
        }
        const std::size_t got = readSome(fd_.get(), start + carried, blockSize_, path_);
        char* e = start + carried + got;
        if (got == 0) {
            inputEnded_ = true;
        } else if (void* z = std::memchr(start + carried, ctrlZ, got)) {
            e = static_cast<char*>(z);
            inputEnded_ = true;
            endedAtCtrlZ_ = true;
        }

        // CR LF becomes LF in place. A CR that ends the block is held back
        // until the next block shows whether an LF follows it.
        e = start + collapseLineEnds(start, static_cast<std::size_t>(e - start));
        if (e > start && e[-1] == '\r' && !inputEnded_) {
            pendingCr_ = true;
            --e;
        }
        end_ = e;
        // Whatever readers load past the window is the same on every run.
        std::memset(end_, 0, windowSlack);
        if (end_ > start) {
            return;
        }
    }
}

std::size_t CStdioFile::readPieceSlow(char* buffer, std::size_t want) {
    std::size_t got = 0;
    while (got < want) {
        if (pos_ == end_) {
            readBlock();
            if (pos_ == end_) {
                break;
            }
        }
        const std::size_t avail = std::min(static_cast<std::size_t>(end_ - pos_), want - got);
        const void* lf = std::memchr(pos_, '\n', avail);
        const std::size_t take =
            lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - pos_) + 1 : avail;
        std::memcpy(buffer + got, pos_, take);
        pos_ += take;
        got += take;
        if (lf) {
            break;
        }
    }
    buffer[got] = '\0';
    return got;
}

void CStdioFile::writeTextSlow(std::string_view text) {
    while (!text.empty()) {
        if (outEnd_ - outPos_ < 2) {
            flush();
        }
        const std::size_t chunk =
            std::min(text.size(), static_cast<std::size_t>(outEnd_ - outPos_) / 2);
        outPos_ = expandLineFeeds(outPos_, text.data(), chunk);
        text.remove_prefix(chunk);
    }
}

void CStdioFile::flush() {
    if (!output_.isOpen() || mode_ == Mode::read) {
        raise(CFileException::invalidFile, badDescriptorError, path_);
    }
    char* const start = buffer_.get();
    const auto size = static_cast<std::size_t>(outPos_ - start);
    outPos_ = start;  // what fails to go out now is lost, not retried
    output_.write(start, size);
}

void CStdioFile::rewind() {
    if (!isOpen()) {
        raise(CFileException::invalidFile, badDescriptorError, path_);
    }
    if (mode_ != Mode::read) {
        flush();
        output_.rewind();
    } else if (heldFromStart_) {
        // Everything read so far is still buffered: the file's offset and
        // the carried CR stay as they are, and reading goes on behind it.
        pos_ = buffer_.get();
        return;
    } else {
        seekToStart(fd_.get(), path_);
    }
    resetBuffers();
}

void CStdioFile::close() {
    if (!isOpen()) {
        return;
    }
    try {
        if (mode_ != Mode::read) {
            flush();
            output_.commit();
        } else {
            closeChecked(fd_.release(), path_);
        }
    } catch (const CFileException&) {
        abandon();
        throw;
    }
    resetBuffers();
}

void CStdioFile::abandon() noexcept {
    output_.cancel();
    fd_.reset();
    if (buffer_) {
        resetBuffers();
    }
}
