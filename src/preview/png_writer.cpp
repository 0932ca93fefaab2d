/*
 * Encodes a cairo image surface with libpng as an 8-bit RGB PNG and hands the bytes to a
 * cairo-style write callback. writePng creates libpng's structures and the row buffer. encode
 * converts each surface row from cairo's packed 32-bit pixels to three bytes and writes it. An
 * error inside libpng comes back through setjmp and makes writePng return false.
 */
#include "preview/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <memory>

namespace preview {

namespace {

struct Output {
    cairo_status_t (*write)(void*, const unsigned char*, unsigned int);
    void* closure;
};

// Recovers the Output given to png_set_write_fn and passes each chunk to cairo's writer.
void writeData(png_structp png, png_bytep data, png_size_t length) {
    const auto* output = static_cast<const Output*>(png_get_io_ptr(png));
    // A failed write is remembered by the writer's closure; libpng goes on.
    output->write(output->closure, data, static_cast<unsigned int>(length));
}

void flushData(png_structp) {}

// libpng reports an error by jumping back to encode(), which must therefore
// hold nothing that needs destroying: the row buffer lives with its caller.
bool encode(png_structp png, png_infop info, cairo_surface_t* image, png_bytep row) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* pixels = cairo_image_surface_get_data(image);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The Sub filter and compression level 1 favour speed over file size.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const unsigned char* source = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel;  // xRGB in the machine's byte order
            std::memcpy(&pixel, source + 4 * x, 4);
            // Reading through a uint32 makes the shifts independent of byte order: red is bits 16
            // to 23, green 8 to 15, blue the lowest, and the top byte is dropped.
            row[3 * x] = static_cast<png_byte>(pixel >> 16);
            row[3 * x + 1] = static_cast<png_byte>(pixel >> 8);
            row[3 * x + 2] = static_cast<png_byte>(pixel);
        }
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

bool writePng(cairo_surface_t* image,
              cairo_status_t (*write)(void* closure, const unsigned char* data,
                                      unsigned int length),
              void* closure) {
    // So that pending drawing has reached the pixel data that encode reads directly.
    cairo_surface_flush(image);
    Output output{write, closure};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    const auto row = std::make_unique<png_byte[]>(
        3 * static_cast<std::size_t>(cairo_image_surface_get_width(image)));
    bool done = false;
    if (info) {
        png_set_write_fn(png, &output, writeData, flushData);
        done = encode(png, info, image, row.get());
    }
    // Runs whether encode succeeded or not, releasing both structures.
    png_destroy_write_struct(&png, &info);
    return done;
}

}  // namespace preview
