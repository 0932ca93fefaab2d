#include <gtest/gtest.h>

#include <string>

#include "second_program.h"
#include "support/corpus.h"
#include "support/run_cli.h"
#include "support/scratch_folder.h"

namespace {

// "-" through real pipes: the design read from standard input and written
// to standard output byte for byte as a file conversion writes it, so no CR
// was added before an LF and no Ctrl-Z was taken for the end on the way.
TEST(WindowsStreams, ADesignThroughPipesIsTheDesignAFileGives) {
    std::vector<std::string> designs = {
        std::string(smallDesign),
        // A lone CR, and a Ctrl-Z after the end with more behind it.
        "PCB FILE 5\r\nFT\r\n1 2 3 4 5 1\rX\r\nENDPCB\r\n\x1aPCB FILE 4\r\n",
    };
    for (const auto& path : corpusDesigns()) {
        designs.push_back(bytesOf(path));
    }
    for (const std::string& design : designs) {
        SCOPED_TRACE(design.substr(0, 40));
        ScratchFolder folder;
        folder.write("in.pcb", design);
        const CliRun file =
            runCli({"--power", "6", "--ground-pads-vias", "in.pcb"}, folder.path().string());
        ASSERT_EQ(file.status, 0) << file.err;
        const PipedRun piped =
            runThroughPipes(cliPath(), {"--power", "6", "--ground-pads-vias", "-"}, design);
        EXPECT_EQ(piped.status, 0u) << piped.err;
        EXPECT_EQ(piped.out, bytesOf(folder.path() / "_n.pcb"));
    }
}

}  // namespace
