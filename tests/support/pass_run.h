#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "planes/build_planes.h"
#include "planes/plane_options.h"
#include "platform/stdio_file.h"

// One pass of BuildPlanes over real files, as the tests, the benchmarks and
// the fuzz target run it. Header only, so that the benchmarks and the fuzz
// target need no test library.

struct PassRun {
    std::string output;  // the output file's bytes, unless left on disk
    std::vector<DamagedRecord> damaged;
    DesignEnd end;
    PassSummary summary;
};

enum class PassOutput {
    read,        // read the output's bytes back into PassRun::output
    leftOnDisk,  // leave PassRun::output empty (a benchmark's loop)
};

// Runs BuildPlanes from the design at `inputPath` into a new file at
// `outputPath`, both files with blocks of `blockSize`, and closes them. File
// errors propagate as CFileException; an output that cannot be read back
// throws std::runtime_error.
inline PassRun runPassOverFiles(const std::filesystem::path& inputPath,
                                const std::filesystem::path& outputPath,
                                const PlaneOptions& options, PassOutput keep = PassOutput::read,
                                std::size_t blockSize = CStdioFile::blockSize) {
    PassRun run;
    CStdioFile input;
    CStdioFile output;
    input.setBlockSize(blockSize);
    output.setBlockSize(blockSize);
    input.open(inputPath.string(), CStdioFile::Mode::read);
    output.open(outputPath.string(), CStdioFile::Mode::write);
    run.end = BuildPlanes(
        input, output, options, [&](const DamagedRecord& record) { run.damaged.push_back(record); },
        &run.summary);
    output.close();
    input.close();
    if (keep == PassOutput::read) {
        std::ifstream file(outputPath, std::ios::binary);
        if (!file) {
            throw std::runtime_error("cannot read " + outputPath.string());
        }
        run.output.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (file.bad()) {
            throw std::runtime_error("cannot read " + outputPath.string());
        }
    }
    return run;
}
