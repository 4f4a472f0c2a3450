/*
 * Repaints premultiplied RGBA bytes in place from a dye code, leaving alpha as it was.
 * recolorByDye takes two-colour codes apart for recolorTwoTone and looks up the others as a single
 * ramp. Both paths divide out alpha, use the pixel's luminance as a position on the ramp,
 * interpolate and multiply alpha back in. The two-colour path also weighs each pixel against the
 * tables from regions() to decide how much of each ramp shows. Ramps are sampled before the first
 * pixel is written, so a refused code changes nothing.
 */
#include "world/scene/DyeRecolor.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "hud/images/DyeRamp.h"
#include "world/scene/AppearanceCodes.h"

namespace qz {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Chroma direction of a hue in degrees.
std::array<double, 3> chroma(double degrees) {
    const double t = degrees * kPi / 180.0;
    // Three cosines 120 degrees apart sum to zero, so a grey has no component in any direction; 0
    // degrees gives (1, -0.5, -0.5).
    return {std::cos(t), std::cos(t - 2.0 * kPi / 3.0), std::cos(t + 2.0 * kPi / 3.0)};
}

// Each row holds three colour coefficients and an offset. The row counts are repeated in the
// softRegionWeight calls and must change with them.
struct Regions {
    double neutral[6][4];
    double skin[5][4];
};

// The soft regions over unpremultiplied colour: greys and whites (chroma
// within 0.12 along three directions) and skin tones.
const Regions& regions() {
    // A local static is built once even when several threads arrive together.
    static const Regions r = [] {
        Regions out{};
        int n = 0;
        for (double theta : {0.0, 60.0, 120.0}) {
            const auto c = chroma(theta);
            out.neutral[n][0] = -c[0], out.neutral[n][1] = -c[1], out.neutral[n][2] = -c[2], out.neutral[n][3] = 0.12;
            ++n;
            out.neutral[n][0] = c[0], out.neutral[n][1] = c[1], out.neutral[n][2] = c[2], out.neutral[n][3] = 0.12;
            ++n;
        }
        // Read as a colour sum plus offset, rows 2 and 3 hold the 25 degree component between 0.06
        // and 0.55, and row 4 turns positive at luminance 0.42.
        auto set = [&](int i, const std::array<double, 3>& c, double sign, double d) {
            out.skin[i][0] = sign * c[0], out.skin[i][1] = sign * c[1], out.skin[i][2] = sign * c[2];
            out.skin[i][3] = d;
        };
        set(0, chroma(94.0), 1.0, 0.0);
        set(1, chroma(136.0), -1.0, 0.0);
        set(2, chroma(25.0), 1.0, -0.06);
        set(3, chroma(25.0), -1.0, 0.55);
        set(4, {0.2126, 0.7152, 0.0722}, 1.0, -0.42);
        return out;
    }();
    return r;
}

// Clamping comes before the narrowing, as 256 would otherwise wrap to 0.
std::uint8_t roundByte(float v) { return static_cast<std::uint8_t>(std::clamp(std::lroundf(v), 0L, 255L)); }
std::uint8_t roundByte(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

bool recolorByDye(std::uint8_t* pixels, std::size_t count, std::int32_t code) {
    if (code >= 100000000) {
        for (std::int32_t base : {200000000, 100000000}) {
            const std::int32_t d = code - base;
            if (d < 0 || d >= 100000000) continue;
            // For example 201200045 leaves 1200045, which splits into main 120 and neutral 45 with
            // the skin kept.
            TwoToneDye dye{base == 200000000, d / 10000, d % 10000};
            const bool mainBad = dye.main > 360 && !isDyePaletteId(dye.main);
            const bool neutralBad = dye.neutral > 360 && !isDyePaletteId(dye.neutral);
            if (!mainBad && !neutralBad) return recolorTwoTone(pixels, count, dye);
            // A half that is neither 0..360 nor a palette id ends the split, and the whole code is
            // then tried as a single dye.
            break;
        }
    }
    std::uint8_t ramp[kDyeRampSamples * 3];
    if (!sampleDyeRamp(code, ramp)) return false;
    // A null buffer just asks whether the code is a dye.
    if (!pixels) return true;
    for (std::size_t p = 0; p < count; ++p) {
        std::uint8_t* px = pixels + p * 4;
        if (px[3] == 0) continue;
        const float a = static_cast<float>(px[3]) / 255.0f;
        float c[3];
        for (int k = 0; k < 3; ++k) c[k] = std::clamp(static_cast<float>(px[k]) / 255.0f / a, 0.0f, 1.0f);
        const float t = std::clamp(0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2], 0.0f, 1.0f) * 16.0f;
        // White gives t = 16; capping i at 15 makes f = 1, so the last sample is reached without
        // reading past it.
        const int i = std::min(static_cast<int>(t), 15);
        const float f = t - static_cast<float>(i);
        for (int k = 0; k < 3; ++k) {
            const float lo = ramp[i * 3 + k], hi = ramp[(i + 1) * 3 + k];
            px[k] = roundByte((lo + (hi - lo) * f) / 255.0f * a * 255.0f);
        }
    }
    return true;
}

bool recolorTwoTone(std::uint8_t* pixels, std::size_t count, const TwoToneDye& dye) {
    std::uint8_t rampA[kDyeRampSamples * 3], rampB[kDyeRampSamples * 3];
    // A ramp is filled only when its flag is true, so the flag must be tested before each read.
    const bool hasA = dye.main != 0 && sampleDyeRamp(dye.main, rampA);
    const bool hasB = dye.neutral != 0 && sampleDyeRamp(dye.neutral, rampB);
    if (!hasA && !hasB) return false;
    if (!pixels) return true;
    const Regions& reg = regions();
    for (std::size_t p = 0; p < count; ++p) {
        std::uint8_t* px = pixels + p * 4;
        if (px[3] == 0) continue;
        const double a = static_cast<double>(px[3]) / 255.0;
        double c[3];
        for (int k = 0; k < 3; ++k) c[k] = std::clamp(static_cast<double>(px[k]) / 255.0 / a, 0.0, 1.0);
        const double m = softRegionWeight(reg.neutral, 6, c[0], c[1], c[2]);
        const double s = dye.keepSkin ? softRegionWeight(reg.skin, 5, c[0], c[1], c[2]) : 0.0;
        const double t = std::clamp(0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2], 0.0, 1.0) * 16.0;
        const int i = std::min(static_cast<int>(t), 15);
        const double f = t - i;
        for (int k = 0; k < 3; ++k) {
            const double v = c[k];
            const double va = hasA ? (rampA[i * 3 + k] + (rampA[(i + 1) * 3 + k] - rampA[i * 3 + k]) * f) / 255.0 : v;
            const double vb = hasB ? (rampB[i * 3 + k] + (rampB[(i + 1) * 3 + k] - rampB[i * 3 + k]) * f) / 255.0 : v;
            // The three weights sum to 1, and neutral takes precedence over skin: m = 0.25 and s =
            // 0.5 give 0.375 main, 0.25 neutral and 0.375 of the pixel's own colour.
            const double out = std::clamp((1 - m) * (1 - s) * va + m * vb + (1 - m) * s * v, 0.0, 1.0);
            px[k] = roundByte(out * a * 255.0);
        }
    }
    return true;
}

}  // namespace qz
