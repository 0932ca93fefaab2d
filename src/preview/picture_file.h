#pragma once

#include <cstddef>
#include <string>

namespace preview {

// A picture being written. A regular file (or a new one) is written into a
// temporary file beside it, which commit() syncs and renames over the path
// whole; until then, and for good if anything fails, the path keeps what it
// held. A device or FIFO that the path names is written directly. Every
// failure throws CFileException against the picture's path.
class PictureFile {
public:
    explicit PictureFile(const std::string& path);
    ~PictureFile();  // abandons a picture not committed
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    const std::string& path() const { return path_; }
    void write(const unsigned char* data, std::size_t size);
    void commit();

private:
    void fail(int error);
    void abandon() noexcept;

    std::string path_;
    std::string targetPath_;     // the file the path names, its links followed
    std::string temporaryPath_;  // empty for a device or FIFO
    int fd_ = -1;
};

}  // namespace preview
