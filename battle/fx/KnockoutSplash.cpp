// The knock-out splash: for a moment after a one-hit knock-out the battle's
// background gives way to the killer's themed art (zoom, shake, drifting
// bands, sparks, a burst at the hit, a flash, and for one theme a falling
// meteor), or without art to a plain orange-to-red gradient; a white slash
// and white flashes cross the screen in the same moments.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "app/render/Renderer.h"
#include "battle/BattleFx.h"
#include "battle/BattleState.h"
#include "battle/fx/FxPrimitives.h"
#include "battle/fx/OverlayDraw.h"
#include "game/Game.h"
#include "world/WorldState.h"
#include "world/env/KoSkins.h"
#include "battle/fx/FxMath.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

using fxmath::kDeg;

// The splash's own hash of a 32-bit seed, in [0, 1).
float koHash(std::uint32_t s) {
    // Mixes the bits with wrapping unsigned arithmetic and scales by 2 to the power of -32. The
    // largest values would round up to 1.0 as a float, so the cap keeps the upper end open. The
    // same seed gives the same result, which is how particles keep their identity between frames
    // without being stored.
    const std::uint32_t h = (s ^ (s >> 13)) * 1274126177u;
    return std::min(static_cast<float>(static_cast<double>(h ^ (h >> 16)) * 2.3283064365386963e-10), 0.99999994f);
}

// Channels run from 0 to 255 as floats so that they can be scaled before packing.
struct Rgb {
    float r, g, b;
};
// Red is the lowest byte: 0x00FF8040 gives r 64, g 128 and b 255. The top byte is ignored.
Rgb themeColour(std::uint32_t c) {
    return Rgb{static_cast<float>(c & 255u), static_cast<float>((c >> 8) & 255u), static_cast<float>((c >> 16) & 255u)};
}
// Dims the colour and leaves alpha full. Its results are drawn additively, where black adds
// nothing, so d acts as the strength of the light.
std::uint32_t scaled(const Rgb& c, float d) { return overlayRgba(c.r * d, c.g * d, c.b * d, 255); }

}  // namespace

// Draws the splash in place of the background and returns true, or returns false when there is
// none to show. The flashes and the slash are separate, in drawKoSkinFx, which runs on until
// progress 1.3 while this one stops at 1.
bool Game::drawUltimateFx() {
    BattleMembers& b = *battle;
    EnvironmentState& env = world->env;
    // Read once, on the first call, and kept for the whole run. A missing value gives -1, which
    // turns the feature off; text or a number up to 0.5 falls back to 2.6, while "3" gives 3.
    static const double fakePeriod = [] {
        const char* v = testHooks().fakeUlt.get();
        if (!v) return -1.0;
        const double n = std::atof(v);
        return n > 0.5 ? n : 2.6;
    }();
    // The fake knock-out keeps a splash on the screen from a period after
    // the battle's start, each one taken up 0.4 s in, where it stands
    // whole: a screenshot of any frame from then on shows it, however long
    // the frames (one of several game seconds steps over a whole splash).
    if (fakePeriod > 0.0 && b.introStartAt > 0.0 && gameTime - b.introStartAt > fakePeriod &&
        (b.introStartAt > b.playback.koTime || koElapsed(*this) >= 1.0))
        b.playback.koTime = gameTime - 0.4 * (koSkinReady(*this) ? 1.6 : 1.0);
    koSkinArt(*this);
    // Has to be read after the block above, which may have moved koTime in this very frame.
    const double c = koElapsed(*this);
    if (c < 0.0 || c >= 1.0) return false;
    if (koSkinReady(*this)) {
        drawKoSequence(c);
        return true;
    }
    if (!env.koBackdrop || !renderer) return false;
    const float W = overlayScreenW(*this), H = overlayScreenH(*this);
    // The texture coordinates stop short of the borders, so filtering at the screen's edge does
    // not pick up texels from the rim.
    renderer->drawQuad(env.koBackdrop, 0, 0, W, H, 1.0f / 128.0f, 1.0f / 128.0f, 127.0f / 128.0f, 127.0f / 128.0f,
                       0xffffffffu);
    overlayCell(*this, kFxGlow, -0.15f * W, -0.35f * H, 0.7f * W, 0.9f * H, overlayRgba(180, 150, 70, 255), true);
    return true;
}

