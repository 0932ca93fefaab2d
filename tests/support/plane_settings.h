#pragma once

#include <array>
#include <cstdint>

#include "planes/plane_options.h"

// Settings that the tests, the benchmarks and the fuzz target share, spelt
// once. Header only: the benchmarks and the fuzz target include it too.

// Both planes off: the pass only copies.
inline constexpr PlaneOptions copyOnly{};

// A new dialog's first Run: the ground plane from the top layer, enlargement
// 10, no pads or vias.
inline constexpr PlaneOptions firstRun = firstRunOptions();

// Both planes with their pads and vias, each from its source layer.
constexpr PlaneOptions everythingOn(std::int32_t groundSource, std::int32_t powerSource,
                                    std::int32_t groundEnlargement = 10,
                                    std::int32_t powerEnlargement = 10) {
    return {.groundEnlargement = groundEnlargement,
            .powerEnlargement = powerEnlargement,
            .buildGround = 1,
            .buildPower = 1,
            .groundPadsAndVias = 1,
            .powerPadsAndVias = 1,
            .powerSource = powerSource,
            .groundSource = groundSource};
}

// Everything on, both planes from the same layer, for each layer from 1 to 6.
inline constexpr std::array<PlaneOptions, 6> everythingFromEachLayer = {
    everythingOn(1, 1), everythingOn(2, 2), everythingOn(3, 3),
    everythingOn(4, 4), everythingOn(5, 5), everythingOn(6, 6),
};
