#include "platform/paths.h"

std::size_t fileNameStart(std::string_view path) noexcept {
    // A multi-byte UTF-8 character never holds a byte below 0x80, so these
    // are always the characters themselves.
    const auto separator = path.find_last_of("\\/");
    if (separator != std::string_view::npos) {
        return separator + 1;
    }
    const bool drive = path.size() >= 2 && path[1] == ':' &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    return drive ? 2 : 0;
}
