// The effect palette, the numeric helpers and the drawing primitives of the
// battle effects.
#include "battle/fx/FxPrimitives.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/render/Renderer.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "battle/fx/FxMath.h"

namespace qz {

namespace {

using fxmath::kTwoPi;

// Sixteen ramps of four colours, then the 19-colour palette.
constexpr FxRgb kPalette[kFxRampCount * 4 + kFxPaletteSize] = {
    {255, 244, 214}, {255, 160, 48}, {232, 64, 26}, {122, 20, 6},      // ember
    {255, 248, 224}, {255, 208, 96}, {255, 122, 32}, {192, 42, 16},    // flame
    {255, 243, 214}, {255, 191, 90}, {255, 122, 26}, {138, 42, 6},     // bolt
    {244, 251, 255}, {159, 227, 255}, {58, 168, 232}, {14, 58, 110},   // ice
    {255, 255, 255}, {217, 244, 255}, {159, 227, 255}, {58, 168, 232}, // frost
    {255, 240, 246}, {255, 156, 200}, {255, 61, 139}, {138, 15, 69},   // rose
    {255, 240, 246}, {255, 194, 220}, {255, 122, 182}, {214, 51, 122}, // blossom
    {239, 255, 246}, {127, 240, 196}, {31, 184, 137}, {11, 77, 60},    // jade
    {255, 246, 214}, {255, 211, 107}, {212, 154, 30}, {0, 0, 0},       // gold
    {239, 255, 246}, {159, 245, 210}, {47, 199, 149}, {15, 92, 71},    // mint
    {246, 234, 255}, {217, 176, 255}, {160, 96, 255}, {74, 24, 144},   // violet
    {244, 255, 210}, {198, 255, 74}, {111, 210, 42}, {176, 107, 255},  // venom
    {255, 255, 255}, {212, 255, 242}, {95, 214, 189}, {15, 102, 86},   // sea
    {255, 255, 255}, {232, 184, 255}, {155, 77, 255}, {59, 13, 99},    // amethyst
    {255, 246, 220}, {255, 210, 122}, {255, 74, 58}, {122, 10, 20},    // crimson
    {255, 240, 210}, {255, 190, 90}, {255, 130, 40}, {170, 60, 10},    // sunset
    // four distinct hues, gold, fire, violet and cold ramps
    {108, 200, 255}, {255, 106, 85}, {125, 255, 154}, {201, 155, 255},
    {255, 255, 255}, {255, 243, 196}, {255, 216, 106}, {201, 154, 46},
    {255, 244, 220}, {255, 196, 106}, {255, 106, 42}, {168, 42, 10},
    {230, 204, 255}, {155, 77, 255}, {74, 21, 144}, {26, 6, 48},
    {207, 230, 255}, {159, 192, 232}, {90, 122, 168},
};

// Packs red into the lowest byte and alpha into the highest, so (255, 0, 0, 255) becomes
// 0xFF0000FF. Each value is clamped first, because one outside 0..255 would spill into its
// neighbours' bits.
std::uint32_t rgba(int r, int g, int b, int a) {
    auto byte = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
    return byte(r) | (byte(g) << 8) | (byte(b) << 16) | (byte(a) << 24);
}

// Channel times a (0..1), truncated.
int scaled(std::uint8_t channel, float a) { return static_cast<int>(static_cast<float>(channel) * a); }

}  // namespace

// Rotates, then adds the origin, then scales, so the origin is not turned by the angle. With cosA
// 0, sinA 1, origin (10, 5) and scale 2, the local point (2, 0) lands on (20, 14). The result is
// in pixels and must not be scaled again.
FxPoint FxFrame::toScreen(float a, float b) const {
    return FxPoint{(a * cosA - b * sinA + ox) * scale, (a * sinA + b * cosA + oy) * scale};
}

// Both arguments are clamped, so the pointer always lies inside the static table and is never
// null. Bolt is 2, so its entry 3 is element 2 * 4 + 3 = 11.
const FxRgb* fxRamp(FxRamp ramp, int entry) {
    const int r = std::clamp(static_cast<int>(ramp), 0, kFxRampCount - 1);
    return &kPalette[r * 4 + std::clamp(entry, 0, 3)];
}

const FxRgb* paletteColor(int index) {
    // In C++ the remainder keeps the sign of the dividend, hence the second step: -1 gives -1,
    // then 18, while 20 gives 1.
    const int i = ((index % kFxPaletteSize) + kFxPaletteSize) % kFxPaletteSize;
    return &kPalette[kFxRampCount * 4 + i];
}

float fxHash(float x) {
    const float v = std::sin(x * 999.13f) * 43758.55f;
    // Subtracting the floor gives a non-negative fraction for negative v too.
    const float f = v - std::floor(v);
    // Rounding can lift the fraction to exactly 1 when v is a tiny negative number, so it is
    // capped at the largest float below 1. An infinite or NaN input ends as 0.
    return std::isfinite(f) ? std::min(f, 0.99999994f) : 0.0f;
}

// NaN fails the comparison and becomes 0.
float clamp01(float x) { return x > 0.0f ? std::min(x, 1.0f) : 0.0f; }

// The cap comes before the cast, since converting a float too large for int is undefined
// behaviour. NaN gives 0.
int clampByte(float x) { return x > 0.0f ? static_cast<int>(std::min(x, 255.0f)) : 0; }

float smoothstep01(float x) {
    const float c = clamp01(x);
    return (3.0f - 2.0f * c) * c * c;
}

// The three weights sum to 1; at t = 0.5 they are 0.25, 0.5 and 0.25. t is not clamped, so values
// outside 0..1 run past the end points.
FxPoint bezier2(FxPoint p0, FxPoint p1, FxPoint p2, float t) {
    const float u = 1.0f - t;
    return FxPoint{u * u * p0.x + 2.0f * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2.0f * u * t * p1.y + t * t * p2.y};
}

void drawFxGlow(const FxCanvas& canvas, float x, float y, float rx, float ry, const FxRgb* rgb, float alpha,
                bool additive) {
    // Written as negated comparisons so that NaN is rejected along with zero and negative values.
    if (!(alpha > 0.0f) || !(rx > 0.0f) || !rgb) return;
    Renderer* renderer = canvas.game.renderer;
    const GpuTexture& strip = canvas.game.battle->fxStrip;
    if (!renderer || !strip) return;
    const float a = std::min(alpha, 1.0f);
    // The channels are already multiplied by alpha: 255 at alpha 0.5 becomes 127. An additive glow
    // fades through its channels alone and keeps the alpha byte at 255; otherwise that byte
    // carries the alpha as well.
    const std::uint32_t colour =
        rgba(scaled(rgb->r, a), scaled(rgb->g, a), scaled(rgb->b, a), additive ? 255 : static_cast<int>(a * 255.0f));
    const float s = canvas.scale;
    renderer->drawQuad(strip, (x - rx) * s, (y - ry) * s, 2.0f * rx * s, 2.0f * ry * s, 1.0f / 1280.0f, 1.0f / 128.0f,
                       canvas.cellWidth - 1.0f / 1280.0f, 127.0f / 128.0f, colour, false, additive);
}

void drawFxBeam(const FxCanvas& canvas, float x1, float y1, float x2, float y2, float width, const FxRgb* rgb,
                float alpha) {
    if (!(alpha > 0.0f) || !rgb) return;
    const float len = std::hypot(x2 - x1, y2 - y1);
    // Rejects NaN and near-zero lengths, which have no useful direction.
    if (!(len >= 0.01f)) return;
    Renderer* renderer = canvas.game.renderer;
    if (!renderer) return;
    const float a = std::min(alpha, 1.0f), s = canvas.scale;
    const float mx = (x1 + x2) * 0.5f, my = (y1 + y2) * 0.5f;
    const float angle = std::atan2(y2 - y1, x2 - x1) * 57.29578f;
    // The bar is laid out horizontally around the midpoint and then turned about it, which brings
    // its ends onto the two points. From (0, 0) to (0, 10) it spans x -5..5 at y 5 before the 90
    // degree turn.
    renderer->drawQuadRotated(renderer->whiteTexture, (mx - len * 0.5f) * s, (my - width * 0.5f) * s, len * s, width * s,
                              mx * s, my * s, angle, 0.0f, 0.0f, 1.0f, 1.0f,
                              rgba(scaled(rgb->r, a), scaled(rgb->g, a), scaled(rgb->b, a), 255), true);
}

void drawFxZigzag(const FxCanvas& canvas, float x1, float y1, float x2, float y2, const FxRgb* rgb, float alpha,
                  float width, float seed, float jitter, int segments) {
    // A count of zero or less must stop here, ahead of the division by n.
    if (segments <= 0 || !(alpha > 0.0f)) return;
    float px = x1, py = y1;
    const float n = static_cast<float>(segments);
    for (int i = 1; i <= segments; ++i) {
        const float fi = static_cast<float>(i);
        // The last beam keeps these values, so the line ends exactly on (x2, y2) without jitter.
        float qx = x2, qy = y2;
        if (i < segments) {
            // The hash minus 0.5 shifts the point by up to half of jitter either way: a jitter of
            // 10 moves it between -5 and 5. The shift depends only on the index and seed, so a
            // changing seed makes the line flicker.
            qx = x1 + (x2 - x1) * fi / n + (fxHash(fi + seed) - 0.5f) * jitter;
            qy = y1 + (y2 - y1) * fi / n + (fxHash(2.0f * fi + seed) - 0.5f) * jitter;
        }
        drawFxBeam(canvas, px, py, qx, qy, width, rgb, alpha);
        px = qx, py = qy;
    }
}

void drawFxFireZigzag(const FxCanvas& canvas, float x1, float y1, float x2, float y2, float alpha, float width,
                      float seed, float jitter, int segments) {
    // All three layers must get the same seed, jitter and segment count, or their paths would
    // separate. A width of 10 gives layers 24, 13 and 6 wide, narrowing toward the lightest
    // colour.
    drawFxZigzag(canvas, x1, y1, x2, y2, fxRamp(FxRamp::Ember, 2), 0.6f * alpha, 2.4f * width, seed, jitter, segments);
    drawFxZigzag(canvas, x1, y1, x2, y2, fxRamp(FxRamp::Ember, 1), alpha, 1.3f * width, seed, jitter, segments);
    drawFxZigzag(canvas, x1, y1, x2, y2, fxRamp(FxRamp::Ember, 0), alpha, 0.6f * width, seed, jitter, segments);
}

void drawFxArc(const FxCanvas& canvas, float cx, float cy, float rx, float ry, float angleFrom, float angleTo,
               float width, const FxRgb* rgb, float alpha) {
    if (!(alpha > 0.0f)) return;
    const float sweep = angleTo - angleFrom;
    if (!std::isfinite(sweep)) return;
    // One beam per 0.09 radians, at least three: a full turn gives 69. The 4096 cap applies before
    // the cast and bounds the work for huge sweeps. Only the count uses the absolute value, so a
    // negative sweep still runs backwards.
    const int n = std::max(3, static_cast<int>(std::min(std::fabs(sweep) / 0.09f, 4096.0f)));
    float px = cx + std::cos(angleFrom) * rx, py = cy + std::sin(angleFrom) * ry;
    for (int i = 0; i < n; ++i) {
        // Each angle is computed from the start instead of being accumulated, so rounding errors
        // do not build up along the arc.
        const float a = angleFrom + sweep * static_cast<float>(i + 1) / static_cast<float>(n);
        const float qx = cx + std::cos(a) * rx, qy = cy + std::sin(a) * ry;
        drawFxBeam(canvas, px, py, qx, qy, width, rgb, alpha);
        px = qx, py = qy;
    }
}

void drawFxRing(const FxCanvas& canvas, float cx, float cy, float r, const FxRgb* rgb, float alpha, float width) {
    if (!(alpha > 0.0f) || !(r > 0.0f)) return;
    drawFxArc(canvas, cx, cy, r, 0.3f * r, 0.0f, kTwoPi, width, rgb, alpha);
}

// Has no checks of its own: the beam and glow calls each skip a zero size, a zero alpha or a null
// colour.
void drawFxSparkle(const FxCanvas& canvas, float x, float y, float size, const FxRgb* rgb, float alpha) {
    drawFxBeam(canvas, x - size, y, x + size, y, 0.18f * size, rgb, alpha);
    drawFxBeam(canvas, x, y - size, x, y + size, 0.18f * size, rgb, alpha);
    drawFxGlow(canvas, x, y, 0.5f * size, 0.5f * size, rgb, alpha, true);
}

// Unlike the other primitives this one ignores canvas.scale, so corners from FxFrame::toScreen can
// be passed straight in.
void drawFxQuad(const FxCanvas& canvas, const float xs[4], const float ys[4], int r, int g, int b, float alpha) {
    Renderer* renderer = canvas.game.renderer;
    if (!renderer) return;
    const float e = clamp01(alpha);
    if (e <= 0.0f) return;
    // The colour is multiplied by alpha here too: a channel of 200 at alpha 0.5 becomes 100, with
    // an alpha byte of 127.
    const std::uint32_t colour =
        rgba(clampByte(static_cast<float>(r) * e), clampByte(static_cast<float>(g) * e),
             clampByte(static_cast<float>(b) * e), clampByte(255.0f * e));
    renderer->drawQuadAt(renderer->whiteTexture, xs[0], xs[1], xs[2], xs[3], ys[0], ys[1], ys[2], ys[3], 0.0f, 0.0f,
                         1.0f, 1.0f, colour, false);
}

}  // namespace qz
