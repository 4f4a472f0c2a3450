// The fire breaths of the caster at its first target (ghosts, spirit and
// chain), and the amethyst effects on every target: the phantom strike, the
// hunt that pushes targets away, and basalt peaks rising from a rune circle.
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

// x and y are shares of unit, which is 0.6 h in drawFireBreath. x is also multiplied by sigma, so
// a positive x shifts the copy towards the target whichever side it stands on.
struct GhostCopy {
    float alpha, x, y;
};
constexpr GhostCopy kGhosts[3] = {{0.55f, 0.08f, -0.16f}, {0.45f, 0.04f, 0.13f}, {0.32f, 0.16f, -0.31f}};

// dx, dy, height and width are multiplied by 0.85 kt before drawing, while lean is passed on
// unscaled. delay holds back the start of the rise, in the time unit of w.
struct Peak {
    float dx, dy, height, width, lean, delay;
};
// The rows run from small to large dy, and y grows downwards, so peaks further back are drawn
// before those in front. With a rise of 0.11 and a largest delay of 0.09, the whole group stands
// at full height by w = 0.2.
constexpr Peak kBasaltPeaks[6] = {
    {-4, -4, 78, 12, -0.06f, 0.0f}, {17, -2, 56, 10, 0.26f, 0.03f}, {-22, 0, 50, 9, -0.34f, 0.05f},
    {31, 5, 34, 8, 0.52f, 0.07f},   {-35, 6, 30, 7, -0.56f, 0.06f}, {8, 9, 24, 7, 0.12f, 0.09f},
};

}  // namespace

