// Sparkles, ground chevrons, orbiting sprites and decoration layers. Each is
// at most 12 quads, drawn additively through the sprite renderer.
#include "hud/images/SceneOrnaments.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/render/Renderer.h"
#include "game/Game.h"

namespace qz {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Alpha goes in the top byte of 0xAABBGGRR. Clamping before the shift keeps a negative value from
// turning into a large one.
std::uint32_t whiteWithAlpha(int alpha) {
    return 0x00ffffffu | (static_cast<std::uint32_t>(std::clamp(alpha, 0, 255)) << 24);
}

// The sprite drawn at size `size` with its top-left at (x, y), scaled by
// size / source width so that trimming does not move the image.
void drawScaled(Renderer& r, const Sprite& s, float x, float y, float size, float angleDeg, std::uint32_t colour) {
    const float f = size / static_cast<float>(s.sourceWidth);
    const float qx = x + static_cast<float>(s.trimX) * f, qy = y + static_cast<float>(s.trimY) * f;
    const float qw = static_cast<float>(s.width) * f, qh = static_cast<float>(s.height) * f;
    // The pivot is the centre of the untrimmed image, so a rotating sprite does not wobble when
    // its trim is uneven.
    const float px = x + size / 2.0f, py = y + static_cast<float>(s.sourceHeight) * f / 2.0f;
    r.drawQuadRotated(s, qx, qy, qw, qh, px, py, angleDeg, s.u0, s.v0, s.u1, s.v1, colour, true);
}

// The width test guards the division in drawScaled, which does not check it itself.
bool drawable(const Game& game, const Sprite* s) { return game.renderer && s && s->page && s->sourceWidth > 0; }

}  // namespace

void drawSparkles(Game& game, const Sprite* sprite, double t, float cx, float w, float k, float baseY, float h,
                  bool front) {
    if (!drawable(game, sprite)) return;
    for (int i = front ? 0 : 1; i < 12; i += 2) {
        // Position in the sparkle's life, 0 to 1, at 1.5 lives per second. With t = 1 and i = 1,
        // 2.118 becomes 0.118. Adding 1 before the second fmod keeps a negative `t` in range.
        const double b = std::fmod(std::fmod(t * 1.5 + i * 0.6180339, 1.0) + 1.0, 1.0);
        // A fixed column for each sparkle, from its index alone: i = 3 gives 1.207, so 0.207 of
        // the width.
        const double c = std::fmod(i * 0.379 + 0.07, 1.0);
        const double d = std::sin((c + b) * 2.0 * kPi);
        // Zero at both ends of the life, so the jump from the top back to the bottom is not seen.
        const double m = std::sin(b * kPi);
        const int alpha = static_cast<int>((front ? 235.0 : 120.0) * std::clamp(m, 0.0, 1.0));
        if (alpha <= 3) continue;
        const float size = static_cast<float>((front ? 3.0 * m + 9.0 : 3.0 * m + 6.0) * k);
        const float x = static_cast<float>((c - 0.5) * w * 1.05 + cx + 5.0 * d * k);
        // Climbs from 0.32 h below baseY to 0.63 h above it, as y grows downwards.
        const float y = static_cast<float>(baseY + h * 0.32 - b * h * 0.95);
        drawScaled(*game.renderer, *sprite, x - size / 2.0f, y - size / 2.0f, size, static_cast<float>(d * 25.0),
                   whiteWithAlpha(alpha));
    }
}

void drawGroundQuad(Game& game, float angleDeg, float size, std::uint32_t colour, bool additive, float r, float cx,
                    float cy) {
    if (!game.renderer) return;
    const double a = 6.0 * size;
    const double theta = angleDeg * kPi / 180.0;
    const double cs = std::cos(theta), sn = std::sin(theta);
    // Corners before rotation, with `u` along the angle: tip, wing, notch, wing. For size 1 and r
    // = 20 the tip is at 14, the wings at 26 and the notch at 23.36.
    const double u[4] = {r - a, r + a, r + 0.56 * a, r + a};
    const double v[4] = {0.0, -a, 0.0, a};
    float x[4], y[4];
    for (int i = 0; i < 4; ++i) {
        x[i] = static_cast<float>(cx + u[i] * cs - v[i] * sn);
        // The flattening comes after the rotation, so chevrons at different angles lie on the same
        // ground ellipse.
        y[i] = static_cast<float>(cy + (u[i] * sn + v[i] * cs) * 0.55);
    }
    game.renderer->drawQuadAt(game.renderer->whiteTexture, x[0], x[1], x[2], x[3], y[0], y[1], y[2], y[3], 0.0f, 0.0f,
                              1.0f, 1.0f, colour, additive);
}

void drawOrbitSprites(Game& game, const Sprite* sprite, double p, float cx, float cy, float rx, float ry, float k,
                      bool front) {
    if (!drawable(game, sprite)) return;
    for (int i = 0; i < 10; ++i) {
        const double alpha = (i / 10.0 + p) * 2.0 * kPi;
        // The same sine sets the height below, so front sprites sit lower on the screen. Each
        // sprite passes this test for just one value of `front`.
        if ((std::sin(alpha) >= 0.0) != front) continue;
        // The wobble gives 8 to 14 in front and 4 to 10 behind, times `k`; only a `k` of zero or
        // less fails the next test.
        const float size = static_cast<float>((std::sin(3.0 * alpha + i) * 3.0 + (front ? 11.0 : 7.0)) * k);
        if (size <= 0.0f) continue;
        const float x = static_cast<float>(std::cos(alpha) * rx * 0.55 + cx);
        const float y = static_cast<float>(std::sin(alpha) * ry * 0.2 + cy);
        drawScaled(*game.renderer, *sprite, x - size / 2.0f, y - size / 2.0f, size, 0.0f,
                   whiteWithAlpha(front ? 230 : 120));
    }
}

void drawDecoLayer(Game& game, const char* key, double fade, float x, float y, float scale) {
    if (!game.renderer || !key) return;
    const Sprite* s = game.fetchImage(key, false);
    if (!s || !s->page) return;
    // A fade that is not finite counts as 0, since casting NaN to an integer would be undefined.
    const double f = std::isfinite(fade) ? std::clamp(fade, 0.0, 1.0) : 0.0;
    const auto v = static_cast<std::uint32_t>(f * 255.0 + 0.5);
    // Colour and alpha get the same value, as premultiplied blending expects: a fade of 0.5 gives
    // 128, hence 0x80808080.
    const std::uint32_t colour = v | (v << 8) | (v << 16) | (v << 24);
    game.renderer->drawQuad(*s, x + static_cast<float>(s->trimX) * scale, y + static_cast<float>(s->trimY) * scale,
                            static_cast<float>(s->width) * scale, static_cast<float>(s->height) * scale, s->u0, s->v0,
                            s->u1, s->v1, colour, false, true);
}

}  // namespace qz
