// The pass with SSE2, which every x86-64 processor has.
#include "planes/pass.h"
#include "platform/simd/block_sse2.h"

#ifdef CUPRENA_X86_KERNELS

namespace {

struct Sse2Level {
    using Block = simd::sse2::Block;

    static char* expand(char* out, const char* text, std::size_t size) noexcept {
        return expandLineFeedsSse2(out, text, size);
    }
    static void readIntegers(const char* text, std::uint64_t digits, std::uint64_t starts,
                             int count, std::int32_t* values) noexcept {
        pcbfile::readIntegers(text, digits, starts, count, values);
    }
};

}  // namespace

// Flattened so that Pass::run and its blocks are inlined into this one function; it needs no
// target attribute, since SSE2 is the baseline that x86-64 builds already have.
[[gnu::flatten]] void runPassSse2(Pass& pass) {
    pass.run<Sse2Level>();
}

#endif