void Game::drawKoSkinFx() {
    BattleMembers& b = *battle;
    if (!renderer) return;
    const float W = overlayScreenW(*this), H = overlayScreenH(*this), p = overlayDp(*this);
    // Comes before the progress check, so a hit stop tints the screen faintly, at 22 of 255, even
    // with no splash running.
    if (b.playback.hitStopUntil > gameTime) overlayWhite(*this, 0, 0, W, H, overlayRgba(255, 255, 255, 22));
    const auto c = static_cast<float>(koElapsed(*this));
    if (!(c >= 0.0f && c < 1.3f)) return;
    // The slash grows down and to the left with ease-out, then fades.
    if (c >= 0.35f && c < 1.0f && b.fxStrip) {
        // m is the part of the slash still missing. At c = 0.5 it is 0.125, so 87.5% is drawn. The
        // far end finishes at 0.1 W and 0.95 H.
        const float m = std::pow(1.0f - clamp01((c - 0.35f) / 0.3f), 3.0f);
        const float x0 = 0.85f * W, y0 = 0.05f * H;
        const float x1 = 0.85f * W - 0.75f * W * (1.0f - m), y1 = 0.9f * H * (1.0f - m) + 0.05f * H;
        const float len = std::hypot(x1 - x0, y1 - y0);
        // At c = 0.35 both ends coincide, and there is no line to draw yet.
        if (len > 1.0f) {
            const float k = c < 0.65f ? 1.0f : std::max(1.0f - (c - 0.65f) / 0.35f, 0.0f);
            const float cx = 0.5f * (x0 + x1), cy = 0.5f * (y0 + y1), th = 7.0f * p;
            // The bar is laid out level around the midpoint and then turned about it, so its ends
            // land on the two computed points.
            renderer->drawQuadRotated(renderer->whiteTexture, cx - 0.5f * len, cy - 0.5f * th, len, th, cx, cy,
                                      std::atan2(y1 - y0, x1 - x0) * kDeg, 0, 0, 1, 1,
                                      overlayRgba(255, 255, 255, 255.0f * k));
        }
    }
    // Two flashes: the first falls from full to nothing by 0.12, the second starts at 0.8 when
    // progress reaches 1 and is gone at 1.3. The second one hides the switch from the splash back
    // to the normal background.
    const float a = c < 0.12f ? 1.0f - c / 0.12f : c >= 1.0f ? (1.0f - (c - 1.0f) / 0.3f) * 0.8f : 0.0f;
    if (a > 0.0f) overlayWhite(*this, 0, 0, W, H, overlayRgba(255, 255, 255, 255.0f * clamp01(a)));
}

