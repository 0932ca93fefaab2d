/*
 * Gathers the *.pcb and *.PCB files of the two corpus folders into one sorted list, and turns a
 * design's path into a test name.
 */
#include "support/corpus.h"

#include <algorithm>
#include <cctype>

namespace fs = std::filesystem;

std::vector<fs::path> corpusDesigns() {
    std::vector<fs::path> designs;
    for (const char* folder : {"real", "converted"}) {
        for (const auto& entry :
             fs::directory_iterator(fs::path(CUPRENA_TEST_DATA_DIR) / "corpus" / folder)) {
            const auto extension = entry.path().extension();
            if (extension == ".pcb" || extension == ".PCB") {
                designs.push_back(entry.path());
            }
        }
    }
    // directory_iterator yields entries in an unspecified order, so sorting keeps each case at the
    // same place from run to run.
    std::sort(designs.begin(), designs.end());
    return designs;
}

std::string corpusTestName(const fs::path& design) {
    std::string name = (design.parent_path().filename() / design.filename()).string();
    // Every byte that is not a letter or digit becomes '_', so "real/DEMO.PCB" gives
    // "real_DEMO_PCB".
    std::replace_if(
        name.begin(), name.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
    return name;
}
