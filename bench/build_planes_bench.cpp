// Throughput of the pass over a generated design, through real files.
//
// The design is CUPRENA_BENCH_DESIGN_MB megabytes (default 64) with LF line
// ends, written once into a fresh temporary folder. Bytes per second are bytes
// of input. RawCopy is the floor: the same file copied block by block with
// read and write, as cat does it. The argument of CopyOnly and
// BothPlanesPadsAndVias is the SimdLevel (0 portable, 1 SSE2, 2 AVX2,
// 3 AVX-512); a level the processor lacks is skipped. Defaults runs at the
// best level.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "design_generator.h"
#include "planes/plane_options.h"
#include "platform/simd.h"
#include "platform/stdio_file.h"
#include "support/pass_run.h"
#include "support/plane_settings.h"

namespace fs = std::filesystem;

namespace {

// Creates a fresh temporary folder holding the generated design and the output path, and deletes
// the folder and its contents when destroyed.
class BenchFiles {
public:
    BenchFiles() {
        // mkdtemp replaces the six X's in place, so the pattern must be a writable string; on
        // success it names the folder it created.
        std::string pattern = (fs::temp_directory_path() / "cuprena-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            throw std::system_error(errno, std::generic_category(), "mkdtemp");
        }
        folder_ = pattern;
        input_ = folder_ / "design.pcb";
        output_ = folder_ / "_esign.pcb";

        DesignSettings settings;
        const char* mb = std::getenv("CUPRENA_BENCH_DESIGN_MB");
        // The variable is read as decimal megabytes and shifted into bytes: the default 64 gives
        // 64 << 20 = 67,108,864.
        settings.size = (mb ? std::strtoull(mb, nullptr, 10) : 64) << 20;
        std::FILE* out = std::fopen(input_.c_str(), "wb");
        // A failed open, a generator error or a failed close each throw, so no benchmark runs on a
        // partly written design.
        if (!out || generateDesign(out, settings) < 0 || std::fclose(out) != 0) {
            throw std::runtime_error("cannot write " + input_.string());
        }
        // Throughput counts the bytes of the file as written, measured from disk rather than taken
        // from the requested size.
        inputBytes_ = static_cast<std::int64_t>(fs::file_size(input_));
    }
    ~BenchFiles() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    const fs::path& input() const { return input_; }
    const fs::path& output() const { return output_; }
    std::int64_t inputBytes() const { return inputBytes_; }

private:
    fs::path folder_;
    fs::path input_;
    fs::path output_;
    std::int64_t inputBytes_ = 0;
};

const BenchFiles& files() {
    // Built on the first call and shared by every benchmark, so the design is generated once per
    // program; the static's destructor removes the folder at exit.
    static const BenchFiles instance;
    return instance;
}

void timePass(benchmark::State& state, const PlaneOptions& options) {
    // A negative argument, as the Defaults registration passes, picks the best level the processor
    // supports; any other is cast to a SimdLevel.
    const auto level =
        state.range(0) < 0 ? supportedSimdLevel() : static_cast<SimdLevel>(state.range(0));
    if (!useSimdLevel(level)) {
        state.SkipWithError("the processor lacks this level");
        return;
    }
    state.SetLabel(simdLevelName(level));
    const BenchFiles& f = files();
    std::int64_t damaged = 0;
    for (auto _ : state) {
        const PassRun run =
            runPassOverFiles(f.input(), f.output(), options, PassOutput::leftOnDisk);
        damaged += static_cast<std::int64_t>(run.damaged.size());
    }
    // Damaged records are summed over all iterations, and any at all marks the run as an error
    // instead of reporting a time for a design the pass partly rejected.
    if (damaged != 0) {
        state.SkipWithError("the generated design has damaged records");
    }
    state.SetBytesProcessed(state.iterations() * f.inputBytes());
    state.counters["input_MB"] = static_cast<double>(f.inputBytes()) / 1e6;
    // The ratio reads the output of the last iteration and compares its size to the input's.
    state.counters["output_ratio"] =
        static_cast<double>(fs::file_size(f.output())) / static_cast<double>(f.inputBytes());
}

void BM_CopyOnly(benchmark::State& state) {
    timePass(state, copyOnly);
}

void BM_Defaults(benchmark::State& state) {
    timePass(state, firstRun);
}

void BM_BothPlanesPadsAndVias(benchmark::State& state) {
    timePass(state, everythingOn(1, 2));  // as scripts/bench.sh's full conversion
}

void BM_RawCopy(benchmark::State& state) {
    const BenchFiles& f = files();
    // One buffer of CStdioFile's block size is reused by every iteration, so the copy reads in
    // blocks of that size.
    const auto buffer = std::make_unique<char[]>(CStdioFile::blockSize);
    for (auto _ : state) {
        const int in = ::open(f.input().c_str(), O_RDONLY | O_CLOEXEC);
        // O_TRUNC empties the output on each iteration, so every copy writes the full file afresh.
        const int out = ::open(f.output().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (in < 0 || out < 0) {
            state.SkipWithError("cannot open the design files");
            break;
        }
        ssize_t got;
        // Copies until read returns 0 at end of file or a negative value on error; a short write
        // ends only this inner loop.
        while ((got = ::read(in, buffer.get(), CStdioFile::blockSize)) > 0) {
            if (::write(out, buffer.get(), static_cast<std::size_t>(got)) != got) {
                state.SkipWithError("write failed");
                break;
            }
        }
        ::close(in);
        ::close(out);
    }
    state.SetBytesProcessed(state.iterations() * f.inputBytes());
}

}  // namespace

BENCHMARK(BM_RawCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
// DenseRange(0, 3) registers one run per SimdLevel from portable to AVX-512; real time is used so
// that waits on file input and output count.
BENCHMARK(BM_CopyOnly)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Defaults)->Arg(-1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BothPlanesPadsAndVias)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
