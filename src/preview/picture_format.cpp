#include "preview/preview.h"

#include <cctype>
#include <optional>
#include <string>

// Apart from the drawing, so that cuprena-cli can check a picture's name
// without the preview module.
namespace preview {

std::optional<PictureFormat> pictureFormatFor(std::string_view path) {
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && slash > dot)) {
        return std::nullopt;
    }
    std::string extension(path.substr(dot + 1));
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (extension == "png") {
        return PictureFormat::png;
    }
    if (extension == "svg") {
        return PictureFormat::svg;
    }
    if (extension == "pdf") {
        return PictureFormat::pdf;
    }
    return std::nullopt;
}

}  // namespace preview
