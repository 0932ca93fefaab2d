#pragma once

#include <string>

// The input path with the first character of its file name (after the last
// "/") replaced by "_"; a character of several UTF-8 bytes is replaced whole.
std::string outputPathFor(const std::string& inputPath);
