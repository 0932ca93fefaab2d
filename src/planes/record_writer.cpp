/*
 * Builds, once per writer, the text that ends each plane's outline records: the plane's
 * enlargement, a blank, its layer and CR LF.
 */
#include "planes/record_writer.h"

namespace {

std::size_t composeSuffix(char* text, std::int32_t width, std::int32_t layer) {
    char* out = pcbfile::writeInteger(text, width);
    *out++ = ' ';
    out = pcbfile::writeInteger(out, layer);
    out[0] = '\r';
    out[1] = '\n';
    // The length counts the CR LF: width 10 and layer 9 give "10 9\r\n", 6 bytes.
    return static_cast<std::size_t>(out + 2 - text);
}

}  // namespace

RecordWriter::RecordWriter(CStdioFile& output, const PlaneOptions& options)
    : output_(output),
      groundSuffixLength_(
          composeSuffix(groundSuffix_, options.groundEnlargement, pcbfile::layer::groundPlane)),
      powerSuffixLength_(
          composeSuffix(powerSuffix_, options.powerEnlargement, pcbfile::layer::powerPlane)) {}
