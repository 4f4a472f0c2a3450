#pragma once
// The line-like and figure shapes of battle skills: bolts, jagged paths,
// slashes, swings, ray fans, vortices, ice bursts, hearts, vines, rune
// circles, orbs, whirl columns, peak bands and wedges, with the heartbeat
// timing curves. Drawn with the effect primitives (battle units); nothing is
// kept between frames: motion comes from age, progress and hashed seeds.
//
// `k` is the per-effect size factor of widths, glows and particle speeds.
#include <vector>

#include "battle/fx/FxPrimitives.h"

namespace qz {

// Triple bolt from (x1, y1) to (x2, y2), growing in 0.14 s and gone after
// 0.64 s; flashes and sparks at its tips (`tipColour`) add particles.
void drawFxBolt(const FxCanvas& canvas, float k, const FxRgb* tipColour, float x1, float y1, float x2, float y2,
                float age, float width, float spread, float bow, float seed);
// Fills `path` with a midpoint-displaced line of 2^passes segments and
// returns the amplitude after the last pass.
float buildJaggedPath(float x1, float y1, float x2, float y2, float seed, float amplitude, int passes,
                      std::vector<FxPoint>& path);
// Three-layer glowing stroke (amethyst) along a point list.
void drawFxPathStroke(const FxCanvas& canvas, const std::vector<FxPoint>& path, float alpha, float width);
// Crimson crescent slash grown to min(progress, 1) of its span.
void drawFxCrescent(const FxCanvas& canvas, float cx, float cy, float radius, float midAngle, float span, float width,
                    float alpha, float progress, float ySquash);
// Sweeping swing trail of glows and thin arcs in `colour`.
void drawFxSwing(const FxCanvas& canvas, float k, const FxRgb* colour, float cx, float cy, float radius, float angle,
                 float progress, float alpha, float size);
// Glow and five fiery rays toward the facing side (facing < 0: to the left).
void drawFxRayFan(const FxCanvas& canvas, float k, float facing, float x, float y, float age, float duration,
                  float size, float seed);
// Spiral arms in `colour`.
void drawFxVortex(const FxCanvas& canvas, const FxRgb* colour, float cx, float cy, float radius, float phase,
                  float alpha, int arms, float ySquash);

// Ice burst with rings and rising shards (0.45 s, 0.6 s when big).
void drawFxIceBurst(const FxCanvas& canvas, const FxRgb* colour, float x, float y, float age, bool big, float seed,
                    float size);
// Fan of `count` ice shards standing on (x, y).
void drawFxIceShards(const FxCanvas& canvas, float x, float y, float height, float alpha, float seed, int count);
// Filled upright heart centred near (x, y).
void drawFxHeart(const FxCanvas& canvas, float x, float y, float size, float alpha, bool withGlow,
                 const FxRgb* colour);
// Thorned vine along a point list ending in an arrowhead.
void drawFxVine(const FxCanvas& canvas, float k, const std::vector<FxPoint>& path, float width, float alpha,
                bool golden);
// Rotating rune circle on the ground.
void drawFxMagicCircle(const FxCanvas& canvas, float k, float x, float y, float radius, float alpha, float phase);
// Orb with four orbiting motes; colours from the 19-colour palette at `paletteBase`.
void drawFxOrb(const FxCanvas& canvas, int paletteBase, float time, float x, float y, float size, float alpha);

// The inputs of a whirl column the drawer keeps between its two halves.
struct FxWhirl {
    float alpha = 0.0f;             // A
    float cx = 0.0f;                // axis x
    float groundY = 0.0f;           // Yg
    float topY = 0.0f;              // Yt (above the ground: smaller)
    float unit = 1.0f;              // u
    float time = 0.0f;              // tau
    float depth = 0.0f;             // w
    float rimStep = 0.0f;           // g
    float strength = 0.0f;          // c
    float revealStart = 0.0f;       // phi0
    float revealBase = 0.0f;        // h0
    float revealGrowth1 = 0.0f;     // f1
    float revealGrowth2 = 0.0f;     // f2
    float revealLowest = 0.0f;      // Ymax
    float profileHeight = 0.0f;     // P
    float profileUnit = 1.0f;       // U
    float profileScale = 1.0f;      // M
    float profileTime = 0.0f;       // T
};
// One half of the whirl: the back before the combatants, the front after.
void drawFxWhirl(const FxCanvas& canvas, const FxWhirl& whirl, bool front);

// Banded peak figure in a local frame at (x, y) turned by `angle` (radians).
void drawFxPeakBand(const FxCanvas& canvas, float k, float x, float y, float height, float halfWidth, float angle,
                    float alpha, float glowFactor);
// One band of the peak figure from (a, ya) to (c, yc) under the apex, in
// three colours (bottom, top, roof).
void drawFxBandSegment(const FxCanvas& canvas, const FxFrame& frame, float a, float ya, float c, float yc,
                       FxPoint apex, const FxRgb colours[3], float alpha);
// Two-tone wedge in a local frame toward the apex.
void drawFxWedge(const FxCanvas& canvas, const FxFrame& frame, FxPoint apex, float x0, float y0, float x1, float y1,
                 const FxRgb* colourA, const FxRgb* colourB);

// Scale factor of the heartbeat: a strong beat 0.04 s into each period and a
// weak one at 30 % of it.
float heartbeatPulse(float t, float period);
// Height of the heart-monitor trace at x (three traces per unit).
float ecgOffset(float x);

}  // namespace qz
