#pragma once

#include <sys/types.h>
#include <string>

#include "platform/unique_fd.h"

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

// Puts the finished temporary file behind `fd` in place of `target`: syncs
// it, closes it and renames it over `target` (then syncs the folder, as a
// courtesy). `fd` is closed whatever happens; `temporaryPath` is emptied once
// the file is in place. Returns 0, or the errno of the step that failed, in
// which case the temporary file is still there for dropTemporary.
int putInPlace(UniqueFd& fd, std::string& temporaryPath, const std::string& target) noexcept;

// Lets go of an unfinished temporary file: closes `fd`, if open, and removes
// the file, if any, so that the path it was meant for keeps what it held.
void dropTemporary(UniqueFd& fd, std::string& temporaryPath) noexcept;
