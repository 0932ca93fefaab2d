// The pass in plain C++: the level of machines without vector code, and the
// one every other level is tested against.
#include "planes/pass.h"
#include "platform/simd/block_portable.h"

namespace {

struct PortableLevel {
    using Block = simd::portable::Block;

    static char* expand(char* out, const char* text, std::size_t size) noexcept {
        return expandLineFeedsPortable(out, text, size);
    }
    static void readIntegers(const char* text, std::uint64_t digits, std::uint64_t starts,
                             int count, std::int32_t* values) noexcept {
        pcbfile::readIntegers(text, digits, starts, count, values);
    }
};

}  // namespace

[[gnu::flatten]] void runPassPortable(Pass& pass) {
    pass.run<PortableLevel>();
}
