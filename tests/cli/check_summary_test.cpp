// --check reads and reports without writing; --summary says what each plane
// got. Both counts come from the pass; here they are counted again, from the
// designs themselves.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/corpus.h"
#include "support/file_messages.h"
#include "support/run_cli.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

// What a converted design holds beyond its input, per plane layer: the input
// and output are walked side by side, and every record of the output that
// the input does not have is counted for the record it stands behind.
std::map<int, std::map<std::string, int>> insertedByPlane(const std::string& input,
                                                          const std::string& output) {
    const auto in = linesOf(input);
    const auto out = linesOf(output);
    std::map<int, std::map<std::string, int>> counts;
    std::string owner;         // the keyword of the last input record
    int lastOutlineLayer = 0;  // a pad's outline is a run of records on one layer
    std::size_t i = 0;
    for (std::size_t o = 0; o < out.size();) {
        const bool keyword =
            i < in.size() && in[i].size() == 2 && (in[i][0] == 'F' || in[i][0] == 'C');
        // An inserted record's keyword line may equal the input's next one:
        // its data line tells them apart.
        if (i < in.size() && out[o] == in[i] &&
            (!keyword || (o + 1 < out.size() && i + 1 < in.size() && out[o + 1] == in[i + 1]))) {
            if (keyword) {
                owner = in[i];
                lastOutlineLayer = 0;
            }
            ++i;
            ++o;
            continue;
        }
        std::istringstream values(out[o + 1]);
        std::vector<long> numbers;
        for (long value; values >> value;) {
            numbers.push_back(value);
        }
        const int layer = static_cast<int>(numbers.at(5));
        const char kind = owner.at(1);
        if (kind == 'T') {
            ++counts[layer]["tracks"];
        } else if (kind == 'A') {
            ++counts[layer]["arcs"];
        } else if (kind == 'V') {
            ++counts[layer]["via discs"];
        } else if (layer != lastOutlineLayer) {
            ++counts[layer]["pad outlines"];
            lastOutlineLayer = layer;
        }
        o += 2;
    }
    return counts;
}

std::string expectedLine(const std::string& input, const char* plane, int layer,
                         std::map<std::string, int> counts, const char* done) {
    return cliFileError(
        input, std::string(plane) + " plane (layer " + std::to_string(layer) + "): " +
                   std::to_string(counts["tracks"]) + " tracks, " + std::to_string(counts["arcs"]) +
                   " arcs, " + std::to_string(counts["via discs"]) + " via discs and " +
                   std::to_string(counts["pad outlines"]) + " pad outlines " + done);
}

// DEMO.PCB has pads of every plane code it knows on both planes' layers, and
// no pad shape without an outline: the lines end with the counts.
TEST(Summary, CountsWhatEachPlaneGotAsTheOutputShows) {
    ScratchFolder folder;
    std::string design;
    for (const fs::path& path : corpusDesigns()) {
        if (path.filename() == "DEMO.PCB") {
            design = bytesOf(path);
        }
    }
    ASSERT_FALSE(design.empty());
    folder.write("DEMO.PCB", design);

    const CliRun run = runCli({"--summary", "--ground", "1", "--power", "6", "--ground-pads-vias",
                               "--power-pads-vias", "--power-enlargement", "15", "DEMO.PCB"},
                              folder.path().string());

    ASSERT_EQ(run.status, 0) << run.err;
    auto counts = insertedByPlane(design, bytesOf(folder.at("_EMO.PCB")));
    ASSERT_GT(counts[9]["pad outlines"], 100);
    ASSERT_GT(counts[10]["via discs"], 10);
    const std::string ground = expectedLine("DEMO.PCB", "ground", 9, counts[9], "inserted");
    const std::string power = expectedLine("DEMO.PCB", "power", 10, counts[10], "inserted");
    const auto lines = linesOf(run.err);
    ASSERT_EQ(lines.size(), 2u) << run.err;
    // A pad whose plane code leaves a plane out is named after the counts.
    EXPECT_TRUE((lines[0] + "\n").starts_with(ground.substr(0, ground.size() - 1))) << run.err;
    EXPECT_TRUE((lines[1] + "\n").starts_with(power.substr(0, power.size() - 1))) << run.err;
    EXPECT_EQ(
        runCli({"-v", "DEMO.PCB"}, folder.path().string()).err,
        cliFileError("DEMO.PCB", "ground plane (layer 9): " +
                                     std::to_string(insertedByPlane(
                                         design, bytesOf(folder.at("_EMO.PCB")))[9]["tracks"]) +
                                     " tracks, 0 arcs, 0 via discs and 0 pad outlines inserted") +
            cliFileError("DEMO.PCB", "power plane (layer 10): not built"));
}

TEST(Check, ReportsWithoutWritingAndExitsThreeOnDamage) {
    ScratchFolder folder;
    folder.write("clean.pcb", smallDesign);
    folder.write("damaged.pcb",
                 "PCB FILE 4\r\nFT\r\n1 2 3\r\nFT\r\n100 200 900 200 20 1\r\nENDPCB\r\n");

    const CliRun clean = runCli({"--check", "clean.pcb"}, folder.path().string());
    const CliRun damaged = runCli({"--check", "damaged.pcb"}, folder.path().string());
    const CliRun both =
        runCli({"--check", "clean.pcb", "damaged.pcb", "missing.pcb"}, folder.path().string());

    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.out, "");
    EXPECT_EQ(clean.err, cliFileError("clean.pcb",
                                      "ground plane (layer 9): 1 tracks, 0 arcs, 0 via discs "
                                      "and 0 pad outlines would be inserted") +
                             cliFileError("clean.pcb", "power plane (layer 10): not built") +
                             cliFileError("clean.pcb", "no damaged records"));
    EXPECT_EQ(damaged.status, 3);
    EXPECT_EQ(damaged.err,
              "cuprena-cli: damaged.pcb:2: warning: free track record: its data line has too "
              "few integers\n" +
                  cliFileError("damaged.pcb",
                               "ground plane (layer 9): 1 tracks, 0 arcs, 0 via "
                               "discs and 0 pad outlines would be inserted") +
                  cliFileError("damaged.pcb", "power plane (layer 10): not built") +
                  cliFileError("damaged.pcb", "1 damaged record"));
    // A file error is more serious than damage, damage than a clean design.
    EXPECT_EQ(both.status, 1);
    EXPECT_EQ(entryCount(folder.path()), 2u) << "--check writes nothing";
}

}  // namespace
