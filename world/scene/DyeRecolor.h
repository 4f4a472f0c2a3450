#pragma once
// Dye recolouring of decoded images: each pixel is repainted along the dye's
// colour gradient by its brightness, so shading survives while the colour
// changes. Pure functions on premultiplied RGBA bytes, safe on any thread.
#include <cstddef>
#include <cstdint>

namespace qz {

// A two-colour dye code taken apart: A paints the coloured parts, B the
// greys and whites (0 = no colour); keepSkin leaves skin tones as they are.
struct TwoToneDye {
    bool keepSkin = false;
    std::int32_t main = 0;
    std::int32_t neutral = 0;
};

// Recolours `count` pixels with the dye code (a hue 1..360, a palette id,
// or a two-colour code 1AAAABBBB / 2AAAABBBB). False, pixels untouched, when
// the code is not a dye.
bool recolorByDye(std::uint8_t* pixels, std::size_t count, std::int32_t code);
// The two-colour repaint; false when neither colour is a dye.
bool recolorTwoTone(std::uint8_t* pixels, std::size_t count, const TwoToneDye& dye);

}  // namespace qz
