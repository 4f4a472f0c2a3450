// The heartbeat (a cardiogram line from the caster to a beating heart on its
// target), the jade rune circles with their climbing vines and the jade
// crystal spikes that burst out of the ground under every target.
#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/fx/EffectFamilies.h"
#include "battle/fx/FxPrimitives.h"
#include "battle/playback/SkillFxState.h"
#include "game/Game.h"
#include "battle/fx/FxMath.h"

namespace qz {

namespace {

using fxmath::kPi;

// Size and scale of a target as the jade effects use it.
struct Spike {
    // Offsets, height and width are multiplied by 0.6 and the target's scale when drawn. The lean
    // is in radians, and the delay counts from the moment the spikes break through.
    float dx, dy, height, width, lean, delay;
};
// The rows are in drawing order and sorted by rising dy, so spikes nearer to the viewer cover
// those behind. The last one starts at 0.07 and needs 0.11 to grow, so the group stands complete
// at 0.18, well before it shatters at 0.32.
constexpr Spike kJadeSpikes[7] = {
    {-4, -6, 74, 12, -0.06f, 0.0f}, {16, -4, 58, 10, 0.24f, 0.02f}, {-22, -2, 50, 9, -0.32f, 0.03f},
    {30, 4, 36, 8, 0.5f, 0.05f},    {-34, 5, 32, 7, -0.55f, 0.04f}, {8, 8, 26, 7, 0.1f, 0.06f},
    {-12, 9, 22, 6, -0.2f, 0.07f},
};

}  // namespace

void drawHeartbeat(FxRun& run) {
    const FxCanvas& c = run.canvas();
    FxTargetPoint tp;
    if (!run.target(0, tp)) return;
    const float t = run.t, D = run.D, s = run.s;
    const bool followUp = run.fx.extra != 0;
    const float m = followUp ? 0.7f : 1.0f, H = followUp ? 0.32f : 0.4f;
    const float L0 = 0.35f * D, A = std::min(0.55f * D, 0.22f), L1 = L0 + A;
    const float u = t - L0;
    if (u >= 0.0f && u < A + 0.3f) {
        // p is the part of the line already drawn. After arrival it stays at 1 while the line
        // fades over 0.3.
        const float p = clamp01(u / A), lineAlpha = u < A ? 1.0f : 1.0f - (u - A) / 0.3f;
        // Moves the start of the line from the caster's centre towards the side that faces the
        // target.
        const float sigma = run.cx > tp.qx ? -1.0f : 1.0f;
        const float sx = run.cx + 0.21f * run.h * sigma, sy = run.cy - 0.05f * run.h;
        const float d = std::hypot(tp.qx - sx, tp.qy - sy);
        const float ex = (tp.qx - sx) / std::max(d, 0.001f), ey = (tp.qy - sy) / std::max(d, 0.001f);
        const float nx = -ey, ny = ex;
        // Maps a fraction of the way to a point: straight along the line, plus the cardiogram's
        // deflection at right angles to it. The traces and the glowing head share it, so the head
        // sits on the line's end.
        auto pointAt = [&](float f, float& x, float& y) {
            const float off = ecgOffset(f) * m * s;
            x = sx + f * d * ex + off * nx;
            y = sy + f * d * ey + off * ny;
        };
        const struct {
            float width;
            int entry;
            float alpha;
        } traces[3] = {{9.0f, 3, 0.5f}, {5.0f, 2, 0.8f}, {2.0f, 0, 1.0f}};
        for (const auto& trace : traces) {
            float px = sx, py = sy;
            for (int k = 1; k <= 60; ++k) {
                float x = 0, y = 0;
                // The 60 steps cover only the part drawn so far, so the trace is finest while it
                // is short. It is rebuilt from its start on every call.
                pointAt(static_cast<float>(k) / 60.0f * p, x, y);
                drawFxBeam(c, px, py, x, y, trace.width * m * s, fxRamp(FxRamp::Rose, trace.entry),
                           trace.alpha * lineAlpha);
                px = x;
                py = y;
            }
        }
        float hx = 0, hy = 0;
        pointAt(p, hx, hy);
        drawFxGlow(c, hx, hy, 14.0f * m * s, 14.0f * m * s, fxRamp(FxRamp::Rose, 1), lineAlpha, true);
    }
    const float v = t - L1;
    if (v > -0.02f && v < H) {
        // b shrinks the heart as well as fading it, since it enters both the size and the alpha
        // below. It starts to fall at the very moment the burst is released.
        const float b = v < 0.75f * H ? 1.0f : 1.0f - (v - 0.75f * H) / (0.25f * H);
        drawFxHeart(c, tp.qx, tp.qy - 0.25f * tp.ht, 24.0f * m * s * heartbeatPulse(v, 0.47f * H) * b, b, true,
                    fxRamp(FxRamp::Rose, 2));
    }
    if (v >= 0.0f) {
        for (int i = 0; i < 2; ++i) {
            // The second ring follows 0.12 after the first. Each lives for 0.4, during which its
            // radius grows from 20 to 120 before scaling and its line thins out to 1.
            const float q = (v - 0.12f * static_cast<float>(i)) / 0.4f;
            if (q < 0.0f || q > 1.0f) continue;
            const float r = (100.0f * q + 20.0f) * 0.9f * m * s;
            drawFxArc(c, tp.qx, tp.qy, r, 0.6f * r, 0.0f, 2.0f * kPi, ((i == 0 ? 5.0f : 3.5f) * (1.0f - q) + 1.0f) * s,
                      fxRamp(FxRamp::Rose, i), 1.0f - q);
        }
    }
    // The time stays past this mark on later frames, so the flag is what limits the burst to one.
    if (v >= 0.75f * H && !run.fx.impactDone) {
        run.fx.impactDone = true;
        run.game().burstHearts(tp.qx, tp.qy - 0.2f * tp.ht, m, s);
    }
}

// Runs the same schedule for each target around u, which is 0 at 0.92 D: the circle from -0.1 to
// 1.5, the light pillar from 0.3, the vine from 0.1 and the golden glow from 0.8. The stages
// overlap and are drawn in this order, so later ones lie on top.
void drawJadeCircles(FxRun& run) {
    const FxCanvas& c = run.canvas();
    Game& game = run.game();
    const float t = run.t, s = run.s;
    const float u = t - 0.92f * run.D;
    // One buffer serves all targets, so it has to be cleared before each vine.
    std::vector<FxPoint> vine;
    for (std::size_t index = 0; index < run.fx.targets.size(); ++index) {
        FxTargetPoint tp;
        if (!run.target(index, tp)) continue;
        const float kt = tp.scale(), px = tp.px, py = tp.py;
        if (u > -0.1f && u < 1.5f) {
            // Fades in from -0.1 to 0.2, holds, and fades out from 1.1 to 1.5, the end of the
            // window, so the circle never pops.
            const float alpha = u < 0.2f ? clamp01((u + 0.1f) / 0.3f) : 1.0f - clamp01((u - 1.1f) / 0.4f);
            const float R = (clamp01((u + 0.1f) / 0.35f) * 22.0f + 26.0f) * kt;
            // The circles lie flat on the ground: heights are about 0.34 of widths, and the inner
            // ring's 0.245 is 0.72 times that.
            drawFxGlow(c, px, py, 1.3f * R, 0.44f * R, fxRamp(FxRamp::Jade, 2), 0.35f * alpha, true);
            drawFxArc(c, px, py, R, 0.34f * R, 0.0f, 2.0f * kPi, 2.4f * s, fxRamp(FxRamp::Jade, 1), alpha);
            drawFxArc(c, px, py, 0.72f * R, 0.245f * R, 0.0f, 2.0f * kPi, 1.4f * s, fxRamp(FxRamp::Jade, 1), alpha);
            for (int j = 0; j < 8; ++j) {
                // A step of 0.785 is close to an eighth of a turn. The time term turns the spokes
                // and the rune strokes together.
                const float a = 0.785f * static_cast<float>(j) + 2.2f * t;
                drawFxBeam(c, px + 0.3f * R * std::cos(a), py + 0.1f * R * std::sin(a), px + 0.72f * R * std::cos(a),
                           py + 0.245f * R * std::sin(a), 1.4f * s, fxRamp(FxRamp::Gold, 1), alpha);
                for (int i = 0; i < 3; ++i) {
                    // Three short arcs stacked outside each spoke, the middle one narrower, form
                    // one rune.
                    const float rr = (0.78f + 0.07f * static_cast<float>(i)) * R;
                    const float half = i == 1 ? 0.12f : 0.2f;
                    drawFxArc(c, px, py, rr, 0.34f * rr, a - half, a + half, 1.4f * s, fxRamp(FxRamp::Gold, 1), alpha);
                }
            }
            drawFxGlow(c, px, py, 0.18f * R, 0.06f * R, fxRamp(FxRamp::Jade, 0), 0.8f * alpha, true);
        }
        const float w = u - 0.3f;
        if (w > 0.0f && w < 0.9f) {
            const float beta = w < 0.1f ? w / 0.1f : 1.0f - clamp01(2.0f * (w - 0.4f));
            // The pillar reaches its full height after 0.25. Its glows are centred at about half
            // of R2, so it seems to rise from the ground instead of swelling around a fixed point.
            const float R2 = clamp01(4.0f * w) * 150.0f * kt;
            drawFxGlow(c, px, py - 0.5f * R2, 23.0f * kt, 0.55f * R2, fxRamp(FxRamp::Jade, 2), 0.35f * beta, true);
            drawFxGlow(c, px, py - 0.45f * R2, 13.0f * kt, 0.5f * R2, fxRamp(FxRamp::Jade, 1), 0.5f * beta, true);
            drawFxGlow(c, px, py - 0.4f * R2, 5.0f * kt, 0.45f * R2, fxRamp(FxRamp::Jade, 0), 0.8f * beta, true);
            if (fxRandom() < 0.5f) game.addLightMote(px, py, kt, fxRandom() < 0.5f ? 1 : 0);
        }
        const float v = u - 0.1f;
        // This also skips the golden glow below. Nothing is lost by it, as that glow runs from u =
        // 0.8 to 1.6 and this window from 0.1 to 1.6.
        if (!(v > 0.0f && v < 1.5f)) continue;
        // g is the climbing head and q the tail, 0.45 behind. At v = 0.375 the vine covers 0.05 to
        // 0.5 of the height; at the end it covers only 0.55 to 1, having let go of the ground.
        const float g = clamp01(v / 0.75f), q = std::max(g - 0.45f, 0.0f);
        const float fade = v < 0.75f ? 1.0f : 1.0f - clamp01(4.0f * (v - 0.75f));
        if (fade > 0.0f) {
            vine.clear();
            for (int i = 0; i < 22; ++i) {
                const float e = q + (g - q) * static_cast<float>(i) / 21.0f;
                // Height feeds the angle, which winds the points into a helix; the index gives
                // each target a different starting angle.
                const float a = 9.0f * e + 1.3f * static_cast<float>(index) + 2.0f * v;
                vine.push_back({px + 30.0f * kt * std::cos(a), py - 4.0f - 110.0f * kt * e + 9.0f * kt * std::sin(a)});
            }
            drawFxVine(c, kt, vine, 5.0f * kt, fade, true);
        }
        const float f = u - 0.8f;
        if (f > 0.0f && f < 0.8f) {
            const float presence = f < 0.1f ? f / 0.1f : 1.0f - clamp01(2.0f * (f - 0.3f));
            drawFxGlow(c, px, py - 60.0f * kt, 70.0f * kt, 70.0f * kt, fxRamp(FxRamp::Gold, 1), 0.35f * presence, true);
            // The flag is set only after the loop over the targets. Setting it in here would leave
            // the targets after the first without their motes.
            if (!run.fx.impactDone)
                for (int n = 0; n < 8; ++n) game.addLightMote(px, py - 40.0f * kt, kt, 0);
        }
    }
    if (u > 0.8f) run.fx.impactDone = true;
}

// Vines sway up from 0.08 before D, spikes break through at D + 0.04 and shatter 0.32 later. With
// D = 0.5 that is 0.42, 0.54 and 0.86. Two flags, set after the loop, make the dust and the
// shattering happen once for all targets together.
void drawJadeSpikes(FxRun& run) {
    const FxCanvas& c = run.canvas();
    Game& game = run.game();
    const float t = run.t, D = run.D, s = run.s;
    const float w = t - (D + 0.04f);
    std::vector<FxPoint> vine;
    static const FxRgb kDark{8, 20, 16};
    static const FxRgb kFacets[3][2] = {
        {{8, 48, 37}, {22, 122, 92}}, {{16, 98, 75}, {63, 214, 160}}, {{36, 160, 122}, {168, 247, 216}}};
    for (std::size_t index = 0; index < run.fx.targets.size(); ++index) {
        FxTargetPoint tp;
        if (!run.target(index, tp)) continue;
        const float kt = tp.scale(), px = tp.px, py = tp.py;
        if (t > 0.35f * D && t < D + 0.1f)
            drawFxGlow(c, px, py, 46.0f * kt, 15.0f * kt, fxRamp(FxRamp::Jade, 1),
                       0.7f * clamp01((t - 0.35f * D) / 0.15f), true);
        const float v = t - D + 0.08f;
        if (v > 0.0f && v < 0.55f) {
            // Cubic ease-out: halfway through the 0.22 of growth the vine already has 87.5% of its
            // height.
            const float grow = 1.0f - std::pow(1.0f - clamp01(v / 0.22f), 3.0f);
            const float alpha = v < 0.35f ? 1.0f : 1.0f - (v - 0.35f) / 0.2f;
            vine.clear();
            for (int i = 0; i < 14; ++i) {
                const float f = static_cast<float>(i) / 13.0f;
                vine.push_back({px + 12.0f * kt * (1.0f - 0.6f * f) * std::sin(6.0f * f + static_cast<float>(index) + 9.0f * t),
                                py - 60.0f * kt * grow * f});
            }
            drawFxVine(c, kt, vine, 5.0f * kt, alpha, index == 1);
        }
        if (w > 0.0f && w < 0.32f) {
            // The dark patch is blended normally and drawn first, so the spikes stand on it.
            drawFxGlow(c, px, py + 2.0f, 34.0f * kt, 11.0f * kt, &kDark, 0.55f, false);
            for (const Spike& spike : kJadeSpikes) {
                if (w < spike.delay) continue;
                const float g = clamp01((w - spike.delay) / 0.11f);
                // Only the height grows; the width is full from the start, so a spike pushes out
                // of the ground rather than scaling up.
                const float H = (1.0f - std::pow(1.0f - g, 3.0f)) * 0.6f * kt * spike.height;
                const float Wd = 0.6f * kt * spike.width;
                // The frame puts the origin at the spike's foot and applies the lean, so the
                // facets below can be given upright, with negative y pointing up.
                const FxFrame frame{px + 0.6f * kt * spike.dx, py + 0.6f * kt * spike.dy, std::cos(spike.lean),
                                    std::sin(spike.lean), run.scene.z};
                const float apexX = 0.05f * Wd, apexY = -H;
                const FxPoint apex{apexX, apexY};
                // The three facets share the apex and their inner edges at -0.22 and 0.32 of the
                // width, which closes the crystal without gaps. They go from dark on the left to
                // bright on the right.
                drawFxWedge(c, frame, apex, -Wd, -0.72f * H, -0.22f * Wd, -0.78f * H, &kFacets[0][0],
                            &kFacets[0][1]);
                drawFxWedge(c, frame, apex, -0.22f * Wd, -0.78f * H, 0.32f * Wd, -0.8f * H, &kFacets[1][0],
                            &kFacets[1][1]);
                drawFxWedge(c, frame, apex, 0.32f * Wd, -0.8f * H, Wd, -0.72f * H, &kFacets[2][0],
                            &kFacets[2][1]);
                // The white crease, in battle units through the frame.
                const float z = run.scene.z;
                const FxPoint p0 = frame.toScreen(0.32f * Wd, -0.05f * H), p1 = frame.toScreen(0.32f * Wd, -0.8f * H);
                const FxPoint p2 = frame.toScreen(apexX, apexY);
                // toScreen already includes the zoom z, while the beam takes battle units, hence
                // the division.
                drawFxBeam(c, p0.x / z, p0.y / z, p1.x / z, p1.y / z, 1.2f * s, fxWhite(), 0.85f);
                drawFxBeam(c, p1.x / z, p1.y / z, p2.x / z, p2.y / z, 1.2f * s, fxWhite(), 0.85f);
            }
            if (!run.fx.launched) {
                for (int n = 0; n < 3; ++n)
                    fxAddParticle(game, px + (fxRandom() - 0.5f) * 50.0f * kt, py - 4.0f, (fxRandom() - 0.5f) * 20.0f,
                                  -25.0f - 25.0f * fxRandom(), 1.1f, 1.1f, (7.0f * fxRandom() + 10.0f) * kt, 2, 0);
            }
        }
        if (w >= 0.32f && !run.fx.impactDone) {
            for (int i = 0; i < 18; ++i) {
                const float x = px + (fxRandom() - 0.5f) * 50.0f * kt, y = py - 50.0f * kt * fxRandom();
                // Angles from minus pi to 0 point upwards, so the shards fly out over the ground
                // only.
                const float a = -kPi * fxRandom(), speed = (180.0f * fxRandom() + 120.0f) * kt;
                fxAddParticle(game, x, y, speed * std::cos(a), speed * std::sin(a) - 40.0f, 0.7f, 0.7f,
                              (3.5f * fxRandom() + 3.0f) * kt, 9, i % 4);
            }
            for (int i = 0; i < 5; ++i) {
                const float a = 6.28f * fxRandom(), speed = 120.0f * fxRandom() + 40.0f;
                const float life = 0.3f * fxRandom() + 0.4f, maxLife = 0.3f * fxRandom() + 0.4f;
                fxAddParticle(game, px, py - 16.0f * kt, speed * std::cos(a), 0.6f * speed * std::sin(a) - 20.0f, life,
                              maxLife, (6.0f * fxRandom() + 7.0f) * kt, 10, 0);
            }
            for (int i = 0; i < 4; ++i)
                fxAddParticle(game, px + (fxRandom() - 0.5f) * 40.0f * kt, py - 8.0f, (fxRandom() - 0.5f) * 20.0f,
                              -25.0f - 25.0f * fxRandom(), 1.1f, 1.1f, (7.0f * fxRandom() + 11.0f) * kt, 2, 0);
            fxAddGlow(game, px, py - 20.0f, 180.0f * kt, 0.45f, 3);
            // Tied to the first target so that several targets shattering together ask for one
            // shake.
            if (index == 0) fxShakeAtLeast(game, 0.4f);
        }
        // One ring starts with the blow at D, the other with the shattering. Before its start q is
        // negative, and after 0.45 it exceeds 1; both cases are skipped.
        const float rings[2] = {(t - D) / 0.45f, (w - 0.32f) / 0.45f};
        for (const float q : rings) {
            if (q < 0.0f || q > 1.0f) continue;
            const float r = (80.0f * q + 16.0f) * kt;
            drawFxArc(c, px, py - 4.0f, r, 0.4f * r, 0.0f, 2.0f * kPi, (4.0f * (1.0f - q) + 1.0f) * s,
                      fxRamp(FxRamp::Gold, 1), 1.0f - q);
        }
    }
    if (w > 0.0f) run.fx.launched = true;
    if (w >= 0.32f) run.fx.impactDone = true;
}

}  // namespace qz
