#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/simd.h"
#include "simd_levels.h"

namespace {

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
        for (std::string feature; std::getline(features, feature, ',');) {
            EXPECT_TRUE(isCheckedCpuFeature(feature.c_str()))
                << simdLevelName(level) << " uses " << feature << ", which is never checked";
        }
    }
}

TEST(SimdFeatures, AnUncheckedOrMissingFeatureKeepsALevelFromRunning) {
    EXPECT_TRUE(cpuHasFeatures(""));
    EXPECT_FALSE(isCheckedCpuFeature("avx2x"));
    EXPECT_FALSE(cpuHasFeatures("avx2x"));
    EXPECT_FALSE(cpuHasFeatures("sse3,no-such-feature"));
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
        if (static_cast<int>(level) > static_cast<int>(supportedSimdLevel())) {
            EXPECT_FALSE(cpuHasFeatures(simdLevelFeatures(level))) << simdLevelName(level);
        }
    }
#endif
}

}  // namespace
