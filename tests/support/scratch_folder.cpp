/*
 * Removes a scratch folder when it goes, writes test files into it, and offers helpers that count
 * a folder's entries, read a whole file and turn LF line ends into CR LF. The constructor is
 * defined per platform. write() throws when the final flush fails, so a test never goes on with a
 * half-written file.
 */
#include "support/scratch_folder.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

ScratchFolder::~ScratchFolder() {
    // Errors are dropped because a destructor must not throw, and a folder left behind only wastes
    // space.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ScratchFolder::write(std::string_view name, std::string_view bytes) const {
    const std::string path = at(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path);
    }
    return path;
}

std::size_t entryCount(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                  std::filesystem::directory_iterator{}));
}

std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string crlf(std::string_view text) {
    std::string out;
    // Reserves room for one added CR per eight input bytes as a guess; more line ends just grow
    // the string.
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}
