// The pass with AVX2, BMI1 and BMI2, compiled whole for them: the level's
// function has their target and is flattened, so the generic pass and its
// blocks are inlined into it.
#include "planes/pass.h"
#include "platform/simd/block_avx2.h"

#ifdef CUPRENA_X86_KERNELS

namespace {

struct Avx2Level {
    using Block = simd::avx2::Block;

    CUPRENA_AVX2 static char* expand(char* out, const char* text, std::size_t size) noexcept {
        return expandLineFeedsAvx2(out, text, size);
    }
    CUPRENA_AVX2 static void readIntegers(const char* text, std::uint64_t digits,
                                          std::uint64_t starts, int count,
                                          std::int32_t* values) noexcept {
        pcbfile::readIntegers(text, digits, starts, count, values);
    }
};

}  // namespace

__attribute__((target(CUPRENA_TARGET_AVX2), flatten)) void runPassAvx2(Pass& pass) {
    pass.run<Avx2Level>();
}

#endif
