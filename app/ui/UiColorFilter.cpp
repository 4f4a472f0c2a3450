/*
 * Reads a hue and brightness suffix out of an image key and applies it in place to decoded RGBA
 * pixels. The path overload parses the key; the pixel overload builds one 3x3 matrix and runs each
 * pixel that is not fully transparent through it. A key without a usable suffix leaves the pixels
 * untouched.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/ui/UiImages.h"

namespace qz {

UiColorFilter parseUiColorFilter(const std::string& path) {
    UiColorFilter f;
    std::size_t at = path.find("#cf=h");
    if (at == std::string::npos) return f;
    const char* start = path.c_str() + at + 5;
    char* end = nullptr;
    double n = std::strtod(start, &end);
    if (end == start || !std::isfinite(n)) return f;
    f.active = true;
    // Thousandths of a degree: "#cf=h90000,b150" gives 90 degrees here and a brightness of 1.5
    // below.
    f.hueDegrees = n / 1000.0;
    // The brightness part is optional. When it is absent or unreadable the hue still applies.
    if (end[0] == ',' && end[1] == 'b') {
        const char* bstart = end + 2;
        char* bend = nullptr;
        double m = std::strtod(bstart, &bend);
        if (bend != bstart && std::isfinite(m)) f.brightness = m / 100.0;
    }
    return f;
}

void applyUiColorFilter(const UiColorFilter& filter, std::uint8_t* rgba, std::size_t pixelCount) {
    if (!filter.active || !rgba) return;
    // Hue rotation as defined for the SVG/CSS hue-rotate filter.
    const double a = filter.hueDegrees * M_PI / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    // The weights of each row sum to 1 at any angle, so a grey pixel keeps its value until the
    // brightness factor scales it.
    const double m[9] = {
        0.213 + c * 0.787 - s * 0.213, 0.715 - c * 0.715 - s * 0.715, 0.072 - c * 0.072 + s * 0.928,
        0.213 - c * 0.213 + s * 0.143, 0.715 + c * 0.285 + s * 0.140, 0.072 - c * 0.072 - s * 0.283,
        0.213 - c * 0.213 - s * 0.787, 0.715 - c * 0.715 + s * 0.715, 0.072 + c * 0.928 + s * 0.072,
    };
    const double k = filter.brightness;
    for (std::size_t i = 0; i < pixelCount; ++i) {
        std::uint8_t* p = rgba + i * 4;
        const double alpha = p[3];
        if (p[3] == 0) continue;
        const double r = p[0], g = p[1], b = p[2];
        const double out[3] = {
            (m[0] * r + m[1] * g + m[2] * b) * k,
            (m[3] * r + m[4] * g + m[5] * b) * k,
            (m[6] * r + m[7] * g + m[8] * b) * k,
        };
        // Premultiplied pixels: a channel may not exceed the alpha.
        for (int ch = 0; ch < 3; ++ch)
            p[ch] = static_cast<std::uint8_t>(std::lround(std::clamp(out[ch], 0.0, alpha)));
    }
}

bool applyUiColorFilter(const std::string& path, std::uint8_t* rgba, int width, int height) {
    UiColorFilter f = parseUiColorFilter(path);
    // The size check also keeps a negative side from turning into a huge unsigned count.
    if (!f.active || width <= 0 || height <= 0) return false;
    applyUiColorFilter(f, rgba, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return true;
}

} // namespace qz
