/*
 * Passes a picture's bytes to a SaveFile opened for any kind of file; commit finishes it.
 */
#include "preview/picture_file.h"

namespace preview {

PictureFile::PictureFile(const std::string& path) {
    file_.open(path, SaveFile::Kind::anyFile);
}

void PictureFile::write(const unsigned char* data, std::size_t size) {
    file_.write(reinterpret_cast<const char*>(data), size);
}

void PictureFile::commit() {
    file_.commit();
}

}  // namespace preview
