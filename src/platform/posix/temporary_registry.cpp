/*
 * Keeps a fixed table of temporary paths that a handler for SIGINT, SIGTERM and SIGHUP deletes
 * before letting the signal end the process as it would by default. Adding and removing entries
 * block those signals in the calling thread through TerminationSignalsHeld, so the handler there
 * never sees a half-written slot. The handler unlinks files before removing folders, since rmdir
 * only removes empty ones.
 */
#include "platform/temporary_registry.h"
#include "platform/registry_entries.h"

#include <signal.h>

#include <unistd.h>
#include <climits>
#include <cstring>

namespace {

constexpr int terminationSignals[] = {SIGINT, SIGTERM, SIGHUP};

struct Entry {
    // Set only after path and kind are written, so a used slot is always complete.
    volatile sig_atomic_t used;
    TemporaryPath::Kind kind;
    char path[PATH_MAX];
};

// Static storage starts zeroed, so every slot starts unused.
Entry entries[TemporaryPath::capacity];

}  // namespace

int addRegistryEntry(const char* path, int isFolder) noexcept {
    const std::size_t length = std::strlen(path);
    // PATH_MAX counts the terminator, so a path must be shorter than it.
    if (length == 0 || length >= PATH_MAX) {
        return -1;
    }
    const TerminationSignalsHeld held;
    for (std::size_t i = 0; i < TemporaryPath::capacity; ++i) {
        if (!entries[i].used) {
            // length + 1 copies the terminator too.
            std::memcpy(entries[i].path, path, length + 1);
            entries[i].kind = isFolder ? TemporaryPath::Kind::folder : TemporaryPath::Kind::file;
            entries[i].used = 1;
            return static_cast<int>(i);
        }
    }
    return -1;
}

void removeRegistryEntry(int slot) noexcept {
    const TerminationSignalsHeld held;
    entries[slot].used = 0;
}

namespace {

sigset_t terminationSet() noexcept {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : terminationSignals) {
        sigaddset(&set, signal);
    }
    return set;
}

// Only calls that are safe in a signal handler: unlink, rmdir, sigaction,
// sigprocmask and raise.
void removeTemporariesAndEnd(int signal) {
    // Walks from the last slot down, files in a first pass and folders in a second.
    for (std::size_t i = TemporaryPath::capacity; i-- > 0;) {
        if (entries[i].used && entries[i].kind == TemporaryPath::Kind::file) {
            ::unlink(entries[i].path);
        }
    }
    for (std::size_t i = TemporaryPath::capacity; i-- > 0;) {
        if (entries[i].used && entries[i].kind == TemporaryPath::Kind::folder) {
            ::rmdir(entries[i].path);
        }
    }
    // Back to the default action, then unblocked and raised again, so the process ends by this
    // signal as if no handler had run.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, nullptr);
    sigset_t just;
    sigemptyset(&just);
    sigaddset(&just, signal);
    ::sigprocmask(SIG_UNBLOCK, &just, nullptr);
    ::raise(signal);
}

}  // namespace

TerminationSignalsHeld::TerminationSignalsHeld() noexcept {
    const sigset_t set = terminationSet();
    // previous_ is raw storage for the old mask; this checks that a sigset_t fits.
    static_assert(sizeof(sigset_t) <= sizeof previous_);
    sigset_t previous;
    ::pthread_sigmask(SIG_BLOCK, &set, &previous);
    std::memcpy(previous_, &previous, sizeof previous);
}

TerminationSignalsHeld::~TerminationSignalsHeld() {
    sigset_t previous;
    std::memcpy(&previous, previous_, sizeof previous);
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void removeTemporariesOnTerminationSignals() {
    struct sigaction action {};
    action.sa_handler = removeTemporariesAndEnd;
    // While one signal cleans up, the others wait: the registry is walked once.
    action.sa_mask = terminationSet();
    for (const int signal : terminationSignals) {
        struct sigaction current {};
        // A signal already ignored stays ignored.
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
            ::sigaction(signal, &action, nullptr);
        }
    }
}
