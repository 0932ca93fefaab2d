// What the registry of temporary paths is on every system; the storage and
// the handler that empties it are each system's own.
#include "platform/temporary_registry.h"

#include "platform/registry_entries.h"

namespace {

// Set in a loaded module: its paths go to the program's registry.
TemporaryRegistryHost forwardedTo{nullptr, nullptr};

}  // namespace

TemporaryPath::TemporaryPath(const std::string& path, Kind kind) noexcept {
    const auto add = forwardedTo.add ? forwardedTo.add : addRegistryEntry;
    slot_ = add(path.c_str(), kind == Kind::folder ? 1 : 0);
}

TemporaryPath::TemporaryPath(TemporaryPath&& other) noexcept : slot_(other.slot_) {
    other.slot_ = -1;
}

TemporaryPath& TemporaryPath::operator=(TemporaryPath&& other) noexcept {
    if (this != &other) {
        forget();
        slot_ = other.slot_;
        other.slot_ = -1;
    }
    return *this;
}

void TemporaryPath::forget() noexcept {
    if (slot_ < 0) {
        return;
    }
    (forwardedTo.remove ? forwardedTo.remove : removeRegistryEntry)(slot_);
    slot_ = -1;
}

TemporaryRegistryHost temporaryRegistryHost() noexcept {
    return {addRegistryEntry, removeRegistryEntry};
}

void forwardTemporariesTo(const TemporaryRegistryHost& host) noexcept {
    forwardedTo = host;
}
