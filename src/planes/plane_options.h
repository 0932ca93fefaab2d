#pragma once

#include <array>
#include <cstdint>

#include "pcbfile/format.h"

// The settings of one run. The record as first made has both build flags off:
// these are the values a new dialog's fields hold.
struct PlaneOptions {
    std::int32_t groundEnlargement = 10;
    std::int32_t powerEnlargement = 10;
    std::int32_t buildGround = 0;
    std::int32_t buildPower = 0;
    std::int32_t groundPadsAndVias = 0;
    std::int32_t powerPadsAndVias = 0;
    std::int32_t powerSource = pcbfile::layer::internal1;
    std::int32_t groundSource = pcbfile::layer::top;
};

// The settings of a new dialog's first Run, which ticks "Build Ground Plane"
// when it opens; also what cuprena-cli does without options.
constexpr PlaneOptions firstRunOptions() {
    PlaneOptions options;
    options.buildGround = 1;
    return options;
}

inline constexpr std::int32_t minEnlargement = 0;
inline constexpr std::int32_t maxEnlargement = 100;

// One plane's view of the settings: what the record rules copy, what the
// summary counts and what the preview draws over the plane.
struct PlaneSettings {
    bool build;
    std::int32_t source;
    std::int32_t enlargement;
    bool padsAndVias;
    std::int32_t layer;  // written into every copy
    bool ground;         // which plane codes select it

    // Whether copper on `copperLayer` is this plane's source copper, the
    // copper its tracks and arcs are copied from.
    constexpr bool takesFrom(std::int32_t copperLayer) const {
        return build && copperLayer == source;
    }
};

// Ground first: its copies always precede the power plane's.
constexpr std::array<PlaneSettings, 2> planesOf(const PlaneOptions& options) {
    return {{
        {options.buildGround != 0, options.groundSource, options.groundEnlargement,
         options.groundPadsAndVias != 0, pcbfile::layer::groundPlane, true},
        {options.buildPower != 0, options.powerSource, options.powerEnlargement,
         options.powerPadsAndVias != 0, pcbfile::layer::powerPlane, false},
    }};
}
