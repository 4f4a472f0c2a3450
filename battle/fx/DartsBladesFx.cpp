// Amethyst lightning darts, crimson blades falling on every target, the
// burning step that slashes every target with crescents, and the angel
// faith that strikes a foe, carries its light to a friend and marks both.
#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/fx/EffectFamilies.h"
#include "battle/fx/FxPrimitives.h"
#include "battle/fx/FxShapes.h"
#include "battle/playback/SkillFxState.h"
#include "game/Game.h"
#include "battle/fx/FxMath.h"

namespace qz {

namespace {

using fxmath::kPi;

// A per-target one-shot bit of `extra`; true the first time it is asked.
bool takeBit(SkillFx& fx, int bit) {
    // The mask is stored before returning, so a caller must act on true at once, as it will not
    // come again for that bit. The callers here stay at bit 29 or below, which fits a signed int.
    const int mask = 1 << bit;
    if (fx.extra & mask) return false;
    fx.extra |= mask;
    return true;
}

}  // namespace

// The head of a bolt flies from the caster to its target while u runs from 0 to L, arcs then
// crackle there for 0.32, and sparks burst once at the hit. extra is only read here, to shrink the
// drawing and vary the seeds.
void drawDarts(FxRun& run) {
    const FxCanvas& c = run.canvas();
    Game& game = run.game();
    const float t = run.t, D = run.D, h = run.h, s = run.s;
    const int extra = run.fx.extra;
    // An extra of 0 keeps the full size, 1 gives 0.78, 2 gives 0.66, and from 3 on the floor of
    // 0.62 holds.
    const float m = extra == 0 ? 1.0f : std::max(0.9f - 0.12f * static_cast<float>(extra), 0.62f);
    const float X = m * s;
    // Flight time is half of D but at most 0.16: D = 0.2 flies for 0.1, D = 1 for 0.16.
    const float u = t - 0.35f * D, L = std::min(0.5f * D, 0.16f);
    // Time is cut into steps of 1/30, so a bolt keeps one set of seeds for a whole step instead of
    // changing with the frame rate.
    const int k = 7 * static_cast<int>(std::floor(30.0f * t));
    if (u >= 0.0f && u < 0.15f)
        drawFxGlow(c, run.cx, run.cy - 0.1f * h, 18.0f * X, 18.0f * X, fxRamp(FxRamp::Amethyst, 1),
                   0.9f * (1.0f - u / 0.15f), true);
    std::vector<FxPoint> path, fork;
    // Decided once before the loop, with the flag set after it, so one frame serves the sparks of
    // all the targets it can find.
    const bool hitNow = u >= L && !run.fx.impactDone;
    for (std::size_t i = 0; i < run.fx.targets.size(); ++i) {
        if (run.fx.targets[i] == run.fx.caster) continue;
        FxTargetPoint tp;
        if (!run.target(i, tp)) continue;
        const int fi = static_cast<int>(i);
        const float sigma = run.cx > tp.qx ? -1.0f : 1.0f;
        const float s0x = run.cx + 0.18f * h * sigma, s0y = run.cy - 0.1f * h;
        const float vx = tp.qx - s0x, vy = tp.qy - s0y;
        // The floor keeps the divisions by d defined when the target sits on the starting point.
        const float d = std::max(std::hypot(vx, vy), 0.001f);
        if (u >= 0.0f && u < L) {
            const float a = u / L;
            const float hx = s0x + a * vx, hy = s0y + a * vy;
            // The bolt is a tail behind the head, at most 46 X long and cut to the distance flown,
            // so it does not reach back past its starting point. With X = 1, d = 300 and a = 0.1
            // it is 30 long.
            const float b = std::min(a * d, 46.0f * X);
            if (b > 2.0f) {
                const int g = 101 * fi + k;
                path.clear();
                buildJaggedPath(hx - b * vx / d, hy - b * vy / d, hx, hy, g, 0.28f * b, 5, path);
                drawFxPathStroke(c, path, 1.0f, 2.0f * X);
                // The fork leaves from the middle point of the main bolt, so the bolt must be
                // built first and hold at least one point.
                const FxPoint mid = path[path.size() / 2];
                const float angle = std::atan2(vy, vx) + 1.8f * (fxHash(static_cast<float>(g + 3)) - 0.5f);
                const float f = (0.3f * fxHash(static_cast<float>(g + 5)) + 0.25f) * b;
                fork.clear();
                buildJaggedPath(mid.x, mid.y, mid.x + f * std::cos(angle), mid.y + f * std::sin(angle),
                                g + 31, 0.35f * f, 3, fork);
                drawFxPathStroke(c, fork, 0.6f, X);
                drawFxGlow(c, hx, hy, 14.0f * X, 14.0f * X, fxRamp(FxRamp::Amethyst, 1), 0.9f, true);
                drawFxGlow(c, hx, hy, 5.0f * X, 5.0f * X, fxRamp(FxRamp::Amethyst, 0), 1.0f, true);
                for (int n = 0; n < 2; ++n)
                    fxAddParticle(game, hx + 6.0f * (fxRandom() - 0.5f), hy + 6.0f * (fxRandom() - 0.5f),
                                  60.0f * s * (fxRandom() - 0.5f), 60.0f * s * (fxRandom() - 0.5f), 0.18f, 0.18f,
                                  (0.8f * fxRandom() + 1.0f) * X, 12, n);
            }
        }
        const float w = u - L;
        if (w >= 0.0f && w < 0.32f) {
            const float e = 1.0f - w / 0.32f;
            const int q = static_cast<int>(std::floor(30.0f * w)) + 53 * fi + 11 * extra;
            for (int j = 0; j < 4; ++j) {
                const float a1 = 2.0f * kPi * fxHash(static_cast<float>(j + q));
                const float a2 = a1 + 2.4f * (fxHash(static_cast<float>(3 * j + q)) - 0.5f);
                const float r1 = (22.0f * fxHash(static_cast<float>(5 * j + q)) + 14.0f) * X;
                const float r2 = (22.0f * fxHash(static_cast<float>(7 * j + q)) + 14.0f) * X;
                path.clear();
                buildJaggedPath(tp.qx + 0.7f * r1 * std::cos(a1), tp.qy + r1 * std::sin(a1),
                                tp.qx + 0.7f * r2 * std::cos(a2), tp.qy + r2 * std::sin(a2), 17 * j + q, 10.0f * X, 3,
                                path);
                drawFxPathStroke(c, path, 0.9f * e, 1.1f * X);
            }
            drawFxGlow(c, tp.qx, tp.qy, 36.0f * X, 36.0f * X, fxRamp(FxRamp::Amethyst, 2), 0.35f * e, true);
        }
        if (hitNow) {
            // The count shrinks with m and is cut down to an integer: 12 at m = 1, 9 at 0.78 and 7
            // at 0.62.
            const int count = static_cast<int>(12.0f * m);
            for (int n = 0; n < count; ++n) {
                const float a = 2.0f * kPi * fxRandom(), v = (240.0f * fxRandom() + 160.0f) * X;
                const float life = 0.2f * fxRandom() + 0.25f;
                fxAddParticle(game, tp.qx, tp.qy, v * std::cos(a), v * std::sin(a) - 60.0f * X, life, life,
                              (fxRandom() + 1.2f) * s, 12, n % 2);
            }
        }
    }
    if (hitNow) run.fx.impactDone = true;
}

// Family 18 takes the burning step in the last part of the loop body; other values take the
// falling blade, which leaves through continue. The bursts go through takeBit, so the bits of
// extra must start clear for them to appear.
void drawBlades(FxRun& run) {
    const FxCanvas& c = run.canvas();
    Game& game = run.game();
    const float t = run.t, D = run.D;
    const bool step = run.fx.family == 18;
    for (std::size_t i = 0; i < run.fx.targets.size(); ++i) {
        if (run.fx.targets[i] == run.fx.caster) continue;
        FxTargetPoint tp;
        if (!run.target(i, tp)) continue;
        const float fi = static_cast<float>(i);
        const float kt = tp.scale(), ht = tp.ht;
        const float qa = tp.qy - 0.1f * ht;
        const float sigma = run.cx > tp.qx ? -1.0f : 1.0f;
        // Hits use bits 0 to 14 and late embers 15 to 29, so the two cannot clash. Targets from
        // index 14 on share a bit, and the first of them to ask gets the burst.
        const int hitBit = std::min(static_cast<int>(i), 14), lateBit = std::min(static_cast<int>(i) + 15, 29);
        if (!step) {
            // Blades come one after another: with D = 1 the first appears at 0.12 and drops at
            // 0.47, the second at 0.24 and 0.59.
            const float li = 0.12f * (fi + 1.0f) * D, si = li + 0.35f * D;
            if (t < li) continue;
            const float bx = tp.qx + 4.0f * kt, y0 = qa - 118.0f * kt;
            float Y = 0.0f, A = 0.0f;
            // If D is 0, li equals si and this branch is not entered, so its division by 0.35 D is
            // not reached.
            if (t < si) {
                const float p = clamp01((t - li) / (0.35f * D));
                Y = y0 - 10.0f * kt * (1.0f - p);
                A = p;
            } else {
                const float q = clamp01((t - si) / 0.07f);
                // The square makes the fall accelerate: it covers 68 kt in 0.07, but only 17 kt in
                // the first half of that time.
                Y = y0 + (qa - 50.0f * kt - y0) * q * q;
                A = 1.0f - clamp01((t - si - 0.18f) / 0.24f);
            }
            if (A > 0.0f) {
                drawFxGlow(c, tp.qx + kt, Y + 39.0f * kt, 15.6f * kt, 32.76f * kt, fxRamp(FxRamp::Crimson, 2), 0.22f * A,
                           true);
                const struct {
                    float width;
                    int entry;
                    float alpha;
                } layers[3] = {{3.4f, 2, 0.3f}, {1.8f, 1, 0.7f}, {0.7f, 0, 1.0f}};
                // u runs from hilt to tip. At the middle the sine and the linear part together bow
                // the blade 5.6 kt sideways, and the tip ends 2.8 kt to the side of the hilt.
                auto bladeX = [&](float u) { return bx - 4.2f * kt * std::sin(kPi * u) - 2.8f * kt * u; };
                for (const auto& layer : layers)
                    for (int j = 0; j < 8; ++j) {
                        const float u0 = static_cast<float>(j) / 8.0f, u1 = static_cast<float>(j + 1) / 8.0f;
                        drawFxBeam(c, bladeX(u0), Y + 78.0f * kt * u0, bladeX(u1), Y + 78.0f * kt * u1,
                                   5.0f * kt * layer.width * (1.0f - 0.75f * u0), fxRamp(FxRamp::Crimson, layer.entry),
                                   layer.alpha * A);
                    }
                drawFxBeam(c, bx - 5.0f * kt, Y, bx + 5.0f * kt, Y, 3.0f * kt, fxRamp(FxRamp::Crimson, 1), 0.9f * A);
                drawFxBeam(c, bx, Y - 14.0f * kt, bx, Y - 2.0f * kt, 3.2f * kt, fxRamp(FxRamp::Crimson, 3), 0.8f * A);
            }
            const float g = t - (si + 0.07f);
            if (g < 0.0f) continue;
            const float A2 = 1.0f - clamp01(g / 0.3f);
            if (A2 > 0.0f) {
                const float R = (130.0f * g + 14.0f) * kt;
                drawFxArc(c, tp.px, tp.py, R, 0.3f * R, 0.0f, 2.0f * kPi, 2.0f * kt, fxRamp(FxRamp::Crimson, 1),
                          0.8f * A2);
                drawFxGlow(c, tp.qx, qa + 6.0f * kt, 26.0f * kt, 26.0f * kt, fxRamp(FxRamp::Crimson, 2),
                           0.5f * (1.0f - clamp01(g / 0.2f)), true);
            }
            // Asked outside the A2 check, so a long frame that skips the whole 0.3 of the ring
            // still gives the sparks.
            if (takeBit(run.fx, hitBit)) {
                game.burstCrimsonSparks(tp.qx, qa + 10.0f * kt, 12, kt, 0);
                fxAddGlow(game, tp.qx, qa, 150.0f * kt, 0.35f, 4);
            }
            continue;
        }
        const float si = 0.04f * fi + 0.3f * D, a = t - si;
        if (a < 0.0f) continue;
        const float sx = tp.px - 0.48f * ht * sigma, sy = tp.py + 2.0f;
        if (a < 0.75f) {
            if (a < 0.22f)
                for (int b = 1; b <= 2; ++b) {
                    // Two fainter images, at one third and two thirds of the way from the caster
                    // to the slashing place, mark the path. They come first, so the main image is
                    // drawn over them.
                    const float share = static_cast<float>(b) / 3.0f;
                    drawFxBodyFlames(run, (0.06f * static_cast<float>(b) + 0.08f) * (1.0f - a / 0.22f),
                                     (sx - run.fx0) * share, (sy - run.fy) * share, t, kt);
                }
            // Rises towards 1 within 0.04, settles at 0.85 until 0.45 and reaches 0 at 0.7, before
            // the block ends at 0.75.
            const float strength = a < 0.04f ? a / 0.04f : (a < 0.45f ? 0.85f : 0.85f * (1.0f - clamp01(4.0f * (a - 0.45f))));
            drawFxBodyFlames(run, strength, sx - run.fx0, sy - run.fy, t, kt);
            if (a < 0.12f)
                drawFxGlow(c, sx, sy - 0.45f * ht, 46.0f * kt, 46.0f * kt, fxRamp(FxRamp::Crimson, 2),
                           0.6f * (1.0f - a / 0.12f), true);
        }
        const float cs = a - 0.12f;
        // The start angle is mirrored with the side: pi + 0.6 is the reflection of -0.6 about the
        // vertical. The slash opens in 0.06 and fades over 0.3.
        if (cs >= 0.0f && cs < 0.3f)
            drawFxCrescent(c, tp.qx - 6.0f * kt * sigma, qa - 2.0f * kt, 42.0f * kt, sigma < 0.0f ? -0.6f : kPi + 0.6f,
                           2.2f, 11.0f * kt, 1.0f - clamp01(cs / 0.3f), clamp01(cs / 0.06f), 0.62f);
        if (cs >= 0.0f && takeBit(run.fx, hitBit)) {
            game.burstCrimsonSparks(tp.qx, qa, 12, kt, 1);
            fxAddGlow(game, tp.qx, qa, 150.0f * kt, 0.3f, 4);
        }
        if (a >= 0.5f && takeBit(run.fx, lateBit))
            for (int n = 0; n < 18; ++n) {
                const float life = 0.4f * fxRandom() + 0.5f;
                fxAddParticle(game, sx + 0.42f * ht * (fxRandom() - 0.5f), sy - 0.8f * ht * fxRandom(),
                              (fxRandom() - 0.5f) * 40.0f, -30.0f - 50.0f * fxRandom(), life, life,
                              (1.6f * fxRandom() + 1.4f) * kt, 20, n % 2 == 0 ? 1 : 2);
            }
    }
}

// impactDone latches the burst on the foe and launched the one on the friend. flag marks a failed
// cast, which ends after the first flash and the burst on the foe.
void drawAngelFaith(FxRun& run) {
    const FxCanvas& c = run.canvas();
    Game& game = run.game();
    const float t = run.t, D = run.D, h = run.h, s = run.s;
    const bool failed = run.fx.flag;
    const int base = run.fx.extra != 0 ? 8 : 4;
    const float tau = D / 0.36f;
    // The phases scale with tau. With D = 0.36, tau is 1: the foe is struck at 0.46, the light
    // leaves it at 1.16 and reaches the friend at 1.6, and A1 is 2.2.
    const float E0 = D + 0.1f * tau, E1 = D + 0.8f * tau, A0 = D + 1.24f * tau, A1 = A0 + 0.6f * tau;
    const float now = static_cast<float>(run.scene.now);

    FxTargetPoint enemy;
    const bool hasEnemy = run.target(0, enemy);
    const float side = hasEnemy && enemy.qx > run.cx ? 1.0f : -1.0f;
    const float turn = game.casterTurn(run.fx.caster);
    const float flashes[2] = {D, D + 1.19f * tau};
    for (int n = 0; n < (failed ? 1 : 2); ++n) {
        const float e = t - flashes[n];
        if (e < 0.0f || e > 0.35f) continue;
        const float f = 1.0f - e / 0.35f;
        const float sd = n == 1 && turn < 0.0f ? -side : side;
        const float x = run.cx + 0.22f * h * sd, y = run.cy - 0.22f * h;
        drawFxGlow(c, x, y, 34.0f * s, 34.0f * s, failed ? paletteColor(16) : paletteColor(base + 1), 0.8f * f, true);
        drawFxGlow(c, x, y, 12.0f * s, 12.0f * s, fxWhite(), f, true);
        drawFxSparkle(c, x, y, (0.4f * f + 0.6f) * 16.0f * s, fxWhite(), f);
    }

    // The flashes above can do without a target, but from here on positions come from the foe,
    // including the start of the flight to the friend. Without the foe and its foot, the friend
    // gets nothing either.
    if (!hasEnemy || !enemy.foot) return;
    const float kt = enemy.scale(130.0f);
    const float qx = enemy.qx, qy = enemy.qy, px = enemy.px, py = enemy.py;
    if (t >= E0 && !run.fx.impactDone) {
        run.fx.impactDone = true;
        for (int j = 0; j < 12; ++j) {
            const float a = 6.28f * fxRandom();
            fxAddParticle(game, qx, qy - 0.06f * enemy.ht, 90.0f * kt * std::cos(a), 70.0f * kt * std::sin(a), 0.35f,
                          0.35f, 1.3f * kt, 21, failed ? 16 + j % 3 : (j & 3));
        }
    }
    if (failed) return;
    if (t >= E0 && t < E1) {
        const float v = smoothstep01((t - E0) / (0.6f * tau));
        drawFxOrb(c, base, now, px, py, (44.0f * v + 10.0f) * kt, 0.9f * v);
        drawFxRing(c, px, py, (46.0f * v + 20.0f) * kt, paletteColor(base + 1), 0.5f * v, 2.5f * kt);
    }
    if (t >= E1 && t < E1 + 0.5f * tau) {
        const float w = (t - E1) / (0.5f * tau);
        // Starts at 54 kt and opacity 0.9, where the growing orb of the previous phase ended, so
        // the orb does not jump at E1.
        drawFxOrb(c, base, now, px, py, (1.0f - smoothstep01(1.6f * w)) * 54.0f * kt, 0.9f * (1.0f - w));
        drawFxRing(c, px, py, (60.0f * w + 54.0f) * kt, paletteColor(base + 1), 0.7f * (1.0f - w), 3.0f * kt);
    }
    if (t >= E0 && t < E1)
        for (int j = 0; j < 4; ++j) {
            const float fj = static_cast<float>(j);
            const float Ej = E0 + 0.06f * tau * fj;
            // Ej cancels out at the end: the ribbons start 0.06 tau apart but all reach g = 1 at
            // E1 - 0.1 tau, just before the orb collapses.
            const float g = clamp01((t - Ej) / (E1 - Ej - 0.1f * tau));
            if (!(g > 0.0f && g < 1.0f)) continue;
            const float b = std::sin(kPi * g);
            const float sx = qx + 14.0f * kt * (fj - 1.5f);
            const float sy = qy - 0.06f * enemy.ht - 10.0f * kt + 20.0f * kt * fxHash(fj);
            const float tx = px + 8.0f * kt * (fj - 1.5f), ty = py;
            float lx = sx, ly = sy;
            for (int k = 1; k <= 20; ++k) {
                const float u = g * static_cast<float>(k) / 20.0f;
                const float x = sx + (tx - sx) * u + 5.0f * kt * std::sin(8.0f * u + 10.0f * now + fj);
                // y grows with u squared while x advances linearly, so a ribbon leaves sideways
                // and then drops. It is rebuilt from its start up to g in each frame.
                const float y = sy + (ty - sy) * u * u;
                drawFxBeam(c, lx, ly, x, y, 5.0f * kt, paletteColor(j), 0.3f * b);
                drawFxBeam(c, lx, ly, x, y, 1.4f * kt, fxWhite(), 0.75f * b);
                lx = x;
                ly = y;
            }
            drawFxGlow(c, lx, ly, 13.0f * kt, 13.0f * kt, paletteColor(j), 0.55f * b, true);
            drawFxGlow(c, lx, ly, 5.0f * kt, 5.0f * kt, paletteColor(j), b, true);
            drawFxGlow(c, lx, ly, 2.2f * kt, 2.2f * kt, fxWhite(), b, true);
        }

    FxTargetPoint ally;
    if (run.fx.targets.size() < 2 || !run.target(1, ally) || !ally.foot) return;
    const float kt2 = ally.scale(130.0f);
    const float p2x = ally.px, p2y = ally.py;
    // The control point lies 30 kt2 below the lower of the two feet, so the path sags. Feet at 400
    // and 380 with kt2 = 1 give a control at 430 and a midpoint at 410.
    const FxPoint from{px, py}, control{(px + p2x) * 0.5f, std::max(py, p2y) + 30.0f * kt2}, to{p2x, p2y};
    if (t >= E1 && t < A0 + 0.8f * tau) {
        const float travel = A0 - E1;
        const float v = smoothstep01((t - E1) / travel);
        const float last = std::min(A0, t);
        for (int n = 0;; ++n) {
            // Rings are not stored: their birth times are recomputed, 0.07 tau apart, up to the
            // arrival, which makes seven. The oldest come first in the loop, so expired ones are
            // passed over with continue; a break would drop the younger ones too.
            const float k = E1 + 0.07f * tau * static_cast<float>(n);
            if (!(k < last)) break;
            const float a = (t - k) / tau;
            if (a > 0.6f) continue;
            const FxPoint at = bezier2(from, control, to, smoothstep01((k - E1) / travel));
            drawFxRing(c, at.x, at.y, (70.0f * a + 8.0f) * kt2, paletteColor(base + 1), 0.6f * (1.0f - a / 0.6f),
                       2.0f * kt2);
        }
        if (t < A0) {
            const FxPoint at = bezier2(from, control, to, v);
            drawFxGlow(c, at.x, at.y, 46.0f * kt2, 13.8f * kt2, paletteColor(base + 2), 0.75f, true);
            drawFxGlow(c, at.x, at.y, 22.0f * kt2, 6.6f * kt2, paletteColor(base + 1), 0.9f, true);
            drawFxGlow(c, at.x, at.y, 9.0f * kt2, 2.7f * kt2, fxWhite(), 1.0f, true);
            for (int m = 1; m <= 6; ++m) {
                const float fm = static_cast<float>(m);
                const FxPoint trail = bezier2(from, control, to, clamp01(v - 0.04f * fm));
                const float r = (30.0f - 3.0f * fm) * kt2;
                drawFxGlow(c, trail.x, trail.y, r, 0.3f * r, paletteColor(base + 2), 0.35f * (1.0f - fm / 7.0f),
                           true);
            }
        }
    }
    if (t >= A0 - 0.05f * tau && t < A1 + 0.4f * tau) {
        const float w = (t - A0) / tau;
        const float cc = w < 0.1f ? clamp01(w / 0.1f) : 1.0f - clamp01(2.0f * (w - 0.5f));
        drawFxOrb(c, base, now, p2x, p2y, (46.0f * smoothstep01(4.0f * w) + 10.0f) * kt2, 0.85f * cc);
        drawFxRing(c, p2x, p2y, (54.0f * smoothstep01(w / 0.4f) + 20.0f) * kt2, paletteColor(base + 1), 0.8f * cc,
                   3.0f * kt2);
    }
    // A second latch is needed because impactDone was already used on the foe. While the friend
    // cannot be found, the return above leaves it open.
    if (t >= A0 && !run.fx.launched) {
        run.fx.launched = true;
        for (int j = 0; j < 18; ++j) {
            const float a = 6.28f * fxRandom();
            fxAddParticle(game, p2x + 30.0f * kt2 * std::cos(a), p2y + 9.0f * kt2 * std::sin(a), 60.0f * std::cos(a),
                          -80.0f - 120.0f * fxRandom(), 0.6f, 0.6f, 1.4f * kt2, 21, j % 2 == 1 ? (j & 3) : base + 1);
        }
        fxAddGlow(game, p2x, p2y - 30.0f * kt2, 170.0f * kt2, 0.45f, 0);
    }
    if (t >= A0 && t < A1 + 0.2f * tau) {
        const float w = (t - A0) / (0.6f * tau);
        // Here w = 1 stands for 0.6 tau, so the pillar starts to fade 0.36 tau after the arrival
        // and reaches 0 at w = 1.05, which is 0.63 tau after it.
        const float cc = w < 0.15f ? w / 0.15f : 1.0f - clamp01((w - 0.6f) / 0.45f);
        const float H = 1.3f * ally.ht * smoothstep01(w / 0.35f);
        const struct {
            float width, factor;
            int colour;
        } layers[4] = {{34.0f, 0.14f, 3}, {22.0f, 0.24f, 2}, {11.0f, 0.42f, 1}, {4.0f, 0.7f, 0}};
        for (const auto& layer : layers)
            for (int k = 0; k < 10; ++k) {
                const float fk = static_cast<float>(k);
                drawFxBeam(c, p2x, p2y - H * fk / 10.0f, p2x, p2y - H * (fk + 1.0f) / 10.0f, layer.width * kt2,
                           paletteColor(base + layer.colour), (1.0f - fk / 10.0f) * cc * layer.factor);
            }
        if (w < 0.7f)
            for (int n = 0; n < 3; ++n)
                fxAddParticle(game, p2x + 26.0f * kt2 * (fxRandom() - 0.5f), p2y, (fxRandom() - 0.5f) * 40.0f,
                              -160.0f - 140.0f * fxRandom(), 0.55f, 0.55f, 1.6f * kt2, 21,
                              fxRandom() < 0.6f ? static_cast<int>(3.99f * fxRandom()) : base + 1);
    }
}

}  // namespace qz
