// Time to draw the preview of a converted design, through real files: the
// design is converted once with both planes from the top and bottom layers,
// pads and vias included, and each iteration draws the picture from it, both
// reading passes and the writing of the picture included.
//
// Real designs come from tests/data/corpus: DEMO.PCB (67 KB) and the largest
// real one, DEMOSMD.PCB. A generated design of CUPRENA_BENCH_PREVIEW_MB
// megabytes (default 16) shows how the time grows with the design.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "design_generator.h"
#include "platform/stdio_file.h"
#include "preview/preview.h"
#include "support/pass_run.h"
#include "support/plane_settings.h"

namespace fs = std::filesystem;

namespace {

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "cuprena-preview-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            throw std::system_error(errno, std::generic_category(), "mkdtemp");
        }
        path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

const BenchFolder& folder() {
    static const BenchFolder instance;
    return instance;
}

// Converts `design` into the bench folder once and returns the output's path.
std::string converted(const fs::path& design, const std::string& name) {
    const std::string output = (folder().path() / name).string();
    runPassOverFiles(design, output, everythingOn(1, 6), PassOutput::leftOnDisk);
    return output;
}

const std::string& generated() {
    static const std::string path = [] {
        const fs::path design = folder().path() / "generated.pcb";
        DesignSettings settings;
        const char* mb = std::getenv("CUPRENA_BENCH_PREVIEW_MB");
        settings.size = (mb ? std::strtoull(mb, nullptr, 10) : 16) << 20;
        std::FILE* out = std::fopen(design.c_str(), "wb");
        if (!out || generateDesign(out, settings) < 0 || std::fclose(out) != 0) {
            throw std::runtime_error("cannot write " + design.string());
        }
        return converted(design, "_enerated.pcb");
    }();
    return path;
}

void drawEach(benchmark::State& state, const std::string& design, const char* picture) {
    preview::PreviewRequest request;
    request.picturePath = (folder().path() / picture).string();
    request.format = preview::pictureFormatFor(picture).value();
    // A PNG 1600 wide, whatever its clearances ask; SVG and PDF at true
    // size, as cuprena-cli draws them.
    request.width = preview::defaultWidth;
    if (request.format != preview::PictureFormat::png) {
        request.pixelsPerMil = preview::pointsPerMil;
        request.width = preview::vectorPageWidth;
    }
    request.designName = fs::path(design).filename().string();
    request.planes = {.buildGround = 1,
                      .buildPower = 1,
                      .groundPadsAndVias = 1,
                      .powerPadsAndVias = 1,
                      .powerSource = 6,
                      .groundSource = 1};
    preview::PreviewResult result;
    for (auto _ : state) {
        CStdioFile file;
        file.open(design, CStdioFile::Mode::read);
        result = preview::drawPreview(file, request);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(design)));
    state.counters["panels"] = result.panelCount;
    state.counters["primitives"] =
        static_cast<double>(result.panels[0].cutOuts + result.panels[0].sourceCopper +
                            result.panels[1].cutOuts + result.panels[1].sourceCopper);
    state.counters["picture_KB"] = static_cast<double>(fs::file_size(request.picturePath)) / 1e3;
}

const fs::path corpus = fs::path(CUPRENA_BENCH_CORPUS_DIR) / "real";

void BM_PreviewDemo(benchmark::State& state, const char* picture) {
    static const std::string design = converted(corpus / "DEMO.PCB", "_EMO.PCB");
    drawEach(state, design, picture);
}

void BM_PreviewLargestReal(benchmark::State& state) {
    static const std::string design = converted(corpus / "DEMOSMD.PCB", "_EMOSMD.PCB");
    drawEach(state, design, "demosmd.png");
}

void BM_PreviewGenerated(benchmark::State& state) {
    drawEach(state, generated(), "generated.png");
}

}  // namespace

BENCHMARK_CAPTURE(BM_PreviewDemo, png, "demo.png")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PreviewDemo, svg, "demo.svg")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PreviewDemo, pdf, "demo.pdf")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewLargestReal)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewGenerated)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
