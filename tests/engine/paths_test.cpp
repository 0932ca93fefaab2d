// The pass at every vector level the processor has, and with blocks of
// several sizes, gives byte for byte what the portable level gives with the
// usual blocks: on the corpus, on generated designs and on generated designs
// with unusual bytes (NUL, lone CR, 0x1A, long lines and numbers) put in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "design_generator.h"
#include "planes/build_planes.h"
#include "platform/stdio_file.h"
#include "simd_levels.h"
#include "support/corpus.h"
#include "support/pass_run.h"
#include "support/plane_settings.h"
#include "support/scratch_folder.h"

namespace {

struct Outcome {
    std::string output;
    std::vector<std::string> damaged;
};

// Where two outputs first differ, or npos.
std::size_t firstDifference(const std::string& a, const std::string& b) {
    const auto [at, unused] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return at == a.end() && a.size() == b.size() ? std::string::npos
                                                 : static_cast<std::size_t>(at - a.begin());
}

Outcome runPass(const std::string& inputPath, const std::string& outputPath,
                const PlaneOptions& options, std::size_t blockSize) {
    PassRun run = runPassOverFiles(inputPath, outputPath, options, PassOutput::read, blockSize);
    Outcome outcome{std::move(run.output), {}};
    for (const auto& record : run.damaged) {
        outcome.damaged.push_back(describeDamage(record));
    }
    return outcome;
}

std::string generated(std::uint64_t size, std::uint64_t seed, bool crlf) {
    // A file of our own rather than tmpfile(), whose names other C runtimes
    // share between processes that run at once.
    const ScratchFolder folder;
    std::FILE* file = std::fopen(folder.at("generated.pcb").c_str(), "w+b");
    if (!file || generateDesign(file, {.size = size, .seed = seed, .crlf = crlf}) < 0) {
        throw std::runtime_error("cannot generate a design");
    }
    std::string bytes(static_cast<std::size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    bytes.resize(got);
    return bytes;
}

// A generated design with bytes the fast path hands to the exact one put in
// at random places: the pass must not care which path read what.
std::string unusual(std::uint64_t seed) {
    std::string design = generated(40'000, seed, seed % 2 == 0);
    std::mt19937 random(static_cast<unsigned>(seed));
    const std::string insertions[] = {std::string(1, '\0'),
                                      "\r",
                                      "\r\n",
                                      std::string(45, '7'),
                                      "2147483648",
                                      "-2147483648",
                                      "0000000000012",
                                      "+-",
                                      "\t\v\f",
                                      std::string(60, ' '),
                                      "FT\n",
                                      "CP\n1 2 60 80 2 3 1 13\n",
                                      "COMP\n",
                                      "E",
                                      "\n\n",
                                      "-0 +0 007 "};
    for (int i = 0; i < 40; ++i) {
        const std::string& what = insertions[random() % std::size(insertions)];
        design.insert(random() % design.size(), what);
    }
    // Late, so that most of the design is read.
    design.insert(design.size() - random() % 2000, "\x1a");
    return design;
}

struct Design {
    std::string name;
    std::string bytes;
};

void PrintTo(const Design& design, std::ostream* os) {
    *os << design.name;
}

std::vector<Design> designs() {
    std::vector<Design> all;
    for (const auto& path : corpusDesigns()) {
        all.push_back({corpusTestName(path), bytesOf(path)});
    }
    all.push_back({"generated_lf", generated(300'000, 1, false)});
    all.push_back({"generated_crlf", generated(300'000, 2, true)});
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        all.push_back({"unusual_" + std::to_string(seed), unusual(seed)});
    }
    return all;
}

class Paths : public testing::TestWithParam<Design> {};

TEST_P(Paths, EveryLevelAndBlockSizeGivesTheSameOutput) {
    const PlaneOptions settings[] = {
        copyOnly,
        firstRun,
        everythingOn(1, 1, 10, 11),
        {.groundEnlargement = 0,
         .powerEnlargement = 100,
         .buildGround = 1,
         .buildPower = 1,
         .groundPadsAndVias = 0,
         .powerPadsAndVias = 1,
         .powerSource = 2,
         .groundSource = 6},
    };
    const std::size_t blockSizes[] = {CStdioFile::blockSize, CStdioFile::minBlockSize, 4099};
    ScratchFolder folder;
    const std::string input = folder.write("in.pcb", GetParam().bytes);
    const std::string output = folder.at("out.pcb");
    for (std::size_t s = 0; s < std::size(settings); ++s) {
        Outcome expected;
        {
            const SimdLevelInUse portable(SimdLevel::portable);
            expected = runPass(input, output, settings[s], CStdioFile::blockSize);
        }
        for (const SimdLevel level : runnableSimdLevels()) {
            const SimdLevelInUse inUse(level);
            for (const std::size_t blockSize : blockSizes) {
                const Outcome got = runPass(input, output, settings[s], blockSize);
                const std::string where = "settings " + std::to_string(s) + ", " +
                                          simdLevelName(level) + ", blocks of " +
                                          std::to_string(blockSize);
                EXPECT_EQ(firstDifference(got.output, expected.output), std::string::npos) << where;
                EXPECT_EQ(got.damaged, expected.damaged) << where;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Designs, Paths, testing::ValuesIn(designs()),
                         [](const auto& test) { return test.param.name; });

}  // namespace
