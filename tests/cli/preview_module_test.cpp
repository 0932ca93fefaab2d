// The preview module, which cuprena-cli loads only for --preview: without it
// the preview is refused before anything is written, and everything else
// works.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_cli.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// The file of a shared library that this test has loaded: the C maths.
std::string mathsLibrary() {
    // dladdr maps an address to the shared object that holds it. The cast picks the double
    // overload of cos so its address is unambiguous. An empty result makes the test stop at its
    // assertion.
    Dl_info info{};
    const auto cosine = static_cast<double (*)(double)>(&::cos);
    if (::dladdr(reinterpret_cast<void*>(cosine), &info) == 0 || info.dli_fname == nullptr) {
        return {};
    }
    return info.dli_fname;
}

// The library folder of an installed program, relative to its own folder.
const std::string installed = CUPRENA_INSTALLED_PREVIEW_FOLDER;

// Tries four ways the module can be unusable. In each, --preview exits 2 with a message naming the
// picture and the problem, and writes neither the picture nor the converted design. The same
// program without --preview converts with nothing on standard error.
TEST(PreviewModule, WithoutAUsableModuleThePreviewIsRefusedAndAPlainRunStillConverts) {
    ScratchFolder folder;
    // The program alone, in a folder with no module beside or below it.
    fs::create_directories(folder.path() / "bin");
    // The copied program has no module beside or below it, so its search finds nothing.
    const std::string lonely = folder.at("bin/cuprena-cli");
    fs::copy_file(cliPath(), lonely);
    // The paths in the expected message are built from the canonical scratch folder, since the
    // message names the program's folder that way.
    const fs::path top = fs::canonical(folder.path());
    const std::string notAModule = folder.write("notes.so", "not a shared object\n");
    const std::string maths = mathsLibrary();
    ASSERT_FALSE(maths.empty());
    // Without the variable, the program looks for the module in the installed library folder below
    // its own and in preview beside it. CUPRENA_PREVIEW_MODULE names one file instead, which here
    // is missing, not a shared object, or a library without the module's entry point.
    const struct {
        const char* name;
        std::string program;
        std::vector<std::string> environment;
        std::string problem;
    } cases[] = {
        {"copied without the module",
         lonely,
         {},
         "the preview module is not installed (" +
             (top / "bin" / installed / "cuprena-preview.so").lexically_normal().string() + " or " +
             (top / "preview/cuprena-preview.so").string() + ")"},
        {"named and missing",
         cliPath(),
         {"CUPRENA_PREVIEW_MODULE=" + folder.at("gone.so")},
         "the preview module is not installed (" + folder.at("gone.so") + ")"},
        {"not a shared object",
         cliPath(),
         {"CUPRENA_PREVIEW_MODULE=" + notAModule},
         "the preview module cannot be loaded: " + notAModule},
        {"a library without the entry point",
         cliPath(),
         {"CUPRENA_PREVIEW_MODULE=" + maths},
         maths + " is not a preview module of cuprena-cli"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The input is written again for each case.
        const std::string input = folder.write("board.pcb", smallDesign);
        const std::string picture = folder.at("planes.png");

        const CliRun refused = runProgram(c.program, {"--preview", picture, input}, c.environment);
        EXPECT_EQ(refused.status, 2);
        EXPECT_TRUE(refused.err.starts_with("cuprena-cli: " + picture +
                                            ": --preview is not available: " + c.problem))
            << refused.err;
        EXPECT_FALSE(fs::exists(picture));
        EXPECT_FALSE(fs::exists(folder.at("_oard.pcb")));

        const CliRun plain = runProgram(c.program, {input}, c.environment);
        EXPECT_EQ(plain.status, 0) << plain.err;
        EXPECT_EQ(plain.err, "");
        EXPECT_TRUE(fs::exists(folder.at("_oard.pcb")));
        // Removing the output lets the next case check again that a refused preview writes no
        // design.
        fs::remove(folder.at("_oard.pcb"));
    }
}

TEST(PreviewModule, TheModuleIsFoundInTheInstalledLibraryFolder) {
    ScratchFolder folder;
    // The module is placed where an installed program finds it, with no variable set, so this run
    // exercises the search from the program's own folder.
    const fs::path library = (folder.path() / "bin" / installed).lexically_normal();
    fs::create_directories(folder.path() / "bin");
    fs::create_directories(library);
    const std::string program = folder.at("bin/cuprena-cli");
    fs::copy_file(cliPath(), program);
    // The built module sits in preview, beside the folder of the built program.
    const fs::path built = fs::path(cliPath()).parent_path() / "../preview/cuprena-preview.so";
    fs::copy_file(built, library / "cuprena-preview.so");
    const std::string input = folder.write("board.pcb", smallDesign);

    const CliRun run = runProgram(program, {"--preview", folder.at("planes.png"), input});

    EXPECT_EQ(run.status, 0) << run.err;
    // A PNG file begins with these signature bytes.
    EXPECT_TRUE(bytesOf(folder.at("planes.png")).starts_with("\x89PNG\r\n"));
}

}  // namespace
