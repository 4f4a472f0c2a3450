/*
 * Turns a dye id into a short list of colour stops and then into an evenly spaced strip of RGB
 * bytes. Hue ids are computed from one shared saturation and brightness curve, while palette ids
 * are read from a constant table. Both paths fill the same stop array, so the sampler interpolates
 * without knowing where the stops came from. Nothing is stored between calls.
 */
#include "hud/images/DyeRamp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qz {

namespace {

struct PaletteStop {
    double position;
    const char* colour;  // "#rrggbb"
};

// Only the first `count` stops are filled; the rest hold a null colour and must not be parsed.
struct Palette {
    int id;
    const char* name;
    int count;
    PaletteStop stops[kDyeMaxStops];
};

// Rows are found by position, id minus 1001, so they must stay in id order without gaps. Stops in
// a row rise from 0 to 1, which the segment search in sampleDyeRamp relies on.
constexpr Palette kPalettes[] = {
    {1001, "Carmesim", 4, {{0, "#1a0004"}, {0.45, "#7a0a1c"}, {0.8, "#d42a3c"}, {1, "#ffd0d4"}}},
    {1002, "Rubi", 4, {{0, "#1a0006"}, {0.45, "#8e0f24"}, {0.8, "#ff4d5e"}, {1, "#ffe1e4"}}},
    {1003, "Coral", 4, {{0, "#2a0a06"}, {0.45, "#b8452e"}, {0.8, "#ff8a6a"}, {1, "#fff0e8"}}},
    {1004, "Brasa", 4, {{0, "#1c0600"}, {0.45, "#a33a00"}, {0.8, "#ff8a1f"}, {1, "#fff1c8"}}},
    {1005, "Ambar", 4, {{0, "#1e0e00"}, {0.45, "#9a5a00"}, {0.8, "#ffb52e"}, {1, "#fff4d0"}}},
    {1006, "Ouro", 5, {{0, "#1c1000"}, {0.4, "#7a4f06"}, {0.7, "#e8b931"}, {0.88, "#fff3b0"}, {1, "#ffffff"}}},
    {1007, "Limao", 4, {{0, "#141600"}, {0.45, "#7a8a00"}, {0.8, "#e4f23a"}, {1, "#fbffe0"}}},
    {1008, "Esmeralda", 4, {{0, "#001408"}, {0.45, "#0a7a3a"}, {0.8, "#3ee08a"}, {1, "#e0ffee"}}},
    {1009, "Jade", 4, {{0, "#001410"}, {0.45, "#1f6f5a"}, {0.8, "#6fd1b0"}, {1, "#e8fff6"}}},
    {1010, "Menta", 4, {{0, "#04180f"}, {0.45, "#2f9a6e"}, {0.8, "#9ef5c8"}, {1, "#f4fffa"}}},
    {1011, "Turquesa", 4, {{0, "#00141a"}, {0.45, "#007a8a"}, {0.8, "#2ee0e8"}, {1, "#e0feff"}}},
    {1012, "Gelo", 4, {{0, "#06142a"}, {0.5, "#2f7fc4"}, {0.85, "#bfeaff"}, {1, "#ffffff"}}},
    {1013, "Ceu", 4, {{0, "#04122a"}, {0.45, "#2a6ad0"}, {0.8, "#7fc0ff"}, {1, "#f0f8ff"}}},
    {1014, "Safira", 4, {{0, "#000820"}, {0.45, "#0e2f9a"}, {0.8, "#4a7dff"}, {1, "#dfe8ff"}}},
    {1015, "Indigo", 4, {{0, "#06021a"}, {0.45, "#2e1a80"}, {0.8, "#7a62e8"}, {1, "#ece6ff"}}},
    {1016, "Ametista", 4, {{0, "#12021e"}, {0.45, "#5a1a8a"}, {0.8, "#b06ae8"}, {1, "#f6e8ff"}}},
    {1017, "Violeta", 4, {{0, "#18001e"}, {0.45, "#7a0a8e"}, {0.8, "#e04af0"}, {1, "#ffe6ff"}}},
    {1018, "Magenta", 4, {{0, "#1e0012"}, {0.45, "#9a0a5e"}, {0.8, "#ff40a8"}, {1, "#ffe2f2"}}},
    {1019, "Rosa", 4, {{0, "#2a0a16"}, {0.45, "#c25a86"}, {0.8, "#ffaacb"}, {1, "#fff2f7"}}},
    {1020, "Chocolate", 4, {{0, "#0e0602"}, {0.45, "#5a3014"}, {0.8, "#a8703f"}, {1, "#f2dcc4"}}},
    {1021, "Prata", 5, {{0, "#0c0e12"}, {0.4, "#4a5260"}, {0.72, "#b8c2d0"}, {0.9, "#f0f4fa"}, {1, "#ffffff"}}},
    {1022, "Neve", 4, {{0, "#3a4250"}, {0.45, "#a8b2c2"}, {0.8, "#e8eef6"}, {1, "#ffffff"}}},
    {1023, "Grafite", 4, {{0, "#000000"}, {0.5, "#2a2c30"}, {0.85, "#6a6e76"}, {1, "#b8bcc4"}}},
    {1024, "Sombra", 3, {{0, "#000000"}, {0.6, "#1d1a2e"}, {1, "#6c5ca8"}}},
};

// Each row is position, saturation and value; the hue is the same for all four stops.
constexpr double kHueRows[4][3] = {{0.0, 0.95, 0.10}, {0.45, 0.90, 0.55}, {0.80, 0.60, 1.00}, {1.00, 0.12, 1.00}};

// Rounds half up, with a tiny nudge so that a product landing just below a half through
// floating-point error still goes up.
double roundComponent(double c) { return std::floor(c + 0.5 + 0.0000001); }

// Converts hue in degrees, with s and v in 0..1, to 0..255 colour and leaves the position to the
// caller. Hue 120 with the first row (0.95, 0.10) falls in sector 2 with f = 0, giving (1, 26, 1).
void hsvStop(double hue, double s, double v, DyeStop& out) {
    const double h = hue / 60.0;
    const int k = static_cast<int>(std::floor(h));
    const double f = h - k;
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    // These starting values are already the answer for sector 0, which therefore needs no case.
    double r = v, g = t, b = p;
    switch (k) {
        case 1: r = q, g = v, b = p; break;
        case 2: r = p, g = v, b = t; break;
        case 3: r = p, g = q, b = v; break;
        case 4: r = t, g = p, b = v; break;
        case 5: r = v, g = p, b = q; break;
        default: break;
    }
    out.r = roundComponent(r * 255);
    out.g = roundComponent(g * 255);
    out.b = roundComponent(b * 255);
}

}  // namespace

