#pragma once
// One pixel of the last frame the renderer presented.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/render/Renderer.h"

namespace qz::test {

// Red, green and blue at a window point; -1s outside the frame.
inline std::array<int, 3> framePixel(Renderer& renderer, int x, int y) {
    int w = 0, h = 0;
    const std::vector<std::uint8_t> px = renderer.readPixels(w, h);
    if (x < 0 || y < 0 || x >= w || y >= h) return {-1, -1, -1};
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
    return {px[i], px[i + 1], px[i + 2]};
}

}  // namespace qz::test
