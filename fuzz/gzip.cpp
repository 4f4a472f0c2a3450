// Arbitrary bytes through the gzip decoder with a small output cap: it must
// refuse or decode, never crash or exceed the cap.

#include <cstddef>
#include <cstdint>
#include <string>

#include "net/Gzip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string out;
    const std::size_t cap = 1 << 20;
    if (qz::gzipDecode(data, size, out, cap)) {
        if (out.size() > cap) __builtin_trap();
    } else if (!out.empty()) {
        __builtin_trap();
    }
    return 0;
}
