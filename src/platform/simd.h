#pragma once

#include <cstdint>

// Which vector instructions the text files and the pass use. Every vector
// path has a portable scalar twin that gives the same bytes. On x86-64 the
// level is chosen at run time from what the processor offers (SSE2 is always
// there); building with CUPRENA_PORTABLE compiles the twins alone, so that
// they are built and tested on machines that have the vector units too.
#if defined(__x86_64__) && !defined(CUPRENA_PORTABLE)
#define CUPRENA_X86_KERNELS 1
#include <immintrin.h>
#endif

enum class SimdLevel : std::uint8_t {
    portable,  // plain C++, no vector instructions
    sse2,      // 16 bytes at a time
    avx2,      // 32 bytes at a time, with BMI1 and BMI2
    avx512,    // 64 bytes at a time: AVX-512 BW, VL, VBMI and VBMI2
};

// The best level that this build and this processor can run.
SimdLevel supportedSimdLevel() noexcept;

// The level in use: the supported one, unless a lower one was chosen.
SimdLevel simdLevel() noexcept;

// "portable", "sse2", "avx2", "avx512".
const char* simdLevelName(SimdLevel level) noexcept;

// Uses `level` from now on in this process, so that tests and benchmarks can
// compare the paths. Returns false and changes nothing when the build or the
// processor cannot run it.
bool useSimdLevel(SimdLevel level) noexcept;

// The instruction sets each vector level's code may use, named once: its
// target attributes take them, and the level runs only on a processor that
// has every one (cpuHasFeatures). The ones the first implies are named too,
// since the compiler may use them as well.
#define CUPRENA_TARGET_AVX2 "avx2,avx,sse4.2,sse4.1,ssse3,sse3,popcnt,bmi,bmi2,lzcnt"
#define CUPRENA_TARGET_AVX512 \
    "avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2," CUPRENA_TARGET_AVX2

// The features of a level, as its target attributes name them, separated by
// commas; empty for the portable level and SSE2, which every x86-64 has.
const char* simdLevelFeatures(SimdLevel level) noexcept;

// Whether the processor, and the system for the vector registers, offers
// every feature of a comma-separated list. A name that is not checked here
// counts as missing, so that a level never runs on an unchecked feature.
bool cpuHasFeatures(const char* features) noexcept;

// Whether a feature's name is one that cpuHasFeatures checks.
bool isCheckedCpuFeature(const char* feature) noexcept;
