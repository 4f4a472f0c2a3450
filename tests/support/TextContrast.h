#pragma once
// How far a drawn text stands out from what it is drawn on: the relative
// luminance of an sRGB colour, the contrast ratio of two luminances (1 to
// 21, the ratio body text needs is 4.5), and the contrast of a text's colour
// with the darkest ground drawn within its run's box, which is the ground
// itself or a darker rim or plate the letters carry.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/ScreenText.h"

namespace qz::test {

inline double relativeLuminance(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    auto linear = [](std::uint8_t c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
}

inline double contrastRatio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// `pixels`: RGBA8, top row first, `width` x `height` (Renderer::readPixels).
inline double textContrastOnGround(const ReadText& t, const std::vector<std::uint8_t>& pixels, int width, int height) {
    double ground = 1.0;
    for (int y = std::max(0, static_cast<int>(t.box.top)); y < static_cast<int>(t.box.bottom) && y < height; ++y)
        for (int x = std::max(0, static_cast<int>(t.box.left)); x < static_cast<int>(t.box.right) && x < width; ++x) {
            const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4];
            ground = std::min(ground, relativeLuminance(p[0], p[1], p[2]));
        }
    const Rml::Colourb c = t.element->computed().color;
    return contrastRatio(relativeLuminance(c.red, c.green, c.blue), ground);
}

}  // namespace qz::test
