#pragma once
// Text sizes of markup drawn inside a scaled window.
#include <algorithm>
#include <cmath>

namespace qz {

// The font size to write, in the window's own dp, for a text the layout
// sets at `size`: never smaller than what the window's scale still draws at
// 11 dp of the screen (11 px at 1280 x 720, 9 px at 800 x 600), rounded up
// to the two decimals the markup writes.
inline float legibleFontDp(float scale, float size) {
    const float floor = scale > 0 ? std::ceil(11.0f / scale * 100.0f - 1e-3f) / 100.0f : 11.0f;
    return std::max(size, std::max(11.0f, floor));
}

}  // namespace qz
