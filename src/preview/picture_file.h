#pragma once

#include <cstddef>
#include <string>

#include "platform/save_file.h"

namespace preview {

// A picture being written, as a design is: through a SaveFile, so an existing
// picture is opened for writing and locked first (a read-only one is refused
// with cause 5), a regular file is replaced whole by commit(), and a device or
// FIFO is written as a stream (a FIFO once its reader is there). Every
// failure throws CFileException against the picture's path; a picture not
// committed leaves the path as it was.
class PictureFile {
public:
    explicit PictureFile(const std::string& path);

    const std::string& path() const { return file_.path(); }
    void write(const unsigned char* data, std::size_t size);
    void commit();

private:
    SaveFile file_;
};

}  // namespace preview
