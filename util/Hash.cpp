#include "util/Hash.h"

namespace qz {

std::uint64_t fnv1a64(const std::uint8_t* data, std::size_t size, std::uint64_t seed) {
    std::uint64_t h = seed;
    for (std::size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 0x100000001b3ULL;
    }
    return h;
}

std::uint64_t fnv1a64(std::string_view bytes, std::uint64_t seed) {
    return fnv1a64(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), seed);
}

}  // namespace qz