// This range guards the table index in dyeGradientStops, so it must change together with the rows
// of kPalettes.
bool isDyePaletteId(int dyeId) { return dyeId >= 1001 && dyeId <= 1024; }

int dyeGradientStops(int dyeId, DyeStop out[kDyeMaxStops]) {
    if (dyeId >= 1 && dyeId <= 360) {
        // Id 360 wraps to hue 0, which keeps the sector within 0..5.
        const double hue = static_cast<double>(((dyeId % 360) + 360) % 360);
        for (int i = 0; i < 4; ++i) {
            out[i].position = kHueRows[i][0];
            hsvStop(hue, kHueRows[i][1], kHueRows[i][2], out[i]);
        }
        return 4;
    }
    if (!isDyePaletteId(dyeId)) return 0;
    const Palette& p = kPalettes[dyeId - 1001];
    for (int i = 0; i < p.count; ++i) {
        // Skips the "#" and reads the rest as one hex number: "#7a0a1c" gives 122, 10, 28.
        const unsigned long v = std::strtoul(p.stops[i].colour + 1, nullptr, 16);
        out[i].position = p.stops[i].position;
        out[i].r = static_cast<double>((v >> 16) & 0xff);
        out[i].g = static_cast<double>((v >> 8) & 0xff);
        out[i].b = static_cast<double>(v & 0xff);
    }
    return p.count;
}

bool sampleDyeRamp(int dyeId, std::uint8_t out[kDyeRampSamples * 3]) {
    DyeStop stops[kDyeMaxStops];
    const int count = dyeGradientStops(dyeId, stops);
    // The search below needs at least one segment; with no stops, j would start at -2.
    if (count < 2) return false;
    for (int i = 0; i < kDyeRampSamples; ++i) {
        // The step is 1/16, exact in binary, so the last sample is exactly 1.
        const double t = i * 0.0625;
        int j = count - 2;
        // Takes the first segment whose end reaches t. A t equal to a stop ends the earlier
        // segment with u = 1 and so gets that stop's own colour.
        for (int s = 0; s <= count - 2; ++s) {
            if (t <= stops[s + 1].position) {
                j = s;
                break;
            }
        }
        const int k = std::min(j + 1, count - 1);
        double u = 0.0;
        // Two stops at one position would divide by zero; u then stays 0 and the earlier colour is
        // used.
        if (stops[k].position > stops[j].position)
            u = std::clamp((t - stops[j].position) / (stops[k].position - stops[j].position), 0.0, 1.0);
        // For id 1001, sample 4 has t = 0.25 between stops 0 and 0.45, so u is about 0.556 and the
        // colour is (79, 6, 17).
        const double a[3] = {stops[j].r, stops[j].g, stops[j].b};
        const double b[3] = {stops[k].r, stops[k].g, stops[k].b};
        for (int c = 0; c < 3; ++c)
            out[i * 3 + c] = static_cast<std::uint8_t>(std::clamp(roundComponent(a[c] + (b[c] - a[c]) * u), 0.0, 255.0));
    }
    return true;
}

}  // namespace qz
