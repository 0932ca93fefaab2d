/*
 * Only "/" separates: "a/b.pcb" gives 2, "b.pcb" gives 0.
 */
#include "platform/paths.h"

std::size_t fileNameStart(std::string_view path) noexcept {
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}
