// The fire strike (a flickering wind-up, a swing and a cracking fiery impact
// on the first target) and the frost bolts that come down on every target
// and burst in ice, at once or one after another.
#include <algorithm>
#include <cmath>

#include "battle/fx/EffectFamilies.h"
#include "battle/fx/FxPrimitives.h"
#include "battle/fx/FxShapes.h"
#include "battle/playback/SkillFxState.h"
#include "game/Game.h"
#include "battle/fx/FxMath.h"

namespace qz {

namespace {
using fxmath::kPi;
}

// Both drawers place everything relative to an impact time worked out from the base time: before
// it come wind-up, swing or bolts, after it shapes that are recomputed from the elapsed time each
// frame. impactDone in SkillFx makes the burst a single event, so it is set in the frame that
// fires it. The fire strike hits the first target alone; without one it still winds up and swings,
// with a fixed aim, and stops before the impact.
void drawFireStrike(FxRun& run) {
    const FxCanvas& c = run.canvas();
    const float t = run.t, D = run.D, h = run.h, s = run.s, W = run.W;
    FxTargetPoint target;
    const bool hasTarget = run.target(0, target);
    const float P[2] = {target.px, target.py};
    const float g = hasTarget ? std::atan2(target.qy - run.cy, target.px - run.cx) : kPi;
    const float T = 0.9f * D;
    if (t < T) {
        // The wind-up point lies 2.3 rad off the aim: for g = 0 that is about 0.33h behind the
        // centre and 0.37h below it.
        const float hx = run.cx + 0.495f * h * std::cos(g + 2.3f), hy = run.cy + 0.495f * h * std::sin(g + 2.3f);
        drawFxGlow(c, hx, hy, 10.0f * W, 10.0f * W, fxRamp(FxRamp::Ember, 1), 0.5f, true);
        // Holds one value for 0.08 s, so the zigzag switches on and off in steps instead of every
        // frame.
        const int k8 = static_cast<int>(std::floor(t / 0.08f));
        if (fxHash(static_cast<float>(k8)) < 0.7f)
            drawFxFireZigzag(c, run.cx, run.cy, hx, hy, 0.9f, 1.2f * s, static_cast<float>(k8), 16.0f * s, 7);
    }
    if (t > 0.35f * D && t < T + 0.3f) {
        const float progress = clamp01((t - 0.35f * D) / (T - 0.35f * D));
        const float alpha = t < T ? 0.95f : 1.0f - (t - T) / 0.3f;
        drawFxSwing(c, s, fxRamp(FxRamp::Ember, 1), run.cx, run.cy, 0.55f * h, g, progress, alpha, 1.15f);
    }
    if (!hasTarget || t < T) return;
    const float u = t - T, a = u / 0.6f, fade = 1.0f - a;
    // Must precede the a >= 1 return, or a late frame would skip the burst.
    if (!run.fx.impactDone) {
        run.fx.impactDone = true;
        run.game().burstImpact(P[0], P[1], true, W);
    }
    if (a >= 1.0f) return;
    drawFxGlow(c, P[0], P[1], (a < 0.15f ? 62.0f : 48.0f - 29.0f * a) * W, (a < 0.15f ? 62.0f : 48.0f - 29.0f * a) * W,
               fxRamp(FxRamp::Ember, 1), a < 0.15f ? 0.95f : 0.6f * fade, true);
    drawFxGlow(c, P[0], P[1], (1.0f - 0.4f * a) * 25.0f * W, (1.0f - 0.4f * a) * 25.0f * W, fxRamp(FxRamp::Ember, 0),
               fade, true);
    const float r1 = (53.0f * a + 13.0f) * W, r2 = (53.0f * a + 6.0f) * W;
    drawFxArc(c, P[0], P[1], r1, 0.34f * r1, 0.0f, 2.0f * kPi, 3.4f * fade + 0.5f, fxRamp(FxRamp::Ember, 1), 0.9f * fade);
    drawFxArc(c, P[0], P[1], r2, 0.34f * r2, 0.0f, 2.0f * kPi, 2.0f * fade + 0.5f, fxRamp(FxRamp::Ember, 0), 0.9f * fade);
    const int k24 = static_cast<int>(std::floor(24.0f * u));
    if (a < 0.7f) {
        const float cf = 1.0f - a / 0.7f;
        for (int i = 0; i < 8; ++i) {
            const float fi = static_cast<float>(i);
            // The eight rays span the upper half, about 187 to 353 degrees. The jitter hashes k24
            // as well, so they twitch 24 times a second.
            const float angle = (fxHash(static_cast<float>(i + k24)) - 0.5f) * 0.3f + 0.4129f * fi + 3.2673f;
            const float len = (13.0f * fxHash(static_cast<float>(i + 3)) + 14.0f * a + 27.0f) * W;
            const float ex = P[0] + len * std::cos(angle), ey = P[1] + len * std::sin(angle);
            const float seed = static_cast<float>(7 * i + k24);
            drawFxZigzag(c, P[0], P[1], ex, ey, fxRamp(FxRamp::Ember, 2), 0.6f * cf, 1.92f * W, seed, 8.0f * W, 6);
            drawFxZigzag(c, P[0], P[1], ex, ey, fxRamp(FxRamp::Ember, 1), cf, 1.04f * W, seed, 8.0f * W, 6);
            drawFxZigzag(c, P[0], P[1], ex, ey, fxRamp(FxRamp::Ember, 0), cf, 0.48f * W, seed, 8.0f * W, 6);
        }
    }
    if (a < 0.35f) {
        const float sx = P[0] + (fxHash(static_cast<float>(k24)) - 0.5f) * 12.0f * W;
        drawFxFireZigzag(c, sx, P[1] - 125.0f * W, P[0], P[1], 1.0f - a / 0.35f, 1.2f * W, static_cast<float>(k24 + 99), 14.0f * W, 10);
    }
    drawFxVortex(c, fxRamp(FxRamp::Ember, 1), P[0], P[1] - 2.0f, (53.0f * a + 19.0f) * W, u, 0.9f * fade, 5, 0.32f);
    drawFxSparkle(c, P[0], P[1], (25.0f - 10.0f * a) * W, fxRamp(FxRamp::Ember, 0), fade);
}

void drawFrostBolts(FxRun& run) {
    const FxCanvas& c = run.canvas();
    const int family = run.fx.family;
    const bool rolling = family == 3;
    const float t = run.t, D = run.D, s = run.s;
    const float n = static_cast<float>(run.fx.targets.size());
    // B is the launch and V the impact. With D = 1 the bolts start at 0.78 and hit at 0.9; a D too
    // short for the 0.12 s of flight starts them at 0.
    float B = std::max(0.9f * D - 0.12f, 0.0f), V = 0.9f * D, step = 0.0f;
    if (rolling) {
        step = std::min(0.12f * D, 0.08f);
        B = 0.45f * D;
        // V is 0.14 s after the last start: D = 1 and three targets give starts at 0.45, 0.53 and
        // 0.61 and V = 0.75. Only the bolts are staggered; the bursts share V.
        V = (n - 1.0f) * step + 0.45f * D + 0.14f;
    }
    if (family == 4 && run.fx.flag && t < 0.4f)
        drawFxGlow(c, run.cx, run.cy, 0.6f * run.h, 0.6f * run.h, fxRamp(FxRamp::Ice, 1), 0.7f * (1.0f - t / 0.4f),
                   true);
    for (std::size_t i = 0; i < run.fx.targets.size(); ++i) {
        FxTargetPoint tp;
        if (!run.target(i, tp)) continue;
        // Rolling bolts alternate sides by index; the others come from the caster's side, as a
        // target to the right gives side -1 and a start left of it.
        float side = 0.0f;
        if (rolling)
            side = i % 2 == 0 ? -1.0f : 1.0f;
        else
            side = tp.qx > run.cx ? -1.0f : 1.0f;
        const float start = B + static_cast<float>(i) * step;
        const float width = rolling ? 8.0f * s : 9.0f * s, spread = rolling ? 13.0f * s : 15.0f * s;
        const float bow = rolling ? 0.2f * side : 0.22f;
        drawFxBolt(c, s, fxRamp(FxRamp::Ice, 1), tp.px + 46.0f * s * side, tp.py - 0.8f * tp.ht, tp.px - 40.0f * s * side, tp.py - 0.08f * tp.ht,
                   t - start, width, spread, bow, static_cast<float>(tp.id + 3));
        if (t >= V && !run.fx.impactDone) run.game().burstFrostImpact(tp.px, tp.py, !rolling, s);
        drawFxIceBurst(c, fxRamp(FxRamp::Ice, 2), tp.px, tp.py, t - V, !rolling, static_cast<float>(11 * tp.id), s);
    }
    // Outside the loop, so that every target gets its burst first.
    if (t >= V) run.fx.impactDone = true;
}

}  // namespace qz
