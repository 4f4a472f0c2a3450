#pragma once
// The drawing primitives every procedural battle effect is made of (soft
// glow, additive bar, jagged line, elliptic arc, ground ring, sparkle, free
// quad), their numeric helpers and the read-only effect palette.
//
// Coordinates and sizes are battle units; a primitive multiplies them by the
// canvas's effect scale before it hands them to the sprite renderer. They
// never allocate and keep nothing between calls.
#include <cstdint>

namespace qz {

class Game;

// A colour as three bytes.
struct FxRgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

struct FxPoint {
    float x = 0.0f, y = 0.0f;
};

// What every primitive draws with: the game (renderer and effect strip), the
// effect scale (screen pixels per battle unit) and the width of one strip
// cell in texture units. The battle effect drawer builds one per frame.
struct FxCanvas {
    Game& game;
    float scale = 1.0f;
    float cellWidth = 0.1f;
};

// A local frame for shapes drawn in their own coordinates: origin in battle
// units, rotation as cosine and sine, and the effect scale.
struct FxFrame {
    float ox = 0.0f, oy = 0.0f;
    float cosA = 1.0f, sinA = 0.0f;
    float scale = 1.0f;
    // Screen pixels of the local point (a, b).
    FxPoint toScreen(float a, float b) const;
};

// The ramps of the effect palette, four colours each, lightest first.
enum class FxRamp : int {
    Ember,
    Flame,
    Bolt,
    Ice,
    Frost,
    Rose,
    Blossom,
    Jade,
    Gold,
    Mint,
    Violet,
    Venom,
    Sea,
    Amethyst,
    Crimson,
    Sunset,
};
inline constexpr int kFxRampCount = 16;
inline constexpr int kFxPaletteSize = 19;

// Entry `entry` (0..3, clamped) of a ramp.
const FxRgb* fxRamp(FxRamp ramp, int entry);
// Entry of the 19-colour palette at `index`, taken modulo 19 (never negative).
const FxRgb* paletteColor(int index);

// Stable pseudo-random value 0..1 of x: fractional part of sin(x*999.13)*43758.55.
float fxHash(float x);
float clamp01(float x);
// Clamps to 0..255 and truncates.
int clampByte(float x);
// (3 - 2c) c^2 with c = clamp01(x).
float smoothstep01(float x);
// Point of the quadratic Bezier curve at t.
FxPoint bezier2(FxPoint p0, FxPoint p1, FxPoint p2, float t);

// Soft glow ellipse (strip cell 0) centred on (x, y); alpha clamped to 1.
void drawFxGlow(const FxCanvas& canvas, float x, float y, float rx, float ry, const FxRgb* rgb, float alpha,
                bool additive);
// Additive bar of the given width from (x1, y1) to (x2, y2).
void drawFxBeam(const FxCanvas& canvas, float x1, float y1, float x2, float y2, float width, const FxRgb* rgb,
                float alpha);
// Jagged line of `segments` beams; the same seed gives the same path.
void drawFxZigzag(const FxCanvas& canvas, float x1, float y1, float x2, float y2, const FxRgb* rgb, float alpha,
                  float width, float seed, float jitter, int segments);
// The same path in three fire layers.
void drawFxFireZigzag(const FxCanvas& canvas, float x1, float y1, float x2, float y2, float alpha, float width,
                      float seed, float jitter, int segments);
// Elliptic arc between two angles (radians) made of beams.
void drawFxArc(const FxCanvas& canvas, float cx, float cy, float rx, float ry, float angleFrom, float angleTo,
               float width, const FxRgb* rgb, float alpha);
// Full ring lying on the ground (vertical radius 0.3 r).
void drawFxRing(const FxCanvas& canvas, float cx, float cy, float r, const FxRgb* rgb, float alpha, float width);
// Four-pointed sparkle: two crossing beams and a glow.
void drawFxSparkle(const FxCanvas& canvas, float x, float y, float size, const FxRgb* rgb, float alpha);
// Solid quad of the white texture, corners already in screen pixels (a
// triangle repeats a corner); r, g, b 0..255; normal blending.
void drawFxQuad(const FxCanvas& canvas, const float xs[4], const float ys[4], int r, int g, int b, float alpha);

}  // namespace qz