// Families 8 and 9 add their own layers around the impact, family 10 scales with extra, and other
// values get just the common charge and burst. Everything but the one-off burst is recomputed from
// t, so a skipped frame does not upset the shape.
void drawFireBreath(FxRun& run) {
    const FxCanvas& c = run.canvas();
    Game& game = run.game();
    FxTargetPoint tp;
    if (!run.target(0, tp)) return;
    const int family = run.fx.family;
    const float t = run.t, D = run.D, h = run.h, s = run.s;
    // u is time relative to the impact, negative while the breath gathers. With D = 1 the impact
    // falls at t = 0.9, so t = 0.6 gives u = -0.3.
    const float T = 0.9f * D, u = t - T;
    const float sigma = run.cx > tp.qx ? -1.0f : 1.0f;
    const float bx = run.cx + 0.18f * h * sigma, by = run.cy - 0.08f * h;
    const float ht = tp.ht;
    const float hitX = tp.qx - 0.108f * ht * sigma, hitY = tp.qy - 0.06f * ht;
    // Feeding this step number into the seeds holds a jagged shape for 0.04 and then swaps it,
    // whatever the frame rate; t = 0.1 gives k = 2.
    const int k = static_cast<int>(std::floor(t / 0.04f));
    // The clamp bounds what family 10 derives from extra: the charge scale stays within 0.8 to
    // 1.25 and the particle count within 6 to 18.
    const int n = std::clamp(run.fx.extra, 0, 3);
    if (u < 0.0f) {
        const float g = family == 10 ? 0.8f + 0.15f * static_cast<float>(n) : 1.2f;
        drawFxGlow(c, bx, by, 18.0f * g * s, 18.0f * g * s, fxRamp(FxRamp::Ember, 2), 0.6f, true);
        drawFxGlow(c, bx, by, 6.0f * g * s, 6.0f * g * s, fxRamp(FxRamp::Ember, 0), 0.85f, true);
        for (int j = 0; j < 2; ++j) {
            const float th = 6.28f * fxHash(static_cast<float>(j + k));
            drawFxFireZigzag(c, bx, by, bx + 18.0f * g * s * std::cos(th), by + 18.0f * g * s * std::sin(th), 0.8f,
                             0.9f * s, j + k, 5.0f * s, 3);
        }
    }
    if (family == 9) {
        if (u > -0.3f && u < 0.4f) {
            float strength = 1.0f;
            // The glow climbs from 0 at u = -0.3 to 1 at -0.18, holds until 0.15 and is back at 0
            // at 0.4, where the window closes, so it neither appears nor vanishes abruptly.
            if (u < -0.18f)
                strength = clamp01((u + 0.3f) / 0.12f);
            else if (u > 0.15f)
                strength = 1.0f - 4.0f * (u - 0.15f);
            drawFxBodyGlow(run, 0.6f * strength, 1.7f, 0.18f * h * sigma, 0.0f, nullptr);
        }
        if (u >= 0.0f && u < 0.32f) {
            const float a = u / 0.32f, fade = 1.0f - a;
            const float rx = hitX, ry = hitY - 0.08f * ht;
            drawFxGlow(c, rx, ry, (1.0f - 0.3f * a) * 85.0f * s, (1.0f - 0.3f * a) * 85.0f * s,
                       fxRamp(FxRamp::Ember, 1), 0.85f * fade, true);
            drawFxGlow(c, rx, ry, 24.0f * s, 24.0f * s, fxRamp(FxRamp::Ember, 0), fade, true);
            for (int i = 0; i < 8; ++i) {
                const float phi = static_cast<float>(i) * kPi / 4.0f + 0.3f * fxHash(static_cast<float>(i + k));
                drawFxFireZigzag(c, rx, ry, rx + 75.0f * s * std::cos(phi), ry + 58.0f * s * std::sin(phi), fade,
                                 1.5f * s, 9 * i + k, 10.0f * s, 4);
            }
        }
    } else if (family == 8) {
        if (u > -0.22f && u < 0.18f) {
            const float strength = u < 0.0f ? clamp01((u + 0.22f) / 0.22f) : 1.0f - clamp01(u / 0.18f);
            const float unit = 0.6f * h;
            // Left, top, right and bottom edges of a box around the breath origin. With h = 100,
            // unit is 60 and the box is 28.8 wide and 16.8 high.
            const float clip[4] = {bx - 0.24f * unit, by - 0.14f * unit, bx + 0.24f * unit, by + 0.14f * unit};
            for (const GhostCopy& ghost : kGhosts)
                drawFxBodyGlow(run, ghost.alpha * strength, 1.0f, ghost.x * sigma * unit, ghost.y * unit, clip);
        }
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 3; ++col) {
                const int i = tp.id;
                // The seeds col + 7r and col + 7r + 3 never coincide for r and col below 3, so x
                // and y scatter separately; with equal seeds the points would line up on a
                // diagonal.
                const float x = hitX + 0.3f * ht * (fxHash(static_cast<float>(col + 7 * r + i)) - 0.5f);
                const float y = hitY + 0.55f * ht * (fxHash(static_cast<float>(col + 7 * r + 3 + i)) - 0.5f);
                drawFxRayFan(c, s, sigma, x, y, u - 0.06f * static_cast<float>(r) - 0.03f * static_cast<float>(col), 0.14f,
                             (6.0f * static_cast<float>(r) + 18.0f) * s, 9 * col + k);
            }
        if (u >= 0.0f && u < 0.45f) {
            const float q = u / 0.45f, f = 1.0f - q;
            const float X = 0.75f * ht * clamp01(2.2f * q) + 10.0f * s;
            drawFxArc(c, hitX, hitY, 0.4f * X, X, 0.0f, 2.0f * kPi, (6.0f * f + 1.0f) * s, fxRamp(FxRamp::Ember, 1), f);
            const float Y = ht * clamp01(1.8f * q) + 12.0f * s;
            drawFxArc(c, tp.px, tp.py, Y, 0.32f * Y, 0.0f, 2.0f * kPi, (4.0f * f + 1.0f) * s, fxRamp(FxRamp::Ember, 1),
                      f);
        }
    }
    if (u < 0.0f) return;
    if (family == 10) {
        if (!run.fx.impactDone) {
            run.fx.impactDone = true;
            for (int i = 0; i < 4 * n + 6; ++i) {
                const float a = 6.28f * fxRandom(), speed = (140.0f * fxRandom() + 80.0f) * s;
                game.addBattleParticle(hitX, hitY, speed * std::cos(a), speed * std::sin(a) - 40.0f * s,
                                       0.25f * fxRandom() + 0.3f, (fxRandom() + 1.4f) * s, 1, i % 2);
            }
        }
        drawFxRayFan(c, s, sigma, hitX, hitY, u, 0.2f + 0.04f * static_cast<float>(n), (10.0f * static_cast<float>(n) + 30.0f) * s,
                     k);
    } else if (!run.fx.impactDone) {
        run.fx.impactDone = true;
        game.burstImpact(tp.px, tp.py, true, 2.0f * s);
    }
}

