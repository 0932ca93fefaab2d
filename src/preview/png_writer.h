#pragma once

#include <cairo.h>

namespace preview {

// Writes an RGB24 image surface as an 8-bit RGB PNG through `write`, which
// is told each piece of the file in turn. Flat pictures of few colours
// compress well without libpng's search for the best filter of each row and
// at zlib's fastest level; cairo's own writer does both and takes about twice
// as long (bench/README.md, "Preview"). Returns false when libpng failed.
bool writePng(cairo_surface_t* image,
              cairo_status_t (*write)(void* closure, const unsigned char* data,
                                      unsigned int length),
              void* closure);

}  // namespace preview
