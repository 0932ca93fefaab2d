// The registry of temporary paths on Windows. Windows has no signals to
// block: Ctrl+C and Ctrl+Break, or the console closing, run a handler on a
// thread of their own, so the registry is guarded by a lock that the handler
// takes too, and keeps until the program has ended. The handler closes the
// handles that hold temporary files (temporary_handles.h), then removes the
// files and the folders.
#include <windows.h>

#include <cstring>
#include <mutex>

#include "platform/registry_entries.h"
#include "platform/temporary_registry.h"
#include "platform/win32/system_path.h"
#include "platform/win32/temporary_handles.h"

namespace {

struct Entry {
    bool used = false;
    TemporaryPath::Kind kind = TemporaryPath::Kind::file;
    std::string path;
    HANDLE open = nullptr;  // the handle that holds the file, if any
};

std::recursive_mutex& registryLock() {
    static std::recursive_mutex lock;
    return lock;
}

Entry entries[TemporaryPath::capacity];

}  // namespace

int addRegistryEntry(const char* path, int isFolder) noexcept {
    if (*path == '\0') {
        return -1;
    }
    try {
        const std::lock_guard held(registryLock());
        for (std::size_t i = 0; i < TemporaryPath::capacity; ++i) {
            if (!entries[i].used) {
                entries[i].path = path;
                entries[i].kind =
                    isFolder ? TemporaryPath::Kind::folder : TemporaryPath::Kind::file;
                entries[i].open = nullptr;
                entries[i].used = true;
                return static_cast<int>(i);
            }
        }
    } catch (...) {
    }
    return -1;
}

void removeRegistryEntry(int slot) noexcept {
    const std::lock_guard held(registryLock());
    entries[slot].used = false;
    entries[slot].open = nullptr;
}

void holdTemporaryOpen(const std::string& path, HANDLE handle) noexcept {
    const std::lock_guard held(registryLock());
    for (Entry& entry : entries) {
        if (entry.used && entry.kind == TemporaryPath::Kind::file && entry.path == path) {
            entry.open = handle;
            return;
        }
    }
}

void letGoTemporaryOpen(HANDLE handle) noexcept {
    const std::lock_guard held(registryLock());
    for (Entry& entry : entries) {
        if (entry.used && entry.open == handle) {
            entry.open = nullptr;
        }
    }
}

namespace {

BOOL WINAPI removeTemporariesAndEnd(DWORD) {
    // The lock is never given back: the run, stopped at its next change to
    // the registry, can neither make a temporary file anew nor commit one.
    registryLock().lock();
    for (const TemporaryPath::Kind kind :
         {TemporaryPath::Kind::file, TemporaryPath::Kind::folder}) {
        for (std::size_t i = TemporaryPath::capacity; i-- > 0;) {
            if (entries[i].used && entries[i].kind == kind) {
                const std::wstring path = systemPath(entries[i].path);
                if (kind == TemporaryPath::Kind::file) {
                    // The run stops at its next use of the handle; the
                    // program ends before it could do anything with that.
                    if (entries[i].open != nullptr) {
                        CloseHandle(entries[i].open);
                    }
                    DeleteFileW(path.c_str());
                } else {
                    RemoveDirectoryW(path.c_str());
                }
            }
        }
    }
    // As the system's own handler ends a program, so that the status says
    // the run was interrupted rather than done.
    ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace

TerminationSignalsHeld::TerminationSignalsHeld() noexcept {
    registryLock().lock();
}

TerminationSignalsHeld::~TerminationSignalsHeld() {
    registryLock().unlock();
}

void removeTemporariesOnTerminationSignals() {
    SetConsoleCtrlHandler(removeTemporariesAndEnd, TRUE);
}