void drawPhantomStrike(FxRun& run) {
    const FxCanvas& c = run.canvas();
    Game& game = run.game();
    const float t = run.t;
    // v leads w by 0.15: the caster's image starts to appear at v = 0, and the blow lands at w =
    // 0, which is t = 1.05 D.
    const float v = t - 1.05f * run.D + 0.15f, w = v - 0.15f;
    for (std::size_t i = 0; i < run.fx.targets.size(); ++i) {
        FxTargetPoint tp;
        if (!run.target(i, tp)) continue;
        const float kt = tp.scale(), ht = tp.ht;
        const float sigma = run.cx > tp.qx ? -1.0f : 1.0f;
        if (v > 0.0f && v < 0.95f) {
            const float a = v < 0.12f ? v / 0.12f : (v < 0.6f ? 1.0f : 1.0f - clamp01((v - 0.6f) / 0.35f));
            // Subtracting fx0 and fy turns a point near the target's feet into an offset for the
            // caster's image, which ends up on the caster's side of the target.
            drawFxBodyFlash(run.scene, run.fx.caster, a, tp.px - 0.372f * ht * sigma - run.fx0,
                            tp.py + 4.0f * kt - run.fy, false);
        }
        const float sx = tp.qx - 0.12f * ht * sigma, sy = tp.qy - 0.1f * ht;
        if (w > 0.0f && w < 0.3f) {
            const float fade = 1.0f - w / 0.3f;
            drawFxGlow(c, sx, sy, (22.0f * fade + 12.0f) * kt, (22.0f * fade + 12.0f) * kt,
                       fxRamp(FxRamp::Violet, 2), 0.7f * fade, true);
            drawFxSparkle(c, sx, sy, 14.0f * kt * fade, fxRamp(FxRamp::Violet, 0), fade);
        }
        // The flag is raised after the loop, not here, so the targets burst in the same frame;
        // raising it here would leave out those after the first.
        if (w >= 0.0f && !run.fx.impactDone) {
            game.burstVioletSparks(sx, sy, 5, 0.6f * kt);
        }
        if (w > 0.2f && w < 1.6f && fxRandom() < 0.12f)
            fxAddParticle(game, tp.qx + (fxRandom() - 0.5f) * 0.36f * ht, tp.qy - 0.4f * ht, 0.0f, 25.0f * kt, 0.8f,
                          0.8f, 1.5f * kt, 13, 2);
    }
    if (w >= 0.0f) run.fx.impactDone = true;
}

void drawHunt(FxRun& run) {
    const FxCanvas& c = run.canvas();
    const float w = run.t - 1.05f * run.D;
    if (w < 0.0f) return;
    const float alpha = w < 0.15f ? w / 0.15f : 1.0f - clamp01((w - 0.7f) / 0.6f);
    // The push runs away from the mean x of all centres, not from the caster: with a mean of 300,
    // a target at 400 moves right and one at 250 left. The empty check avoids a division by zero.
    float field = 0.0f;
    for (const auto& entry : run.scene.centres) field += entry.second.first;
    if (!run.scene.centres.empty()) field /= static_cast<float>(run.scene.centres.size());
    for (std::size_t j = 0; j < run.fx.targets.size(); ++j) {
        FxTargetPoint tp;
        if (!run.target(j, tp)) continue;
        const float kt = tp.scale();
        const float sigma = field < tp.qx ? 1.0f : -1.0f;
        for (int k = 1; k <= 3; ++k) {
            const float shift = static_cast<float>(k) * sigma * 14.0f * kt * clamp01(w / 0.3f);
            drawFxBodyFlash(run.scene, tp.id, (0.5f - 0.12f * static_cast<float>(k)) * alpha, shift, 0.0f, k == 1);
        }
        const int fj = static_cast<int>(j);
        for (int i = 0; i < 7; ++i) {
            const float y = tp.py - (85.0f * fxHash(static_cast<float>(i + 7 * fj)) + 12.0f) * kt;
            // The wrapped distance runs from 0 to 240, which carries a streak from 60 behind the
            // feet to 180 ahead of them along the push. It then re-enters from behind, about 2.2
            // times per unit of w.
            const float x0 =
                tp.px - (60.0f - std::fmod(200.0f * fxHash(static_cast<float>(3 * i + fj)) + 520.0f * w, 240.0f)) * kt *
                            sigma;
            const float x1 = x0 - (30.0f * fxHash(static_cast<float>(i + fj)) + 26.0f) * kt * sigma;
            const bool gold = i % 3 == 0;
            drawFxBeam(c, x0, y, x1, y, (gold ? 2.2f : 1.5f) * run.s,
                       gold ? fxRamp(FxRamp::Gold, 1) : fxRamp(FxRamp::Violet, 1), 0.75f * alpha);
        }
    }
}

