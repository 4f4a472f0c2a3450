#include "util/Hash.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace qz {

std::uint64_t fnv1a64(const std::uint8_t* data, std::size_t size, std::uint64_t seed) {
    constexpr std::uint64_t kPrime = 0x100000001b3ULL;
    std::uint64_t h = seed;
    // Eight bytes are loaded at once and taken in one by one, in their
    // order: the same hash with one read of memory (and, in the checked
    // build, one check of it) per eight bytes. Cached files and markup of
    // many kilobytes are hashed whole.
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t block;
        std::memcpy(&block, data + i, 8);
        for (unsigned k = 0; k < 8; ++k) {
            const unsigned shift = std::endian::native == std::endian::little ? 8 * k : 56 - 8 * k;
            h ^= (block >> shift) & 0xffu;
            h *= kPrime;
        }
    }
    for (; i < size; ++i) {
        h ^= data[i];
        h *= kPrime;
    }
    return h;
}

std::uint64_t fnv1a64(std::string_view bytes, std::uint64_t seed) {
    return fnv1a64(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), seed);
}

float hashToUnit(std::uint32_t x, std::uint32_t y) {
    std::uint32_t h = x * 374761393u + y * 668265263u;
    h ^= h >> 13;
    h *= 1274126177u;
    h ^= h >> 16;
    // Rounded to float, values within 128 of 2^32 would become 1: callers
    // scale it into indices and ranges, so the range stays half-open.
    const float v = static_cast<float>(static_cast<double>(h) * (1.0 / 4294967296.0));
    return std::min(v, std::nextafter(1.0f, 0.0f));
}

}  // namespace qz
