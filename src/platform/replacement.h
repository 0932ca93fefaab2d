#pragma once

#include <sys/types.h>
#include <string>

// Helpers for writing a new version of a file beside it and putting it in
// place whole with one rename.

// The file that `path` finally names when its symbolic links are followed
// (a dangling link gives the path it points to). Throws CFileException
// against `path` for a loop or a link that cannot be read.
std::string followLinks(const std::string& path);

// Creates a new, empty file in the folder of `target`, under a name that
// says whose it is ("_oard.pcb.cuprena-k3Xq9z.tmp"), and returns its
// descriptor; `temporaryPath` receives its path. A new file gets 0666 less
// the umask. Failures throw CFileException against `reportedPath`.
int createTemporaryBeside(const std::string& target, const std::string& reportedPath,
                          std::string& temporaryPath);
