#pragma once
// A collision buffer as the map's collision file holds it: width x height
// bits, rows packed without padding, 1 walkable; the given rectangles
// (end excluded) blocked.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qz::test {

struct MaskRect {
    int x0, y0, x1, y1;
};

inline std::vector<std::uint8_t> maskBits(int w, int h, const std::vector<MaskRect>& blocked) {
    std::vector<std::uint8_t> bits((static_cast<std::size_t>(w) * static_cast<std::size_t>(h) + 7) / 8, 0xff);
    for (const MaskRect& r : blocked)
        for (int y = std::max(0, r.y0); y < std::min(h, r.y1); ++y)
            for (int x = std::max(0, r.x0); x < std::min(w, r.x1); ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
                bits[i / 8] = static_cast<std::uint8_t>(bits[i / 8] & ~(1u << (i % 8)));
            }
    return bits;
}

}  // namespace qz::test
