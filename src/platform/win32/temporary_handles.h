#pragma once

#include <windows.h>

#include <string>

// Which open handle holds a registered temporary file. Windows removes
// neither a file that is open without delete sharing nor the folder that
// holds it, so Ctrl+C closes these handles before it removes the paths: the
// spool of standard input while it is read, a new output while it is
// written.

// Notes that `handle` holds the temporary file `path`; a path that is not
// registered is let be.
void holdTemporaryOpen(const std::string& path, HANDLE handle) noexcept;

// Forgets `handle`, which its owner is about to close.
void letGoTemporaryOpen(HANDLE handle) noexcept;
