#pragma once
// A vertical colour gradient made of stacked bands, for windows whose
// backgrounds are written as markup (the pet card).
#include <string>

namespace qz {

// Red, green and blue 0..255, alpha 0..1.
struct BandColor {
    double red = 0.0, green = 0.0, blue = 0.0, alpha = 1.0;
};

// `bands` empty divs (none when it is below 1) stepping from `from` to `to`,
// each absolutely placed in dp and overlapping the next by 0.05 dp so no seam
// shows; `extraStyle` is appended to every band's style.
std::string gradientBandsRml(float left, float top, float width, float height, const BandColor& from,
                             const BandColor& to, int bands, const std::string& extraStyle);

}  // namespace qz
