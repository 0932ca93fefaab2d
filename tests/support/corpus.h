#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// The designs of the test corpus, real ones and ones converted from another
// tool, sorted by path: every *.pcb or *.PCB under tests/data/corpus/real and
// tests/data/corpus/converted.
std::vector<std::filesystem::path> corpusDesigns();

// A design's folder and file name as a test name, letters, digits and '_'
// only: "real_DEMO_PCB".
std::string corpusTestName(const std::filesystem::path& design);

// Every corpus design under each of `settings` (anything with a `name`), for
// a parameterised test over the whole corpus.
template <typename Setting>
struct CorpusCase {
    std::filesystem::path design;
    const Setting* setting;

    // "real_DEMO_PCB_Defaults"
    std::string testName() const { return corpusTestName(design) + "_" + setting->name; }
    friend void PrintTo(const CorpusCase& c, std::ostream* out) {
        *out << corpusTestName(c.design) << ' ' << c.setting->name;
    }
};

template <typename Setting, std::size_t count>
std::vector<CorpusCase<Setting>> corpusCases(const Setting (&settings)[count]) {
    std::vector<CorpusCase<Setting>> cases;
    for (const std::filesystem::path& design : corpusDesigns()) {
        for (const Setting& setting : settings) {
            cases.push_back({design, &setting});
        }
    }
    return cases;
}
