// A vertical colour gradient made of stacked bands.
#include "inventory/TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "util/Numeric.h"

namespace qz {

namespace {

// One colour channel: truncated, held to a byte so it always prints as two digits.
int channel(double value) { return std::clamp(clampToInt<int>(value), 0, 255); }

}  // namespace

// extraStyle goes into the style attribute unescaped, so it must hold plain declarations without a
// double quote.
std::string gradientBandsRml(float left, float top, float width, float height, const BandColor& from,
                             const BandColor& to, int bands, const std::string& extraStyle) {
    std::string out;
    for (int i = 0; i < bands; ++i) {
        // The divisor is one less than the band count so that the last band reaches `to` exactly:
        // three bands give 0, 0.5 and 1. A single band would divide by zero, so it takes `from`.
        const double f = bands < 2 ? 0.0 : static_cast<double>(i) / static_cast<double>(bands - 1);
        const int red = channel(from.red + (to.red - from.red) * f);
        const int green = channel(from.green + (to.green - from.green) * f);
        const int blue = channel(from.blue + (to.blue - from.blue) * f);
        const double alpha = (from.alpha + (to.alpha - from.alpha) * f) * 255.0;
        // Alpha is rounded where the colour channels are cut: 0.5 gives 127.5 and prints as 80. A
        // NaN must not reach the integer cast, which would be undefined, so it becomes 0.
        const int alphaByte = std::isfinite(alpha) ? static_cast<int>(std::round(std::clamp(alpha, 0.0, 255.0))) : 0;
        char colour[16];
        std::snprintf(colour, sizeof colour, "#%02x%02x%02x%02x", red, green, blue, alphaByte);
        // Taken from the index rather than summed up, so rounding errors don't build up over many
        // bands.
        const double bandTop = top + static_cast<double>(i) * height / bands;
        const double bandHeight = top + static_cast<double>(i + 1) * height / bands - bandTop + 0.05;
        char style[256];
        std::snprintf(style, sizeof style, "left:%.2fdp; top:%.2fdp; width:%.2fdp; height:%.2fdp; background-color:%s;",
                      static_cast<double>(left), bandTop, static_cast<double>(width), bandHeight, colour);
        out += "<div style=\"";
        out += style;
        out += extraStyle;
        out += "\"></div>";
    }
    return out;
}

}  // namespace qz
