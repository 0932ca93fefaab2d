#pragma once

#include <cstddef>
#include <string>

// The temporary files and folders of a run, known to a signal handler, so
// that SIGINT, SIGTERM or SIGHUP leave none of them behind.
//
// The registry is fixed storage that the handler reads without allocating;
// it is changed only while those signals are blocked, so the handler never
// sees an entry half written.

// Blocks SIGINT, SIGTERM and SIGHUP for its lifetime. Creating a temporary
// file and registering it under one hold leaves no moment in which a signal
// would find the file there and unknown.
class TerminationSignalsHeld {
public:
    TerminationSignalsHeld() noexcept;
    ~TerminationSignalsHeld();
    TerminationSignalsHeld(const TerminationSignalsHeld&) = delete;
    TerminationSignalsHeld& operator=(const TerminationSignalsHeld&) = delete;

private:
    // The signal mask to restore, where the system has one: room for its
    // sigset_t, which this header does not name.
    alignas(8) unsigned char previous_[128];
};

// One path in the registry for as long as it lives. A file is unlinked and a
// folder removed (once empty: its files come first) when a signal ends the
// program. A path that does not fit, or a full registry, is simply not
// registered: the run goes on, and only a signal would leave that path.
class TemporaryPath {
public:
    enum class Kind { file, folder };

    TemporaryPath() noexcept = default;
    TemporaryPath(const std::string& path, Kind kind) noexcept;
    ~TemporaryPath() { forget(); }
    TemporaryPath(TemporaryPath&& other) noexcept;
    TemporaryPath& operator=(TemporaryPath&& other) noexcept;
    TemporaryPath(const TemporaryPath&) = delete;
    TemporaryPath& operator=(const TemporaryPath&) = delete;

    bool registered() const noexcept { return slot_ >= 0; }
    // Takes the path out of the registry: it is in place, or removed already.
    void forget() noexcept;

    static constexpr std::size_t capacity = 32;

private:
    int slot_ = -1;
};

// A module loaded into the program links a registry of its own, which no
// handler reads. Its paths go to the program's registry instead, through
// these two plain functions, which the program hands to the module.
struct TemporaryRegistryHost {
    int (*add)(const char* path, int isFolder) noexcept;  // the slot, or -1
    void (*remove)(int slot) noexcept;
};
// This registry's own functions, for a module to forward to.
TemporaryRegistryHost temporaryRegistryHost() noexcept;
// From now on this registry forwards every path to `host`.
void forwardTemporariesTo(const TemporaryRegistryHost& host) noexcept;

// From now on SIGINT, SIGTERM and SIGHUP remove every registered path and
// then end the program by the same signal, with its default action. A signal
// ignored when this is called stays ignored (nohup, a background job).
void removeTemporariesOnTerminationSignals();
