/*
 * Creates a folder with a random name under the system's temporary directory, registered as a
 * temporary folder, and removes it with all its contents when destroyed; at() gives paths inside
 * it and registers each as a temporary file.
 */
#include "platform/temporary_folder.h"

#include <windows.h>

#include <filesystem>
#include <random>
#include <system_error>

#include "platform/win32/system_path.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/windows_error.h"

TemporaryFolder::TemporaryFolder() {
    wchar_t base[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, base);
    // When GetTempPathW fails and returns 0, the current folder is used instead.
    const std::string folder = length == 0 ? std::string(".\\") : narrow({base, length});
    std::random_device seed;
    std::mt19937_64 generator{seed()};
    for (int attempt = 0;; ++attempt) {
        const std::string candidate =
            folder + "cuprena-" + std::to_string(generator() % 1000000000);
        const TerminationSignalsHeld held;
        if (CreateDirectoryW(systemPath(candidate).c_str(), nullptr)) {
            path_ = candidate;
            registration_ = TemporaryPath(candidate, TemporaryPath::Kind::folder);
            return;
        }
        const DWORD error = GetLastError();
        // A name that already exists is retried with a new random number; other errors, or a clash
        // on the 101st attempt, are thrown.
        if (error != ERROR_ALREADY_EXISTS || attempt == 100) {
            raiseWindowsError(error, candidate);
        }
    }
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // Errors go into `ignored`, so the destructor never throws.
    std::filesystem::remove_all(std::filesystem::path(systemPath(path_)), ignored);
}

std::string TemporaryFolder::at(const std::string& name) {
    // No file is created here; the path is only built and registered.
    std::string path = path_ + '\\' + name;
    files_.emplace_back(path, TemporaryPath::Kind::file);
    return path;
}
