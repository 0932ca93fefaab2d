#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The designs of the test corpus, real ones and ones converted from another
// tool, sorted by path: every *.pcb or *.PCB under tests/data/corpus/real and
// tests/data/corpus/converted.
std::vector<std::filesystem::path> corpusDesigns();

// A design's folder and file name as a test name, letters, digits and '_'
// only: "real_DEMO_PCB".
std::string corpusTestName(const std::filesystem::path& design);
