#include "platform/simd.h"

#include <array>
#include <atomic>
#include <string_view>

#ifdef __x86_64__
#if __has_include(<sys/platform/x86.h>)
// The C library's reading of the processor (glibc). Its header names C's
// _Bool, which clang's C++ does not know; the inline functions that use it
// are not called here.
#define _Bool bool
#include <sys/platform/x86.h>
#undef _Bool
#define CUPRENA_CPU_FEATURES_FROM_LIBC 1
#else
#include <cpuid.h>
#endif
#endif

namespace {

struct CpuFeature {
    const char* name;
    bool present;
};

#ifdef __x86_64__
// The feature words of cpuid leaves 1, 7 and 0x80000001, each bit at its
// cpuid place, and whether the system saves the vector registers (XCR0): SSE
// and AVX state for AVX, the mask and upper ZMM state too for AVX-512.
struct CpuidLeaves {
    unsigned ecx1 = 0;         // leaf 1
    unsigned ebx7 = 0;         // leaf 7, subleaf 0
    unsigned ecx7 = 0;         // leaf 7, subleaf 0
    unsigned ecx80000001 = 0;  // leaf 0x80000001
    bool avxState = false;
    bool avx512State = false;
};

#ifdef CUPRENA_CPU_FEATURES_FROM_LIBC
// The C library read the processor before main() and keeps, for each leaf,
// the bits the system lets programs use (its "active" bits: the register
// state already counted). Asking it costs no cpuid, and on a virtual machine
// each cpuid traps to the hypervisor: five of them were a seventh of a small
// conversion's time.
CpuidLeaves readCpuid() noexcept {
    const auto active = [](unsigned leaf, cpuid_register_index reg) {
        return __x86_get_cpuid_feature_leaf(leaf)->active_array[reg];
    };
    CpuidLeaves leaves;
    leaves.ecx1 = active(CPUID_INDEX_1, cpuid_register_index_ecx);
    leaves.ebx7 = active(CPUID_INDEX_7, cpuid_register_index_ebx);
    leaves.ecx7 = active(CPUID_INDEX_7, cpuid_register_index_ecx);
    leaves.ecx80000001 = active(CPUID_INDEX_80000001, cpuid_register_index_ecx);
    leaves.avxState = true;
    leaves.avx512State = true;
    return leaves;
}
#else
// The processor's answers, read with cpuid once. __builtin_cpu_supports would
// do as well, but libgcc then reads a dozen cpuid leaves before main(); on a
// virtual machine each one traps to the hypervisor, which costs a small
// conversion's time again. Only the leaves these features need are read,
// and __get_cpuid would ask for the highest leaf again before each one.
CpuidLeaves readCpuid() noexcept {
    CpuidLeaves leaves;
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    __cpuid(0, eax, ebx, ecx, edx);
    const unsigned maxLeaf = eax;
    if (maxLeaf >= 1) {
        __cpuid(1, eax, ebx, ecx, edx);
        leaves.ecx1 = ecx;
        constexpr unsigned osxsave = 1u << 27;
        if ((ecx & osxsave) != 0) {
            unsigned low = 0;
            unsigned high = 0;
            __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
            static_cast<void>(high);  // the state bits these features need are all low
            leaves.avxState = (low & 0x6) == 0x6;
            leaves.avx512State = (low & 0xe6) == 0xe6;
        }
    }
    if (maxLeaf >= 7) {
        __cpuid_count(7, 0, eax, ebx, ecx, edx);
        leaves.ebx7 = ebx;
        leaves.ecx7 = ecx;
    }
    __cpuid(0x80000000u, eax, ebx, ecx, edx);
    if (eax >= 0x80000001u) {
        __cpuid(0x80000001u, eax, ebx, ecx, edx);
        leaves.ecx80000001 = ecx;
    }
    return leaves;
}
#endif

// Every feature a level may name, read once.
constexpr std::size_t checkedFeatureCount = 15;

const CpuFeature* checkedFeatures() noexcept {
    static const std::array<CpuFeature, checkedFeatureCount> features = [] {
        const CpuidLeaves c = readCpuid();
        const bool avxState = c.avxState;
        const bool avx512State = c.avx512State;
        const auto bit = [](unsigned word, unsigned n) { return ((word >> n) & 1u) != 0; };
        return std::to_array<CpuFeature>({
            {"sse3", bit(c.ecx1, 0)},
            {"ssse3", bit(c.ecx1, 9)},
            {"sse4.1", bit(c.ecx1, 19)},
            {"sse4.2", bit(c.ecx1, 20)},
            {"popcnt", bit(c.ecx1, 23)},
            {"avx", avxState && bit(c.ecx1, 28)},
            {"avx2", avxState && bit(c.ebx7, 5)},
            {"bmi", bit(c.ebx7, 3)},
            {"bmi2", bit(c.ebx7, 8)},
            // LZCNT is ABM on AMD's older processors: the same bit.
            {"lzcnt", bit(c.ecx80000001, 5)},
            {"avx512f", avx512State && bit(c.ebx7, 16)},
            {"avx512bw", avx512State && bit(c.ebx7, 30)},
            {"avx512vl", avx512State && bit(c.ebx7, 31)},
            {"avx512vbmi", avx512State && bit(c.ecx7, 1)},
            {"avx512vbmi2", avx512State && bit(c.ecx7, 6)},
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
