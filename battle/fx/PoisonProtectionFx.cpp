// The venom cross stamped over every target with its spray of motes, and the
// sea-green wind column that rises around every target, shows it inside and
// lifts off the ground. Both start late in the effect.
#include <algorithm>
#include <cmath>

#include "app/render/Renderer.h"
#include "app/render/Sprite.h"
#include "battle/BattleState.h"
#include "battle/fx/EffectFamilies.h"
#include "battle/fx/FxPrimitives.h"
#include "battle/playback/SkillFxState.h"
#include "game/Game.h"
#include "battle/fx/FxMath.h"

namespace qz {

namespace {

using fxmath::kPi;

// The target redrawn inside the column below the cut line, slice by slice,
// each slice swaying sideways in the wind.
void targetInside(const FxRun& run, const FxTargetPoint& tp, float kt, float yt, float A) {
    Game& game = run.game();
    if (!game.renderer) return;
    float X = 0, Y = 0, Wd = 0, Hb = 0;
    const Sprite* body = game.placeBodyFrame(tp.id, tp.px, tp.py, X, Y, Wd, Hb);
    if (!body) return;
    const float z = run.scene.z, t = run.t;
    // The column's height above the feet, as a share of the target's height, is mapped onto the
    // body frame. A column risen to half the target's height cuts the frame at its middle; once it
    // is as tall as the target, the cut stays at the frame's top.
    const float cut = Y + (1.0f - clamp01((tp.py - yt) / tp.ht)) * Hb;
    const FxRgb* deep = fxRamp(FxRamp::Sea, 2);
    const FxRgb* light = fxRamp(FxRamp::Sea, 1);
    for (int b = 0; b < 24; ++b) {
        const float y0 = Y + Hb * static_cast<float>(b) / 24.0f, y1 = Y + Hb * static_cast<float>(b + 1) / 24.0f;
        if (y1 < cut) continue;
        // Softens the cut over 12 scaled units: a slice whose bottom edge is 6 units below the cut
        // gets half strength.
        const float f = clamp01((y1 - cut) / (12.0f * kt * z));
        // Divides the zoom and the target's scale out again, so the sway has the same number of
        // waves over a figure whatever its size on screen.
        const float ym = (y0 + y1) / (2.0f * z * kt);
        const float shift = (2.2f * std::sin(9.0f * t + 0.16f * ym) + 1.3f * std::sin(0.05f * ym - 5.0f * t)) * kt * z;
        const float v0 = body->v0 + (body->v1 - body->v0) * static_cast<float>(b) / 24.0f;
        const float v1 = body->v0 + (body->v1 - body->v0) * static_cast<float>(b + 1) / 24.0f;
        const float a1 = 0.375f * A * f, a2 = 0.075f * A * f;
        // The same slice is drawn twice: first blended, with the colour already multiplied by its
        // alpha, then added on top in a lighter tone to make it glow. Both passes need the same
        // shift and texture rows, or the glow would come off the figure.
        game.renderer->drawQuad(*body, X + shift, y0, Wd, y1 - y0, body->u0, v0, body->u1, v1,
                                fxRgba(deep->r * a1, deep->g * a1, deep->b * a1, 255.0f * a1));
        game.renderer->drawQuad(*body, X + shift, y0, Wd, y1 - y0, body->u0, v0, body->u1, v1,
                                fxRgba(light->r * a2, light->g * a2, light->b * a2, 255.0f), false, true);
    }
}

}  // namespace

void drawVenomCross(FxRun& run) {
    const FxCanvas& c = run.canvas();
    const float u = run.t - 1.05f * run.D;
    if (u < 0.0f) return;
    // Read once before the loop and set after it, so that each target handled on the first frame
    // gets its motes. Setting the flag inside the loop would leave the spray to the first target
    // alone.
    const bool burst = !run.fx.impactDone;
    for (std::size_t i = 0; i < run.fx.targets.size(); ++i) {
        FxTargetPoint tp;
        if (!run.target(i, tp)) continue;
        const float kt = tp.scale();
        const float x0 = tp.qx, y0 = tp.py - 38.0f * kt;
        if (u < 0.32f) {
            const float k = u / 0.32f, fade = 1.0f - k;
            // 0.7071 is the cosine of 45 degrees, so each half arm really measures 26k + 12 units:
            // 12 when the cross appears and 38 when it has faded out. The sign j picks one
            // diagonal or the other.
            const float g = 0.7071f * (26.0f * k + 12.0f) * kt;
            for (const float j : {-1.0f, 1.0f}) {
                drawFxBeam(c, x0 - g, y0 - j * g, x0 + g, y0 + j * g, 5.0f * kt, fxRamp(FxRamp::Venom, 1), 0.45f * fade);
                drawFxBeam(c, x0 - 0.8f * g, y0 - 0.8f * j * g, x0 + 0.8f * g, y0 + 0.8f * j * g, 2.2f * kt,
                           fxRamp(FxRamp::Venom, 0), fade);
            }
            const float r = 0.7f * (26.0f * k + 12.0f) * kt;
            drawFxGlow(c, x0, y0, r, r, fxRamp(FxRamp::Venom, 2), 0.6f * fade, true);
            drawFxGlow(c, x0, y0, 60.0f * kt, 60.0f * kt, fxRamp(FxRamp::Venom, 2), 0.3f * fade, true);
            const float R = (36.0f * k + 14.0f) * kt;
            // The ring lies on the ground at the target's feet, flattened to 0.3 of its width,
            // while the cross itself hangs 38 units higher.
            drawFxArc(c, tp.px, tp.py, R, 0.3f * R, 0.0f, 2.0f * kPi, 2.5f * kt, fxRamp(FxRamp::Venom, 1), fade);
        }
        if (burst) {
            static constexpr int kVariants[3] = {0, 1, 3};
            for (int n = 0; n < 10; ++n) {
                const float a = 6.28f * fxRandom(), speed = (120.0f * fxRandom() + 90.0f) * kt;
                fxAddParticle(run.game(), x0, y0, speed * std::cos(a), 0.6f * speed * std::sin(a), 0.28f, 0.28f,
                              (1.6f * fxRandom() + 1.6f) * kt, 16, kVariants[n % 3], 421);
            }
        }
    }
    run.fx.impactDone = true;
}

// Draws back to front for each target: ground glow and rings, the column around the redrawn
// figure, then the loose details. The order of the calls decides what covers what, because nothing
// here sorts by depth.
void drawWindColumn(FxRun& run) {
    const FxCanvas& c = run.canvas();
    Game& game = run.game();
    const float t = run.t, u = t - 1.05f * run.D;
    if (u < 0.0f) return;
    const float z = run.scene.z;
    for (std::size_t i = 0; i < run.fx.targets.size(); ++i) {
        FxTargetPoint tp;
        if (!run.target(i, tp)) continue;
        const float kt = tp.scale(), px = tp.px, py = tp.py;
        // The ground light appears within 0.08, holds until 0.75 and is gone at 1.05, sooner than
        // the column, which is lifting off by then.
        const float p = clamp01(u / 0.08f) * (1.0f - clamp01((u - 0.75f) / 0.3f));
        if (p > 0.0f) {
            const float gy = py + 2.0f * kt;
            drawFxGlow(c, px, gy, 35.0f * kt, 9.8f * kt, fxRamp(FxRamp::Sea, 2), 0.5f * p, false);
            drawFxGlow(c, px, gy, 28.0f * kt, 7.7f * kt, fxRamp(FxRamp::Sea, 3), 0.3f * p, false);
            for (int j = 0; j < 3; ++j) {
                // Three rings a third of a cycle apart grow from 7 to 36.75 scaled units. Their
                // strength falls to zero as the phase reaches 1, which hides the jump back to the
                // small size.
                const float ph = std::fmod(static_cast<float>(j) / 3.0f + 1.4f * t, 1.0f);
                const float rr = (0.85f * ph + 0.2f) * 35.0f * kt;
                drawFxArc(c, px, gy, rr, 0.28f * rr, 0.0f, 2.0f * kPi, 1.6f * kt, fxRamp(FxRamp::Sea, 0),
                          0.55f * p * (1.0f - ph));
            }
        }
        // The column's own fade ends at 1.05 + 0.3 = 1.35, so this cuts off nothing visible.
        if (u > 1.4f) continue;
        const float H = 1.05f * tp.ht, B = py + 2.0f * kt;
        // Screen y grows downwards. The top climbs the full height H by 0.36, then creeps up
        // another 12 percent by 1.16.
        const float yt = B - (smoothstep01(u / 0.36f) + 0.12f * clamp01((u - 0.36f) / 0.8f)) * H;
        const float L = smoothstep01((u - 0.6f) / 0.55f);
        const float yg = B - 1.05f * H * L;
        const float A = clamp01(u / 0.08f) * (1.0f - clamp01((u - 1.05f) / 0.3f));
        // The foot follows the top up to 1.05 H while the top stops at 1.12 H, so with H = 100 a
        // strip of 7 units is left at the end. Anything thinner than 2 units is skipped, which
        // also covers the first moments of the rise.
        if (yg - yt < 2.0f || A <= 0.0f) continue;

        FxWhirl whirl;
        whirl.alpha = A;
        whirl.cx = px;
        whirl.groundY = yg;
        whirl.topY = yt;
        whirl.unit = kt;
        whirl.time = t;
        whirl.depth = 25.0f * kt;
        whirl.rimStep = H;
        whirl.strength = L;
        // The turning head of the column. The head's glow and the trailing motes below use the
        // same 10 * u, so a change of speed has to be made in all three places.
        whirl.revealStart = 10.0f * u;
        whirl.revealBase = yt;
        whirl.revealGrowth1 = H;
        whirl.revealGrowth2 = 0.38f - 0.18f * L;
        whirl.revealLowest = yg;
        whirl.profileHeight = py;
        whirl.profileUnit = kt;
        whirl.profileScale = 25.0f * kt;
        whirl.profileTime = t;
        // Both helpers read the whirl just filled in, which keeps the streaks, motes and leaves on
        // the same surface that drawFxWhirl draws.
        auto R = [&](float y) { return whirlRadius(whirl, y); };
        auto e = [&](float phi) { return whirlRevealHeight(whirl, phi); };

        drawFxWhirl(c, whirl, false);
        // Has to stay between the two whirl passes, so that the second pass covers the figure and
        // the first lies behind it.
        targetInside(run, tp, kt, yt, A);
        drawFxWhirl(c, whirl, true);

        const struct {
            float side, alpha, width;
        } lines[3] = {{-0.62f, 0.35f, 6.0f}, {-0.52f, 0.6f, 1.8f}, {0.45f, 0.2f, 3.5f}};
        for (const auto& line : lines)
            for (float y = e(kPi / 2.0f); y < yg; y += 4.0f) {
                const float q = (y - yt) / std::max(yg - yt, 1.0f);
                // Fades the streak at both ends, with q running from 0 at the top to 1 at the
                // foot: q = 0.1 gives 0.4 and q = 0.925 gives 0.5.
                const float b = q < 0.25f ? 4.0f * q : (q > 0.85f ? (1.0f - q) / 0.15f : 1.0f);
                drawFxBeam(c, px + line.side * R(y), y, px + line.side * R(y + 4.0f), y + 4.0f, line.width * kt,
                           fxRamp(FxRamp::Sea, 0), line.alpha * A * b);
            }
        for (int n = 0; n < 9; ++n) {
            const float r = (2.5f * fxHash(static_cast<float>(3 * n)) + 1.5f) * kt;
            const float bx = px + 40.0f * kt * (fxHash(static_cast<float>(7 * n)) - 0.5f);
            // Size and place come from hashes of the index, so a bubble keeps them from frame to
            // frame; the clock alone moves it from the foot to the top and round again.
            const float by = yg + std::fmod(fxHash(static_cast<float>(n + 3)) + 0.9f * t, 1.0f) * (yt - yg);
            drawFxArc(c, bx, by, r, r, 0.0f, 2.0f * kPi, 1.0f, fxRamp(FxRamp::Sea, 0), 0.6f * A);
        }
        {
            const float phi = 10.0f * u, y = e(phi + 0.001f), r = R(y);
            const float x = px + r * std::cos(phi), yy = y + 0.3f * r * std::sin(phi);
            drawFxGlow(c, x, yy, 12.0f * kt, 12.0f * kt, fxRamp(FxRamp::Sea, 1), 0.7f * A, true);
            drawFxSparkle(c, x, yy, 5.0f * kt, fxRamp(FxRamp::Sea, 0), 0.8f * A);
        }
        if (u < 1.15f)
            for (int j = 0; j < 4; ++j) {
                if (game.battle->fxElements.battleParticles.size() >= 420 || !(fxRandom() < 0.7f)) continue;
                const float rnd = fxRandom();
                // Motes are born on the column's surface up to 1.2 radians behind the head. Their
                // velocity follows the direction of the turn, with an extra upward push.
                const float phi = 10.0f * u - 1.2f * rnd, y = e(phi), r = R(y);
                const float life = 0.55f;
                fxAddParticle(game, px + r * std::cos(phi), y + 0.3f * r * std::sin(phi), -90.0f * kt * std::sin(phi),
                              (25.0f * std::cos(phi) - 60.0f - 60.0f * fxRandom()) * kt, life, life,
                              (1.8f * fxRandom() + 1.4f) * kt, 17, j % 3 == 0 ? 0 : 1);
            }
        for (int n = 0; n < 14; ++n) {
            const float fn = static_cast<float>(n);
            // 0.4488 is a fourteenth of a full turn, which spaces the 14 leaves and droplets
            // evenly around the column.
            const float phi = 0.4488f * fn + 8.5f * u;
            const float k = std::fmod(0.37f * fn + 0.9f * u, 1.0f);
            const float y = yg + (yt - yg) * k, r = 1.18f * R(y);
            const float x = px + r * std::cos(phi), yy = y + 0.3f * r * std::sin(phi);
            // Reaches zero at both ends of the climb, so the wrap from top to foot is not seen.
            const float edge = k < 0.1f ? k / 0.1f : (k > 0.85f ? 1.0f - (k - 0.85f) / 0.15f : 1.0f);
            // A positive sine puts the item lower on the screen, on the near side; those on the
            // far side are dimmed to 0.35.
            const float la = A * (std::sin(phi) > 0.0f ? 1.0f : 0.35f) * edge;
            if (n % 3 == 0) {
                const float l = 11.0f * kt, psi = phi + 1.57f;
                const float tx = std::cos(psi), ty = std::sin(psi), nx = -ty, ny = tx;
                // A diamond 11 scaled units long and 6.6 wide, pointing along the turn. Its
                // corners are multiplied by the zoom here, unlike the coordinates given to the
                // beam that draws its vein.
                const float xs[4] = {x * z, (x + 0.5f * l * tx + 0.3f * l * nx) * z, (x + l * tx) * z,
                                     (x + 0.5f * l * tx - 0.3f * l * nx) * z};
                const float ys[4] = {yy * z, (yy + 0.5f * l * ty + 0.3f * l * ny) * z, (yy + l * ty) * z,
                                     (yy + 0.5f * l * ty - 0.3f * l * ny) * z};
                const FxRgb* leaf = fxRamp(FxRamp::Sea, 2);
                drawFxQuad(c, xs, ys, leaf->r, leaf->g, leaf->b, 0.85f * la);
                drawFxBeam(c, x, yy, x + l * tx, yy + l * ty, 1.0f, fxRamp(FxRamp::Sea, 0), 0.7f * la);
            } else {
                const float m = (1.6f * fxHash(fn) + 1.5f) * kt;
                drawFxGlow(c, x, yy, 1.6f * m, 1.9f * m, fxRamp(FxRamp::Sea, 2), 0.8f * la, true);
                drawFxGlow(c, x - 0.35f * m, yy - 0.4f * m, 0.5f * m, 0.4f * m, fxRamp(FxRamp::Sea, 0), la, true);
            }
        }
        for (int j = 0; j < 14; ++j) {
            const float fj = static_cast<float>(j);
            const float g = u - (0.8f * fxHash(fj + 3.0f) + 0.15f);
            if (g < 0.0f || g > 0.45f) continue;
            const float x = px + 25.0f * kt * (0.6f * g + 1.0f) * std::cos(2.0f * kPi * fxHash(3.0f * fj));
            // Thrown up from the moving rim and slowed by the squared term: a drop launched at 160
            // is 72 - 24.3 = 47.7 scaled units above the rim when it expires at g = 0.45.
            const float y = yt - (80.0f * fxHash(5.0f * fj) + 160.0f) * g * kt + 120.0f * g * g * kt;
            const float m = (1.8f * fxHash(fj) + 1.4f) * kt, v = 1.0f - g / 0.45f;
            drawFxGlow(c, x, y, 1.5f * m, 2.0f * m, fxRamp(FxRamp::Sea, 2), 0.8f * v, true);
            drawFxGlow(c, x - 0.35f * m, y - 0.4f * m, 0.5f * m, 0.4f * m, fxRamp(FxRamp::Sea, 0), v, true);
        }
        drawFxGlow(c, px, (yg + yt) * 0.5f, 70.0f * kt, 70.0f * kt, fxRamp(FxRamp::Sea, 2), 0.22f * A, true);
    }
}

}  // namespace qz
