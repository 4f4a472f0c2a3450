// The dash wave: the caster dashes from its first target to stand beside
// every further one, leaving burning afterimages of its body at each stop,
// and every target is struck by a fire impact when the dash ends.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/render/Renderer.h"
#include "app/render/Sprite.h"
#include "battle/fx/EffectFamilies.h"
#include "battle/fx/FxPrimitives.h"
#include "battle/fx/FxShapes.h"
#include "battle/playback/SkillFxState.h"
#include "game/Game.h"
#include "battle/fx/FxMath.h"

namespace qz {

namespace {

using fxmath::kPi;

// Rebuilds the dash from the effect's time on every frame: the target points become a list of
// stops, each drawn with afterimage, embers and swing, and the impacts follow once t reaches D1.
// Stop 0 is the caster's own centre with hit false; the further stops are measured from the first
// target, so without its centre nothing is drawn. Two flags in SkillFx carry over between frames
// and keep the opening and impact bursts from repeating.
struct DashStop {
    float x, y;        // where the caster stands
    float aimX, aimY;  // the target's anchor x and centre y
    bool hit;
};

// The burning afterimage of the caster's body at a stop, or two glows while
// its frame is not loaded yet.
void afterimage(const FxRun& run, const DashStop& stop, float alpha) {
    Game& game = run.game();
    float X = 0, Y = 0, Wd = 0, Hd = 0;
    const Sprite* body = game.placeBodyFrame(run.fx.caster, stop.x, stop.y, X, Y, Wd, Hd);
    if (body && game.renderer) {
        Renderer& r = *game.renderer;
        r.drawSilhouette(*body, X, Y, Wd, Hd, body->u0, body->v0, body->u1, body->v1,
                         fxRgba(112, 52, 20, 225.0f * alpha));
        // This copy fades through its colour while the alpha byte stays at 255: at alpha 0.5, a is
        // 0.45 and the channels are about 115, 86 and 41.
        const float a = std::min(0.9f * alpha, 1.0f);
        r.drawQuad(*body, X, Y, Wd, Hd, body->u0, body->v0, body->u1, body->v1, fxRgba(255 * a, 190 * a, 90 * a, 255),
                   false, true);
        return;
    }
    const float h = run.h;
    drawFxGlow(run.canvas(), stop.x, stop.y + 0.05f * h, 0.24f * h, 0.5f * h, fxRamp(FxRamp::Ember, 2),
               std::min(0.7f * alpha, 1.0f), true);
    drawFxGlow(run.canvas(), stop.x, stop.y - 0.3f * h, 0.15f * h, 0.15f * h, fxRamp(FxRamp::Flame, 0),
               std::min(0.8f * alpha, 1.0f), true);
}

}  // namespace

void drawDashWave(FxRun& run) {
    const FxCanvas& c = run.canvas();
    Game& game = run.game();
    const float t = run.t, D = run.D, h = run.h, W = run.W;
    const float D1 = 0.92f * D;
    FxTargetPoint first;
    if (!run.target(0, first)) return;
    // The caster's horizontal offset from the first target, reused at every further stop to keep
    // it on the same side. It is widened to at least 0.45h: with h = 100, a caster at 310 and a
    // target at 300, d becomes 45, not 10.
    float d = run.fx0 - first.px;
    if (std::fabs(d) < 0.45f * h) {
        float sign = run.fx0 > first.px ? 1.0f : -1.0f;
        // On equal x there is no side to keep, so the caster's id picks one.
        if (run.fx0 == first.px) sign = run.fx.caster < 10 ? -1.0f : 1.0f;
        d = sign * 0.45f * h;
    }
    float alpha = 1.0f;
    // Fades in over a quarter of D, holds at 1, then fades out over 0.38 s: with D = 1 from 1.04
    // to 1.42.
    if (t < 0.25f * D)
        alpha = clamp01(t / (0.25f * D));
    else if (t > D1 + 0.12f)
        alpha = 1.0f - clamp01((t - D1 - 0.12f) / 0.38f);

    std::vector<DashStop> stops;
    stops.reserve(run.fx.targets.size() + 1);
    stops.push_back({run.cx, run.cy, first.px, first.qy, false});
    for (std::size_t i = 1; i < run.fx.targets.size(); ++i) {
        FxTargetPoint tp;
        if (!run.target(i, tp)) continue;
        // run.fy cancels out, leaving tp.py + run.cy - first.py, so the caster's centre keeps its
        // height relative to the foot point. With cy = 330, first.py = 390 and tp.py = 400 the
        // stop lies at y = 340.
        stops.push_back({tp.px + d, tp.py + (run.fy - first.py) - (run.fy - run.cy), tp.px, tp.qy, true});
    }

    // Runs in the first frame that gets this far; without the flag each frame would add another 26
    // particles and a glow per hit stop.
    if (!run.fx.launched) {
        run.fx.launched = true;
        for (const DashStop& stop : stops) {
            if (!stop.hit) continue;
            for (int n = 0; n < 26; ++n) {
                const float th = 6.28f * fxRandom();
                fxAddParticle(game, stop.x, stop.y, 58.0f * W * std::cos(th), (38.0f * std::sin(th) - 14.0f) * W, 0.5f,
                              0.5f, 8.0f * W, 0, 0, 421);
            }
            fxAddGlow(game, stop.x, stop.y, 86.0f * W, 0.4f, 0);
        }
    }

    static const FxRgb kGold{255, 216, 32};
    for (std::size_t n = 0; n < stops.size(); ++n) {
        const DashStop& stop = stops[n];
        const float angle = n + 1 < stops.size() ? std::atan2(stops[n + 1].y - stop.y, stops[n + 1].x - stop.x)
                                                 : std::atan2(stop.aimY - stop.y, stop.aimX - stop.x);
        if (stop.hit && alpha > 0.0f) drawFxGlow(c, stop.x, stop.y, 0.6f * h, 0.6f * h, &kGold, std::min(0.16f * alpha, 1.0f), true);
        afterimage(run, stop, alpha);
        for (int e = 0; e < 2; ++e) {
            const float x = stop.x + 0.4f * h * (fxRandom() - 0.5f), y = stop.y + 0.9f * h * (fxRandom() - 0.45f);
            const float vx = 18.0f * W * (fxRandom() - 0.5f), vy = -(70.0f + 50.0f * fxRandom()) * W;
            const float life = 0.3f * fxRandom() + 0.4f;
            fxAddParticle(game, x, y, vx, vy, life, life, (10.0f * fxRandom() + 8.0f) * W * alpha, 0, 0, 421);
        }
        // With D = 1 the swing starts at 0.35, is half done at 0.635 and complete at 0.92, then
        // fades for 0.26 s. The upper bound keeps a from turning negative.
        if (t > 0.35f * D && t < D1 + 0.26f && (!stop.hit || alpha > 0.0f)) {
            const float progress = clamp01((t - 0.35f * D) / (D1 - 0.35f * D));
            const float a = (stop.hit ? alpha : 1.0f) * (t < D1 ? 0.95f : 1.0f - (t - D1) / 0.26f);
            drawFxSwing(c, W, fxRamp(FxRamp::Ember, 1), stop.x, stop.y, 0.55f * h, angle, progress, a, 0.75f);
        }
    }

    if (t < D1) return;
    const float v = t - D1, a = v / 0.45f, fade = 1.0f - a;
    // Steps 30 times a second. It enters only the zigzag seed, so the cracks change shape per step
    // while their angles and lengths hash just target and ray.
    const int k30 = static_cast<int>(std::floor(30.0f * v));
    for (std::size_t i = 0; i < run.fx.targets.size(); ++i) {
        FxTargetPoint tp;
        if (!run.target(i, tp)) continue;
        const float ax = tp.px, ay = tp.py;
        // Comes before the a >= 1 test, so a late first frame still gives each target its burst.
        if (!run.fx.impactDone) game.burstImpact(ax, ay, false, W);
        if (a >= 1.0f) continue;
        drawFxGlow(c, ax, ay, (34.0f - 14.0f * a) * W, (34.0f - 14.0f * a) * W, fxRamp(FxRamp::Ember, 1),
                   std::min(0.8f * fade, 1.0f), true);
        drawFxGlow(c, ax, ay, 14.0f * W, 14.0f * W, fxRamp(FxRamp::Ember, 0), std::min(fade, 1.0f), true);
        const float R = (29.0f * a + 7.0f) * W;
        drawFxArc(c, ax, ay, R, 0.34f * R, 0.0f, 2.0f * kPi, 2.4f * fade + 0.5f, fxRamp(FxRamp::Ember, 1), fade);
        if (a < 0.6f) {
            const float cf = 1.0f - a / 0.6f;
            const int g = 31 * static_cast<int>(i);
            for (int j = 0; j < 6; ++j) {
                // Before the jitter the six rays fan from about 189 to 351 degrees, the upper
                // half, since y grows downwards.
                const float angle =
                    (fxHash(static_cast<float>(g + j)) - 0.5f) * 0.3f + 0.565487f * static_cast<float>(j) + 3.29867f;
                const float len = (10.0f * fxHash(static_cast<float>(g + j + 3)) + 14.0f) * W;
                const float ex = ax + len * std::cos(angle), ey = ay + len * std::sin(angle);
                const float seed = static_cast<float>(7 * j + g + k30);
                drawFxZigzag(c, ax, ay, ex, ey, fxRamp(FxRamp::Ember, 2), 0.6f * cf, 1.44f * W, seed, 6.0f * W, 4);
                drawFxZigzag(c, ax, ay, ex, ey, fxRamp(FxRamp::Ember, 1), cf, 0.78f * W, seed, 6.0f * W, 4);
                drawFxZigzag(c, ax, ay, ex, ey, fxRamp(FxRamp::Ember, 0), cf, 0.36f * W, seed, 6.0f * W, 4);
            }
        }
        drawFxSparkle(c, ax, ay, (1.0f - 0.5f * a) * 16.0f * W, fxRamp(FxRamp::Ember, 0), fade);
        drawFxVortex(c, fxRamp(FxRamp::Ember, 1), ax, ay - 1.0f, (29.0f * a + 11.0f) * W, static_cast<float>(i) + v, 0.8f * fade, 3, 0.35f);
    }
    // Set after the loop; set inside it, the targets after the first would get no burst.
    run.fx.impactDone = true;
}

}  // namespace qz