void drawBasaltPeaks(FxRun& run) {
    const FxCanvas& c = run.canvas();
    Game& game = run.game();
    const float t = run.t, D = run.D;
    const float w = t - 0.9f * D + 0.03f;
    static const FxRgb kPool{20, 6, 40};
    for (std::size_t i = 0; i < run.fx.targets.size(); ++i) {
        FxTargetPoint tp;
        if (!run.target(i, tp)) continue;
        const float kt = tp.scale(), px = tp.px, py = tp.py;
        if (t < 0.9f * D + 1.2f) {
            // Taking the smaller ramp keeps the fade-out in force even where it overlaps the
            // fade-in. With D = 1 the circle is full from 0.2 to 1.65 and gone at 2.1.
            const float alpha = std::min(clamp01(t / 0.2f), 1.0f - clamp01((t - 0.9f * D - 0.75f) / 0.45f));
            drawFxMagicCircle(c, kt, px, py + 2.0f * kt, 46.0f * kt, alpha, 0.8f * t);
        }
        if (w > 0.0f && w < 0.75f) {
            const float g = w < 0.5f ? 1.0f : 1.0f - clamp01(4.0f * (w - 0.5f));
            drawFxGlow(c, px, py, 50.0f * kt, 15.0f * kt, &kPool, 0.55f * g, false);
            int n = 0;
            for (const Peak& peak : kBasaltPeaks) {
                const float q = clamp01((w - peak.delay) / 0.11f);
                const float e = 0.85f * kt;
                // Cubic ease-out: halfway through its rise a peak already has 87.5 percent of its
                // height. Before its delay has passed, q is clamped to 0 and so is the height.
                const float height = (1.0f - std::pow(1.0f - q, 3.0f)) * peak.height * e;
                const float glow = 0.75f + 0.25f * std::sin(static_cast<float>(tp.id) + 9.0f * t + static_cast<float>(n));
                drawFxPeakBand(c, kt, px + peak.dx * e, py + peak.dy * e, height, peak.width * e, peak.lean, g, glow);
                ++n;
            }
            drawFxGlow(c, px, py - 25.0f * kt, 70.0f * kt, 70.0f * kt, fxRamp(FxRamp::Violet, 2), 0.35f * g, true);
        }
        if (w >= 0.03f && !run.fx.impactDone) game.burstVioletSparks(tp.qx, tp.qy - 0.05f * tp.ht, 7, kt);
        if (w >= 0.5f && run.fx.extra == 0)
            for (int n = 0; n < 16; ++n) {
                const float a = -kPi * fxRandom(), speed = (170.0f * fxRandom() + 120.0f) * kt;
                fxAddParticle(game, px + (fxRandom() - 0.5f) * 44.0f * kt, py - 55.0f * kt * fxRandom(),
                              speed * std::cos(a), speed * std::sin(a) - 40.0f, 0.6f, 0.6f,
                              (2.0f * fxRandom() + 2.4f) * kt, 14, n % 4);
            }
        if (w > 0.45f && w < 1.55f && fxRandom() < 0.55f)
            fxAddParticle(game, px + (fxRandom() - 0.5f) * 50.0f * kt, py - 20.0f * kt * fxRandom(), 0.0f,
                          (-40.0f - 30.0f * fxRandom()) * kt, 1.0f, 1.0f, (2.5f * fxRandom() + 2.0f) * kt, 15,
                          fxRandom() < 0.7f ? 1 : 4);
    }
    if (w >= 0.03f && !run.fx.impactDone) {
        run.fx.impactDone = true;
        fxShakeAdd(game, 0.55f);
    }
    // extra serves here as the latch for the shards, closed after the loop so that one target does
    // not use it up for the others. A non-zero extra at the start would suppress them.
    if (w >= 0.5f && run.fx.extra == 0) run.fx.extra = 1;
}

}  // namespace qz
