#pragma once

#include <vector>

#include "platform/simd.h"

// Every level this build and this processor can run, portable first.
inline std::vector<SimdLevel> runnableSimdLevels() {
    std::vector<SimdLevel> levels;
    for (const SimdLevel level :
         {SimdLevel::portable, SimdLevel::sse2, SimdLevel::avx2, SimdLevel::avx512}) {
        if (static_cast<int>(level) <= static_cast<int>(supportedSimdLevel())) {
            levels.push_back(level);
        }
    }
    return levels;
}

// Uses a level for as long as it lives, then the best one again.
class SimdLevelInUse {
public:
    explicit SimdLevelInUse(SimdLevel level) : used_(useSimdLevel(level)) {}
    ~SimdLevelInUse() { useSimdLevel(supportedSimdLevel()); }
    SimdLevelInUse(const SimdLevelInUse&) = delete;
    SimdLevelInUse& operator=(const SimdLevelInUse&) = delete;
    bool used() const { return used_; }

private:
    bool used_;
};
