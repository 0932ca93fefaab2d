#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "planes/build_planes.h"
#include "planes/plane_options.h"
#include "support/scratch_folder.h"

struct PassResult {
    std::string output;  // the output file's bytes
    std::vector<DamagedRecord> damaged;
    DesignEnd end;
};

// Runs BuildPlanes over a design given as its bytes on disk, through real files.
PassResult runPass(std::string_view inputBytes, const PlaneOptions& options);

// Both planes off: the pass only copies.
PlaneOptions copyOnly();
