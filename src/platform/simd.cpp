#include "platform/simd.h"

#include <array>
#include <atomic>
#include <string_view>

#ifdef __x86_64__
#include <cpuid.h>
#endif

namespace {

struct CpuFeature {
    const char* name;
    bool present;
};

#ifdef __x86_64__
// LZCNT is bit 5 of ECX in leaf 0x80000001 (ABM on AMD); not every compiler's
// __builtin_cpu_supports knows it.
bool hasLzcnt() noexcept {
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    return __get_cpuid(0x80000001u, &eax, &ebx, &ecx, &edx) != 0 && (ecx & (1u << 5)) != 0;
}

// Every feature a level may name, read once. __builtin_cpu_supports takes
// only literal names, hence one line each; for AVX and above it also asks
// whether the system saves the vector registers.
constexpr std::size_t checkedFeatureCount = 15;

const CpuFeature* checkedFeatures() noexcept {
    static const std::array<CpuFeature, checkedFeatureCount> features = [] {
        __builtin_cpu_init();
        return std::to_array<CpuFeature>({
            {"sse3", __builtin_cpu_supports("sse3") != 0},
            {"ssse3", __builtin_cpu_supports("ssse3") != 0},
            {"sse4.1", __builtin_cpu_supports("sse4.1") != 0},
            {"sse4.2", __builtin_cpu_supports("sse4.2") != 0},
            {"popcnt", __builtin_cpu_supports("popcnt") != 0},
            {"avx", __builtin_cpu_supports("avx") != 0},
            {"avx2", __builtin_cpu_supports("avx2") != 0},
            {"bmi", __builtin_cpu_supports("bmi") != 0},
            {"bmi2", __builtin_cpu_supports("bmi2") != 0},
            {"lzcnt", hasLzcnt()},
            {"avx512f", __builtin_cpu_supports("avx512f") != 0},
            {"avx512bw", __builtin_cpu_supports("avx512bw") != 0},
            {"avx512vl", __builtin_cpu_supports("avx512vl") != 0},
            {"avx512vbmi", __builtin_cpu_supports("avx512vbmi") != 0},
            {"avx512vbmi2", __builtin_cpu_supports("avx512vbmi2") != 0},
        });
    }();
    return features.data();
}
#else
constexpr std::size_t checkedFeatureCount = 0;

const CpuFeature* checkedFeatures() noexcept {
    return nullptr;
}
#endif

const CpuFeature* findFeature(std::string_view name) noexcept {
    const CpuFeature* features = checkedFeatures();
    for (std::size_t i = 0; i < checkedFeatureCount; ++i) {
        if (name == features[i].name) {
            return &features[i];
        }
    }
    return nullptr;
}

SimdLevel detect() noexcept {
#ifdef CUPRENA_X86_KERNELS
    for (const SimdLevel level : {SimdLevel::avx512, SimdLevel::avx2}) {
        if (cpuHasFeatures(simdLevelFeatures(level))) {
            return level;
        }
    }
    return SimdLevel::sse2;
#else
    return SimdLevel::portable;
#endif
}

// Decided on first use; a level above the supported one is never stored.
constexpr std::uint8_t undecided = 0xff;
std::atomic<std::uint8_t> chosen{undecided};

}  // namespace

const char* simdLevelFeatures(SimdLevel level) noexcept {
    switch (level) {
        case SimdLevel::portable:
        case SimdLevel::sse2:
            return "";
        case SimdLevel::avx2:
            return CUPRENA_TARGET_AVX2;
        case SimdLevel::avx512:
            return CUPRENA_TARGET_AVX512;
    }
    return "";
}

bool cpuHasFeatures(const char* features) noexcept {
    std::string_view rest(features);
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const CpuFeature* feature = findFeature(rest.substr(0, comma));
        if (feature == nullptr || !feature->present) {
            return false;
        }
        rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
    }
    return true;
}

bool isCheckedCpuFeature(const char* feature) noexcept {
    return findFeature(feature) != nullptr;
}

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
