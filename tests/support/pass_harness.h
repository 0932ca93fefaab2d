#pragma once

#include <string_view>

#include "planes/plane_options.h"
#include "support/pass_run.h"
#include "support/plane_settings.h"
#include "support/scratch_folder.h"

using PassResult = PassRun;

// Runs BuildPlanes over a design given as its bytes on disk, through real
// files in a scratch folder of its own, and returns the output's bytes.
PassResult runPass(std::string_view inputBytes, const PlaneOptions& options);
