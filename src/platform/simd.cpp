#include "platform/simd.h"

#include <atomic>

namespace {

SimdLevel detect() noexcept {
#ifdef CUPRENA_X86_KERNELS
    __builtin_cpu_init();
    const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                      __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
    if (avx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi") &&
        __builtin_cpu_supports("avx512vbmi2")) {
        return SimdLevel::avx512;
    }
    return avx2 ? SimdLevel::avx2 : SimdLevel::sse2;
#else
    return SimdLevel::portable;
#endif
}

// Decided on first use; a level above the supported one is never stored.
constexpr std::uint8_t undecided = 0xff;
std::atomic<std::uint8_t> chosen{undecided};

}  // namespace

SimdLevel supportedSimdLevel() noexcept {
    static const SimdLevel supported = detect();
    return supported;
}

SimdLevel simdLevel() noexcept {
    const std::uint8_t level = chosen.load(std::memory_order_relaxed);
    if (level != undecided) {
        return static_cast<SimdLevel>(level);
    }
    const SimdLevel supported = supportedSimdLevel();
    chosen.store(static_cast<std::uint8_t>(supported), std::memory_order_relaxed);
    return supported;
}

const char* simdLevelName(SimdLevel level) noexcept {
    switch (level) {
        case SimdLevel::portable:
            return "portable";
        case SimdLevel::sse2:
            return "sse2";
        case SimdLevel::avx2:
            return "avx2";
        case SimdLevel::avx512:
            return "avx512";
    }
    return "?";
}

bool useSimdLevel(SimdLevel level) noexcept {
    if (static_cast<std::uint8_t>(level) > static_cast<std::uint8_t>(supportedSimdLevel())) {
        return false;
    }
    chosen.store(static_cast<std::uint8_t>(level), std::memory_order_relaxed);
    return true;
}