// Paints from back to front: art, darkening, bands, sparks, burst, meteor and flash. Nothing is
// stored between frames; each position follows from a fixed seed and the elapsed time. Progress
// drives fades and the moment of the hit, while game time since the knock-out drives drift and
// shaking.
void Game::drawKoSequence(double progress) {
    const EnvironmentState& env = world->env;
    const KoTheme* theme = findKoTheme(env.koLoadedTheme);
    if (!theme || !env.koArt || !renderer || env.koArt.width <= 0 || env.koArt.height <= 0) return;
    Renderer& r = *renderer;
    const float W = overlayScreenW(*this), H = overlayScreenH(*this), p = overlayDp(*this);
    const auto c = static_cast<float>(progress);
    const auto delta = static_cast<float>(gameTime - battle->playback.koTime);
    const float g = (c - 0.35f) / 0.12f;  // the hit comes at c = 0.35
    const bool punch = g >= 0.0f && g < 1.0f;
    const Rgb c1 = themeColour(theme->colors[0]), c2 = themeColour(theme->colors[1]), c3 = themeColour(theme->colors[2]);

    // Whatever the shaken art leaves uncovered shows black instead of the previous contents.
    overlayWhite(*this, 0, 0, W, H, overlayRgba(0, 0, 0, 255));

    // The art covers the screen, zooms in, pans slowly and shakes at the hit.
    float z = std::pow(1.0f - clamp01(c / 0.3f), 3.0f) * 0.16f + 1.0f + 0.035f * c;
    // The product is 0 at both ends of the punch, so the zoom swells without a jump. At g = 0.5 it
    // adds 0.03.
    if (punch) z += std::sin(3.14159f * g) * 0.06f * (1.0f - g);
    const auto aw = static_cast<float>(env.koArt.width), ah = static_cast<float>(env.koArt.height);
    // The larger ratio makes the art fill both directions and lets the excess run off the screen.
    // Art of 1000 by 1000 on a screen of 1600 by 900 is scaled by 1.6, and 700 of its height is
    // cut off, before the zoom.
    const float s = std::max(H / ah, W / aw) * z;
    const float dw = s * aw, dh = s * ah;
    float left = (c - 0.5f) * 0.025f * W + (W - dw) / 2.0f, top = (H - dh) / 2.0f;
    if (g >= 0.0f && g < 1.6f) {
        // The shake dies out at g = 1.6. The two axes use different frequencies, so the picture
        // does not just slide along one line.
        const float k = (1.0f - g / 1.6f) * 7.0f * p;
        left += std::sin(120.0f * delta) * k;
        top += std::cos(151.0f * delta) * k;
    }
    float v = clamp01(c / 0.06f) * 0.8f;
    if (punch) v = std::min((1.0f - g) * 0.3f + v, 1.0f);
    r.drawQuad(env.koArt, left, top, dw, dh, 0, 0, 1, 1, overlayRgba(255 * v, 255 * v, 255 * v, 255));

    if (battle->fxFade) r.drawQuad(battle->fxFade, 0, 0, W, H, 0, 0, 1, 1, overlayRgba(0, 0, 0, 170));
    // Everything below is drawn with cells that depend on this texture, so without it the splash
    // ends with the darkened art.
    if (!battle->fxStrip) return;

    // Dark bands drift along the top and bottom edges.
    const float a = clamp01(c / 0.1f);
    for (std::uint32_t i = 0; i < 9; ++i) {
        // Each band has its own seed, and fixed offsets from it yield its separate properties.
        // Overflow is intended here and well defined for unsigned values.
        const std::uint32_t sd = 1336530526u + 374761393u * i;
        const float x = std::fmod((koHash(sd) * 22.0f + 14.0f) * delta * p + koHash(sd - 668265263u) * 1.5f * W, 1.5f * W);
        const float B = (koHash(sd + 1336530526u) * 0.28f + 0.32f) * W;
        // Bands 0, 3 and 6 go to the top edge, the other six to the bottom.
        const float y = i % 3 != 0 ? (koHash(sd + 668265263u) * 0.12f + 0.84f) * H : 0.06f * H * koHash(sd + 668265263u);
        overlayCell(*this, kFxGlow, x - 0.25f * W - 0.5f * B, y - 0.3f * B, B, 0.6f * B, overlayRgba(0, 0, 0, 165 * a),
                    false);
    }

    // Sparks rise in the theme's colours, faster just after the hit.
    const float u = punch ? (1.0f - g) * 1.5f + 1.0f : 1.0f;
    for (std::uint32_t j = 0; j < 70; ++j) {
        const std::uint32_t sd = 4009591578u + 374761393u * j;
        const auto jf = static_cast<float>(j);
        // The rise wraps after 1.15 H. Since y counts down from 1.05 H, a spark leaves above the
        // screen and comes back below it.
        const float J = std::fmod((koHash(sd - 668265263u) * 70.0f + 38.0f) * p * u * delta + koHash(sd) * 1.15f * H,
                                  1.15f * H);
        const float x = std::sin((koHash(sd + 1336530526u) + 0.8f) * delta + jf) * 14.0f * p + koHash(sd + 668265263u) * W;
        const float y = 1.05f * H - J;
        // Flickers between 0.1 and 1 before the fade-in is applied; the index shifts the phase so
        // the sparks do not blink together.
        const float D = (std::sin((koHash(sd - 1621906244u) * 5.0f + 6.0f) * delta + 1.7f * jf) * 0.45f + 0.55f) * a;
        const float E = (koHash(sd + 2004795789u) * 3.4f + 1.6f) * p;
        const Rgb& C = j % 3 != 0 ? c2 : c3;
        overlayCellAt(*this, kFxGlow, x, y, 6.0f * E, 6.0f * E, 0.0f, scaled(C, clamp01(D)), true);
        const float w = 255.0f * clamp01(0.8f * D);
        overlayCellAt(*this, kFxGlow, x, y, 1.6f * E, 1.6f * E, 0.0f, overlayRgba(w, w, w, 255), true);
    }

    // A burst of particles flies out at the hit.
    if (c >= 0.35f && c < 0.75f) {
        // e falls evenly and shrinks the particles, while its cube slows their flight. At c = 0.55
        // e is 0.5 and they have covered 87.5% of their distance.
        const float e = 1.0f - (c - 0.35f) / 0.4f, q = e * e * e;
        for (std::uint32_t k = 0; k < 36; ++k) {
            const std::uint32_t sd = 3724215860u + 374761393u * k;
            const float th = koHash(sd - 668265263u) * 6.2832f;
            const float G = (koHash(sd + 668265263u) * 4.0f + 2.0f) * p * e;
            const float P = (1.0f - q) * (H + W) * 0.42f * (koHash(sd) * 0.55f + 0.45f);
            overlayCellAt(*this, kFxGlow, std::cos(th) * P + 0.5f * W, std::sin(th) * P * 0.7f + 0.45f * H, 6.0f * G,
                          6.0f * G, 0.0f, scaled(k % 2 ? c2 : c3, clamp01(e)), true);
        }
    }

    // One theme drops a meteor that strikes at the hit.
    if (env.koLoadedTheme == "madara" && env.koMeteorArt) {
        // m reaches 1 at c = 0.35, so the meteor lands exactly when the flash and the shake begin.
        const float m = clamp01((c - 0.02f) / 0.33f);
        const float Gx = 0.64f * W, Gy = 0.74f * H, Sx = 1.05f * W, Sy = -0.35f * H;
        auto along = [&](float t, float& px, float& py) {
            px = Sx + t * (Gx - Sx);
            py = Sy + t * (Gy - Sy);
        };
        if (c < 0.35f) {
            // Squaring makes the fall speed up: halfway through the time it has covered a quarter
            // of the path.
            const float L = m * m;
            float Mx = 0, My = 0;
            along(L, Mx, My);
            const float N = 0.42f * H * L + 0.18f * H;
            const float M = 0.12f * H * L + 0.05f * H;
            // The shadow waits at the point of impact and grows and darkens as the meteor
            // approaches.
            overlayCell(*this, kFxGlow, Gx - 2.2f * M, Gy - 0.6f * M, 4.4f * M, 1.2f * M, overlayRgba(0, 0, 0, 200 * m),
                        false);
            for (int k = 1; k <= 14; ++k) {
                const float Q = (0.9f - 0.055f * static_cast<float>(k)) * N;
                if (Q <= 0.0f) continue;
                float px = 0, py = 0;
                // Each tail glow sits 4.5% of the path behind the one before it. The lower limit
                // of 0 gathers them at the starting point, beyond the upper right corner, until
                // the meteor has moved far enough.
                along(std::max(L - 0.045f * static_cast<float>(k), 0.0f), px, py);
                const float R = clamp01((1.0f - static_cast<float>(k) / 15.0f) * 0.55f);
                overlayCellAt(*this, kFxGlow, px, py, Q, Q, 0.0f, overlayRgba(255 * R, 110 * R, 30 * R, 255), true);
            }
            for (std::uint32_t l = 0; l < 24; ++l) {
                const std::uint32_t sd = 2297337270u + 374761393u * l;
                const float F = (koHash(sd + 1336530526u) * 5.0f + 3.0f) * p;
                float px = 0, py = 0;
                along(std::max(L - koHash(sd - 668265263u) * 0.6f, 0.0f), px, py);
                px += (koHash(sd) - 0.5f) * 0.9f * N;
                py += (koHash(sd + 668265263u) - 0.5f) * 0.9f * N;
                overlayCellAt(*this, kFxGlow, px, py, 4.0f * F, 4.0f * F, 0.0f, scaled(l % 2 ? c2 : c3, clamp01(0.9f * m)),
                              true);
            }
            r.drawQuadRotated(env.koMeteorArt, Mx - 0.5f * N, My - 0.5f * N, N, N, Mx, My, 40.0f * delta, 0, 0, 1, 1,
                              0xffffffffu);
            overlayCellAt(*this, kFxGlow, Mx, My, 1.6f * N, 1.6f * N, 0.0f, overlayRgba(127, 60, 15, 255), true);
        } else {
            // The aftermath runs until c = 0.8. From then on J stays 1 and e is 0, so the rings
            // and the dust draw nothing, while the ground glow keeps 0.27 of its strength.
            const float J = clamp01((c - 0.35f) / 0.45f), e = 1.0f - J, q = e * e * e;
            for (int k = 0; k < 3; ++k) {
                const auto kf = static_cast<float>(k);
                const float K = clamp01(static_cast<float>(static_cast<int>(e * 220.0f) % 256) / 255.0f * (0.7f - 0.2f * kf));
                // The rings spread quickly and then slow down, from 0.1 H to 1.5 H. Each following
                // ring is 12% smaller and fainter.
                const float R = ((1.0f - q) * 1.4f + 0.1f) * H * (1.0f - 0.12f * kf);
                overlayCell(*this, kFxRing, Gx - R, Gy - 0.32f * R, 2.0f * R, 0.64f * R,
                            overlayRgba(255 * K, 160 * K, 70 * K, 255), true);
            }
            const float n = clamp01((1.0f - 0.7f * J) * 0.9f);
            overlayCell(*this, kFxGlow, Gx - 0.3f * H, Gy - 0.1f * H, 0.6f * H, 0.2f * H,
                        overlayRgba(255 * n, 90 * n, 20 * n, 255), true);
            for (std::uint32_t i = 0; i < 18; ++i) {
                const std::uint32_t sd = 390055308u + 374761393u * i;
                const float th = koHash(sd - 668265263u) * 6.2832f;
                // The dust moves outward from a fifth of its distance to the full distance, while
                // it swells, rises and fades.
                const float d = (koHash(sd) * 0.5f + 0.3f) * (0.8f * J + 0.2f) * H;
                const float O = (koHash(sd + 1336530526u) * 0.12f + 0.08f) * H * (J + 0.6f);
                overlayCell(*this, kFxGlow, std::cos(th) * d * 1.6f + Gx - O,
                            std::sin(th) * d * 0.4f + Gy - koHash(sd + 668265263u) * J * H * 0.12f - 0.6f * O, 2.0f * O,
                            1.2f * O, overlayRgba(70, 50, 40, 150 * e), false);
            }
        }
    }

    // The screen flashes in the theme's colour at the hit.
    if (g >= 0.0f && g < 1.5f) {
        // The flash is additive, so it tints the picture instead of hiding it, and it ends at g =
        // 1.5, which is c = 0.53.
        const float f = clamp01((1.0f - g / 1.5f) * 0.38f);
        overlayWhite(*this, 0, 0, W, H, scaled(c1, f), true);
        const float h = clamp01((1.0f - g / 1.5f) * 0.9f);
        const float I = 0.9f * W;
        // Centred at 0.5 W and 0.45 H, the same point the burst particles fly out from.
        overlayCell(*this, kFxGlow, 0.5f * W - 0.5f * I, 0.45f * H - 0.3f * I, I, 0.6f * I, scaled(c1, h), true);
    }
}

}  // namespace qz
