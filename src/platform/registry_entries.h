#pragma once

// The registry's storage, which each system keeps in its own way (safe for a
// signal handler on POSIX, guarded by a lock that the console handler takes
// on Windows). temporary_registry.cpp builds TemporaryPath on these two.

// Stores `path`; returns its slot, or -1 when it does not fit or the
// registry is full.
int addRegistryEntry(const char* path, int isFolder) noexcept;

// Frees a slot that addRegistryEntry returned.
void removeRegistryEntry(int slot) noexcept;
