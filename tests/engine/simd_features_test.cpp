/*
 * Tests the runtime processor check that decides which SIMD levels may run. Each level's
 * comma-separated feature list must name only features the check knows. An unknown or empty name
 * makes cpuHasFeatures false, while an empty list makes it true. Every runnable level must pass
 * the check, and on x86-64 builds without CUPRENA_PORTABLE every level above supportedSimdLevel()
 * must fail it. Last, the program's own cpuid answers are compared with the compiler's
 * __builtin_cpu_supports for each feature both know.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/simd.h"
#include "simd_levels.h"

namespace {

// Lowest to highest; the ordering test compares levels through their int values.
const SimdLevel allLevels[] = {SimdLevel::portable, SimdLevel::sse2, SimdLevel::avx2,
                               SimdLevel::avx512};

// A level's code may use every feature its target attributes name: the
// processor is asked about each one before the level runs.
TEST(SimdFeatures, EveryFeatureALevelNamesIsCheckedOnTheProcessor) {
#ifndef __x86_64__
    GTEST_SKIP() << "the vector levels are x86-64's";
#endif
    for (const SimdLevel level : allLevels) {
        std::istringstream features(simdLevelFeatures(level));
        // Splits the list at each comma; an empty list yields no name and so nothing to check.
        for (std::string feature; std::getline(features, feature, ',');) {
            EXPECT_TRUE(isCheckedCpuFeature(feature.c_str()))
                << simdLevelName(level) << " uses " << feature << ", which is never checked";
        }
    }
}

TEST(SimdFeatures, AnUncheckedOrMissingFeatureKeepsALevelFromRunning) {
    // The empty list asks for nothing, so it always passes.
    EXPECT_TRUE(cpuHasFeatures(""));
    EXPECT_FALSE(isCheckedCpuFeature("avx2x"));
    EXPECT_FALSE(cpuHasFeatures("avx2x"));
    EXPECT_FALSE(cpuHasFeatures("sse3,no-such-feature"));
    // A list holding only a separator must not pass, unlike the empty list above.
    EXPECT_FALSE(cpuHasFeatures(","));
}

// The level chosen is the best whose every feature is there.
TEST(SimdFeatures, TheSupportedLevelIsTheBestWhoseFeaturesAreAllThere) {
    const std::vector<SimdLevel> runnable = runnableSimdLevels();
    for (const SimdLevel level : runnable) {
        EXPECT_TRUE(cpuHasFeatures(simdLevelFeatures(level))) << simdLevelName(level);
    }
#if defined(__x86_64__) && !defined(CUPRENA_PORTABLE)
    for (const SimdLevel level : allLevels) {
        // Any level above the supported one must lack some feature here, so supportedSimdLevel()
        // is the highest level the processor could run.
        if (static_cast<int>(level) > static_cast<int>(supportedSimdLevel())) {
            EXPECT_FALSE(cpuHasFeatures(simdLevelFeatures(level))) << simdLevelName(level);
        }
    }
#endif
}

// The program reads cpuid itself; the compiler's own check must agree on
// every feature that both know, on whatever processor runs the tests.
TEST(SimdFeatures, TheProcessorsAnswersAgreeWithTheCompilersOwnCheck) {
#ifndef __x86_64__
    GTEST_SKIP() << "the vector levels are x86-64's";
#else
    __builtin_cpu_init();
    const struct {
        const char* name;
        bool compiler;
    } features[] = {
        {"sse3", __builtin_cpu_supports("sse3") != 0},
        {"ssse3", __builtin_cpu_supports("ssse3") != 0},
        {"sse4.1", __builtin_cpu_supports("sse4.1") != 0},
        {"sse4.2", __builtin_cpu_supports("sse4.2") != 0},
        {"popcnt", __builtin_cpu_supports("popcnt") != 0},
        {"avx", __builtin_cpu_supports("avx") != 0},
        {"avx2", __builtin_cpu_supports("avx2") != 0},
        {"bmi", __builtin_cpu_supports("bmi") != 0},
        {"bmi2", __builtin_cpu_supports("bmi2") != 0},
        {"avx512f", __builtin_cpu_supports("avx512f") != 0},
        {"avx512bw", __builtin_cpu_supports("avx512bw") != 0},
        {"avx512vl", __builtin_cpu_supports("avx512vl") != 0},
        {"avx512vbmi", __builtin_cpu_supports("avx512vbmi") != 0},
        {"avx512vbmi2", __builtin_cpu_supports("avx512vbmi2") != 0},
    };
    // Each name is asked on its own, so a disagreement points at a single feature.
    for (const auto& feature : features) {
        EXPECT_EQ(cpuHasFeatures(feature.name), feature.compiler) << feature.name;
    }
#endif
}

}  // namespace
