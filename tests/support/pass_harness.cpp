/*
 * Runs one plane pass over given bytes through files in a throwaway scratch folder.
 */
#include "support/pass_harness.h"

#include "support/scratch_folder.h"

PassResult runPass(std::string_view inputBytes, const PlaneOptions& options) {
    ScratchFolder folder;
    return runPassOverFiles(folder.write("in.pcb", inputBytes), folder.at("out.pcb"), options);
}
