// The knock-out skin preview: a 3.2 s loop over the 536 x 226 dp preview
// area of the document, the art popping in and shaking on the impact, a
// flash, a sweeping slash, a tint, the K.O. text bouncing in and sparks
// drifting down (and, for one theme, a meteor before the impact). Only
// element properties are set; unchanged values leave the layout alone.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "app/ui/UiHelpers.h"
#include "panels/PanelText.h"
#include "panels/appearance/KoSkins.h"
#include "rml/Rml.h"

namespace qz {

namespace {

// koThemeVisual falls back to entry 0, so "classic" has to stay first. A key is also the file name
// of its art, and koOutline brings its own width, while animatePreview adds the shadow's 5dp
// itself.
constexpr KoThemeVisual kThemes[] = {
    {"classic", 0.4234375f, "#ffd84a", "4dp #b01000", "#2a0300", "#ff9a2a", "#ffcf6a", "#ff7a2a", false},
    {"akatsuki", 0.4234375f, "#ffffff", "4dp #b00000", "#000000", "#ff2218", "#ff4024", "#ffc4b0", true},
    {"gojo", 0.5578125f, "#f2fbff", "4dp #2f5dff", "#14003a", "#5096ff", "#6ecdff", "#be6eff", false},
    {"sukuna", 0.5578125f, "#fff1ea", "4dp #c80a00", "#1c0000", "#ff2c1a", "#ff8830", "#ff2424", false},
    {"buma", 0.5625f, "#fff4b0", "4dp #d06a00", "#1a0e00", "#ffc428", "#ffdc5a", "#5adcff", false},
    {"sakura", 0.5625f, "#fff0f6", "4dp #18a060", "#3a0018", "#5affaa", "#ff96c8", "#78ffbe", false},
    {"maki", 0.5625f, "#ffffff", "4dp #c00028", "#0a0004", "#ff1e3c", "#ff465a", "#c8c8d2", false},
    {"madara", 0.5625f, "#ffe2b0", "4dp #c03000", "#140400", "#ff5a14", "#ff8c28", "#aa78ff", false},
};

constexpr float kAreaW = 536.0f, kAreaH = 226.0f, kLoop = 3.2f;
constexpr int kSparks = 22;

float clampf(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

std::string dp(float v) { return fmtFloat2(v) + "dp"; }

// A value in [0, 1) that depends only on the 32-bit input.
float sparkRandom(std::uint32_t x) {
    // Unsigned arithmetic wraps, so any input is valid and gives the same value each frame. That
    // is why the sparks need no stored state.
    const std::uint32_t m = (x ^ (x >> 13)) * 1274126177u;
    return static_cast<float>(static_cast<double>(m ^ (m >> 16)) * (1.0 / 4294967296.0));
}

// The element ids of the sparks, made once.
const std::string& sparkId(int i) {
    // Built on the first call and returned by reference, "pt0" to "pt21"; i must lie in that
    // range, as the index is not checked.
    static const auto ids = [] {
        std::array<std::string, kSparks> out;
        for (int k = 0; k < kSparks; ++k) out[static_cast<std::size_t>(k)] = "pt" + std::to_string(k);
        return out;
    }();
    return ids[static_cast<std::size_t>(i)];
}

}  // namespace

// The returned reference points into the constant table and stays valid for the whole run.
const KoThemeVisual& koThemeVisual(const std::string& theme) {
    for (const KoThemeVisual& t : kThemes)
        if (theme == t.key) return t;
    return kThemes[0];
}

void KoSkins::animatePreview() {
    if (!document) return;
    Rml::Element* doc = document;
    const KoThemeVisual& rec = koThemeVisual(selectedTheme.empty() ? std::string("classic") : selectedTheme);
    const bool madara = std::string(rec.key) == "madara";
    // Compares the resolved key, not selectedTheme, so two unknown themes that both resolve to
    // "classic" cause no rebuild. The initial empty shownTheme matches no key, which makes the
    // first call apply everything.
    if (shownTheme != rec.key) {
        shownTheme = rec.key;
        // This creates the "pv-img" element anew, so it has to run before the position and size
        // settings further down.
        setRmlById(doc, "pv-imgbox", std::string("<img id=\"pv-img\" src=\"web/ko/") + rec.key + ".jpg\"/>");
        setPropertyById(doc, "pv-ko", "display", rec.hideKo ? "none" : "block");
        setPropertyById(doc, "pv-kt", "color", rec.koColor);
        setPropertyById(doc, "pv-kt", "font-effect", std::string("outline(") + rec.koOutline + ")");
        setPropertyById(doc, "pv-ks", "color", rec.shadowColor);
        setPropertyById(doc, "pv-ks", "font-effect", std::string("outline(5dp ") + rec.shadowColor + ")");
        const char* text = madara ? "Tengai Shinsei" : "K.O.";
        setTextById(doc, "pv-kt", text);
        setTextById(doc, "pv-ks", text);
        const char* size = madara ? "52dp" : "84dp";
        setPropertyById(doc, "pv-kt", "font-size", size);
        setPropertyById(doc, "pv-ks", "font-size", size);
        for (int i = 0; i < kSparks; ++i)
            setPropertyById(doc, sparkId(i), "background-color", i % 3 == 0 ? rec.sparkColorB : rec.sparkColorA);
    }

    // The remainder is taken in double, so a large game clock keeps its precision; 7.0 s elapsed
    // gives t = 0.6.
    const double elapsed = clock() - selectTime;
    float t = static_cast<float>(std::fmod(elapsed, static_cast<double>(kLoop)));
    // fmod keeps the sign of its input: -0.5 becomes 2.7.
    if (t < 0) t += kLoop;  // a clock set back before the selection
    // Full until 2.7 s, then down to 0 at the loop's end; at 2.95 s it is 0.5. The art, the K.O.
    // text and the sparks share it.
    const float fade = t > 2.7f ? clampf((kLoop - t) * 2.0f, 0.0f, 1.0f) : 1.0f;
    // Time since the impact at 0.56 s, in steps of 0.2 s: negative before it, 1 at 0.76 s. The
    // bounce, shake and tint all run on it.
    const float L = (t - 0.56f) / 0.2f;

    // The art: zoomed in at first, a bounce on the impact, a slow drift.
    const float settle = 1.0f - clampf(t / 0.48f, 0.0f, 1.0f);
    // The cubed term takes the zoom from 1.18 at the start to almost 1 by 0.48 s; after that only
    // the drift of 0.012 per second is left.
    float z = 1.0f + 0.18f * settle * settle * settle + 0.012f * t;
    if (L >= 0 && L < 1) z += std::sin(L * 3.14159f) * 0.07f * (1.0f - L);
    const float h0 = rec.artAspect * kAreaW;
    // Scales up art that would be lower than the area. An aspect of 0.5625 is 301.5 dp high and
    // keeps k = 1; an aspect of 0.4 would be 214.4 dp high and get about 1.054.
    const float k = std::max(kAreaH / h0, 1.0f);
    const float w = k * kAreaW * z, h = h0 * k * z;
    // Centred, plus a slow pan from -3.2 dp to +3.2 dp over the loop.
    float left = (t - 1.6f) * 2.0f + (kAreaW - w) * 0.5f;
    float top = (kAreaH - h) * 0.5f;
    // The shake lasts 0.3 s and shrinks from 4 dp to nothing; the two axes use different
    // frequencies, so the art does not move along one line.
    if (L >= 0 && L < 1.5f) {
        const float a = (1.0f - L / 1.5f) * 4.0f;
        left += std::sin(t * 120.0f) * a;
        top += std::cos(t * 151.0f) * a;
    }
    setPropertyById(doc, "pv-img", "left", dp(left));
    setPropertyById(doc, "pv-img", "top", dp(top));
    setPropertyById(doc, "pv-img", "width", dp(w));
    setPropertyById(doc, "pv-img", "height", dp(h));
    setPropertyById(doc, "pv-img", "opacity", fmtFloat2(fade));

    // The flash rises to 0.6 at the end of the loop and starts the next one at 1, which covers the
    // jump back to t = 0.
    const float flash = t < 0.15f ? 1.0f - t / 0.15f : t > 2.95f ? clampf((t - 2.95f) * 4.0f, 0.0f, 1.0f) * 0.6f : 0.0f;
    setPropertyById(doc, "pv-flash", "opacity", fmtFloat2(flash));

    const float c = clampf((t - 0.5f) / 0.45f, 0.0f, 1.0f);
    // Width and left edge both follow e, so the slash grows both ways from x = 280: at c = 0.5, e
    // is 0.125, the width 560 and the left edge 0. Changing one formula alone moves that centre.
    const float e = (1.0f - c) * (1.0f - c) * (1.0f - c);
    const float slash = t < 0.5f ? 0.0f : 0.95f * (t < 0.95f ? 1.0f : std::max(1.0f - (t - 0.95f) * 2.0f, 0.0f));
    setPropertyById(doc, "pv-slash", "opacity", fmtFloat2(slash));
    setPropertyById(doc, "pv-slash", "width", dp((1.0f - e) * 640.0f));
    setPropertyById(doc, "pv-slash", "left", dp(e * 320.0f - 40.0f));

    setPropertyById(doc, "pv-tint", "background-color", rec.tintColor);
    setPropertyById(doc, "pv-tint", "opacity", fmtFloat2(L >= 0 && L < 1.8f ? (1.0f - L / 1.8f) * 0.42f : 0.0f));

    if (!rec.hideKo) {
        setPropertyById(doc, "pv-ko", "opacity",
                        fmtFloat2(t >= 0.56f ? fade * clampf((t - 0.56f) / 0.08f, 0.0f, 1.0f) : 0.0f));
        const double u = std::clamp((static_cast<double>(t) - 0.56) * 4.0, 0.0, 1.0);
        // The curve overshoots before it settles: scale 2.6 at u = 0, 0.76 at u = 0.5 and 1 at u =
        // 1, which is reached at 0.81 s.
        const double scale = 2.6 - (1.0 + 3.2 * std::pow(u - 1.0, 3) + 2.2 * std::pow(u - 1.0, 2)) * 1.6;
        setPropertyById(doc, "pv-ko", "transform", "scale(" + fmtFloat2(static_cast<float>(scale)) + ")");
    }

    // The meteor falls only before the impact, and only in one theme.
    setPropertyById(doc, "pv-met", "display", madara && t < 0.56f ? "block" : "none");
    const float pRaw = clampf((t - 0.05f) / 0.51f, 0.0f, 1.0f);
    // Squaring makes the meteor accelerate. Its centre goes from (600, -90) to (343, 167) while it
    // grows from 40 to 150 dp; half the size is subtracted to keep that centre on the path.
    const float p = pRaw * pRaw;
    const float size = p * 110.0f + 40.0f;
    setPropertyById(doc, "pv-met", "left", dp(600.0f - p * 257.0f - size / 2.0f));
    setPropertyById(doc, "pv-met", "top", dp(p * 257.0f - 90.0f - size / 2.0f));
    setPropertyById(doc, "pv-met", "width", dp(size));
    setPropertyById(doc, "pv-met", "height", dp(size));
    setPropertyById(doc, "pv-met", "transform", "rotate(" + fmtFloat2(t * 160.0f) + "deg)");
    setPropertyById(doc, "pv-wave", "display", "none");

    // Each spark has its own seed, and fixed offsets from it give its independent speed, start
    // height, sway, column, size and flicker. The sums rely on unsigned wrap-around.
    std::uint32_t s = 1336530526u;
    for (int i = 0; i < kSparks; ++i, s += 374761393u) {
        float speed = sparkRandom(s - 668265263u) * 40.0f + 22.0f;
        if (L >= 0 && L < 1) speed *= 1.6f;
        const float fall = std::fmod(sparkRandom(s) * 238.0f + speed * t, 238.0f);
        const float fi = static_cast<float>(i);
        const std::string& id = sparkId(i);
        // The distance is subtracted, so a spark moves upward, from 232 just below the 226 dp area
        // to -6, and then enters again at the bottom.
        setPropertyById(doc, id, "top", dp(232.0f - fall));
        setPropertyById(doc, id, "left",
                        dp(std::sin((sparkRandom(s + 1336530526u) + 1.0f) * t + fi) * 6.0f +
                           sparkRandom(s + 668265263u) * kAreaW));
        const float side = sparkRandom(s + 2004795789u) * 3.0f + 2.0f;
        setPropertyById(doc, id, "width", dp(side));
        setPropertyById(doc, id, "height", dp(side));
        setPropertyById(doc, id, "opacity",
                        fmtFloat2((std::fabs(std::sin((sparkRandom(s - 1621906244u) * 4.0f + 4.0f) * t + fi)) * 0.55f +
                                   0.45f) *
                                  fade));
    }
}

}  // namespace qz
