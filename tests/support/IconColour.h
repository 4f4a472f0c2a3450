// The fake service paints each generic picture in one opaque colour taken
// from its path (service/routes_icon.py icon_colour), so a shot shows which
// picture was drawn by counting that colour's pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace qz::test {

// zlib's CRC-32, as the service's Python takes it.
inline std::uint32_t crc32(const std::string& text) {
    std::uint32_t c = 0xffffffffu;
    for (unsigned char b : text) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

struct IconRgb {
    int r, g, b;
};

// The fill colour of the service's picture of `path`.
inline IconRgb iconColour(const std::string& path) {
    const std::uint32_t h = crc32(path);
    return {60 + static_cast<int>(h & 0xff) % 160, 60 + static_cast<int>(h >> 8 & 0xff) % 160,
            60 + static_cast<int>(h >> 16 & 0xff) % 160};
}

// Whether the RGBA pixel at `p` is within `tolerance` of `c` in each channel.
inline bool nearColour(const unsigned char* p, IconRgb c, int tolerance) {
    return std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance && std::abs(p[2] - c.b) <= tolerance;
}

// Pixels of an RGBA picture `width` wide within `tolerance` of `c`, in the
// columns left of `rightEdge` (the whole width when it is 0).
inline long pixelsNear(const std::vector<unsigned char>& px, IconRgb c, int tolerance, int width = 0, int rightEdge = 0) {
    long n = 0;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        if (rightEdge > 0 && static_cast<int>(i / 4 % static_cast<std::size_t>(width)) >= rightEdge) continue;
        if (nearColour(&px[i], c, tolerance)) ++n;
    }
    return n;
}

}  // namespace qz::test
