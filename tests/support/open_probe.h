#pragma once

#include <string>

#include "platform/stdio_file.h"

// The cause with which opening `path` fails, CFileException::none when it
// opens; the file is closed again either way.
int causeOfOpen(const std::string& path, CStdioFile::Mode mode);

// True when nobody holds the file: it opens for reading without sharing.
bool isFree(const std::string& path);
