// Line-like battle shapes: triple bolts, jagged paths and their stroke,
// crescent slashes, swing trails, ray fans and vortices.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/render/Renderer.h"
#include "battle/BattleState.h"
#include "battle/fx/FxShapes.h"
#include "game/Game.h"
#include "util/Random.h"
#include "battle/fx/FxMath.h"

namespace qz {

namespace {

using fxmath::kPi;
// Twenty-one samples bound 20 segments. In drawFxBolt the divisor 20.0f, the trail loop over
// segments 13 to 19 and the random index capped at 20 are written for this count and have to
// change with it.
constexpr int kBoltSamples = 21;
// Shapes add particles only while the list holds fewer than this many.
constexpr std::size_t kShapeParticleRoom = 420;

float draw01() { return static_cast<float>(fxRand()) / static_cast<float>(kFxRandMax); }

// Packs red into the lowest byte and alpha into the highest. The colour {229, 171, 81} at alpha 1
// becomes 0xFF51ABE5. Alpha above 1 is cut first, so brightness sums may overshoot.
std::uint32_t fullRgb(const FxRgb& c, float alpha) {
    const auto a = static_cast<std::uint32_t>(clampByte(std::min(alpha, 1.0f) * 255.0f));
    return static_cast<std::uint32_t>(c.r) | (static_cast<std::uint32_t>(c.g) << 8) |
           (static_cast<std::uint32_t>(c.b) << 16) | (a << 24);
}

// One pass over a bolt. The width is a factor on the bolt's own width, not a size in units.
struct BoltLayer {
    float width;
    FxRgb colour;
    bool additive;
};

}  // namespace

// Draws three bolts side by side between two points. Up to age 0.14 they grow from the start
// towards the end; after that they stay whole and fade until age 0.64. Geometry is rebuilt on
// every call from the arguments alone, while the sparks it throws go into the battle's particle
// list and outlive the call.
void drawFxBolt(const FxCanvas& canvas, float k, const FxRgb* tipColour, float x1, float y1, float x2, float y2,
                float age, float width, float spread, float bow, float seed) {
    // Written as a negated range so that a NaN age is rejected too.
    if (!(age >= 0.0f && age <= 0.64f)) return;
    Game& game = canvas.game;
    const float s = canvas.scale;
    const float o = smoothstep01(age / 0.14f);
    float f1 = 1.0f, f2 = 1.0f;
    if (age >= 0.14f) {
        const float v = age - 0.14f;
        // f1 fades the whole bolt and reaches 0 at age 0.64, where the function stops drawing. f2
        // fades the hot core sooner, by age 0.32. At that age v is 0.18, f1 is 0.64 and f2 is 0,
        // so the layer alphas are 0.32, 0.544, 0.384 and 0.
        f1 = 1.0f - 2.0f * v;
        f2 = std::max(1.0f - v / 0.18f, 0.0f);
    }
    const float dx = x2 - x1, dy = y2 - y1;
    // The floor keeps the division below defined when both ends coincide; the normal is then zero
    // and the three bolts fall together.
    const float len = std::max(std::hypot(dx, dy), 0.001f);
    const float nx = -dy / len, ny = dx / len;
    const float mx = (x1 + x2) * 0.5f, my = (y1 + y2) * 0.5f;
    const float bowOffset = len * bow;
    // Widest first, so the narrow bright layers land on top. The first is blended normally and
    // gives the additive ones a body to glow on.
    const BoltLayer layers[4] = {{2.6f, *fxRamp(FxRamp::Bolt, 3), false},
                                 {1.6f, *fxRamp(FxRamp::Bolt, 2), true},
                                 {0.9f, *fxRamp(FxRamp::Bolt, 1), true},
                                 {0.35f, *fxRamp(FxRamp::Bolt, 0), true}};
    const float layerAlpha[4] = {0.5f * f1, 0.85f * f1, (0.4f * f2 + 0.6f) * f1, f2 * f1};
    std::vector<BattleParticle>& particles = game.battle->fxElements.battleParticles;
    for (int i = 0; i < 3; ++i) {
        // D is minus spread, 0 and plus spread. It moves both ends and the control point, so an
        // outer bolt is the middle one shifted sideways. A quadratic curve reaches half of its
        // control point's offset: with a length of 200 and a bow of 0.2 the control point lies 40
        // off the line and the curve's middle 20.
        const float D = static_cast<float>(i - 1) * spread;
        const FxPoint ctrl{mx + (bowOffset + D) * nx, my + (bowOffset + D) * ny};
        // The outer bolts start and end 7% inside the line, so they span 86% of it.
        const float pull = i == 1 ? 0.0f : 0.07f;
        const FxPoint p0{x1 + pull * dx + D * nx, y1 + pull * dy + D * ny};
        const FxPoint p2{x2 - pull * dx + D * nx, y2 - pull * dy + D * ny};
        const float boltWidth = i == 1 ? width : 0.8f * width;
        // The step of 31 exceeds the 21 sample indexes, so the three bolts feed separate ranges to
        // the hash. Age is not part of the input, which keeps the kinks in place from frame to
        // frame.
        const float boltSeed = static_cast<float>(i * 31) + seed * 7.0f;
        // Samples along the grown part of the curve, jittered sideways.
        FxPoint pts[kBoltSamples];
        FxPoint normals[kBoltSamples];
        float shape[kBoltSamples];
        for (int j = 0; j < kBoltSamples; ++j) {
            // The samples share out only the grown part, so sample 20 is the tip at any age.
            const float t = static_cast<float>(j) / 20.0f * o;
            const FxPoint p = bezier2(p0, ctrl, p2, t);
            const FxPoint q = bezier2(p0, ctrl, p2, std::min(t + 0.01f, 1.0f));
            const float ddx = q.x - p.x, ddy = q.y - p.y;
            const float dl = std::hypot(ddx, ddy);
            // The direction comes from a point 0.01 further along the curve. At t = 1 both points
            // coincide and the normal is zero, so the tip of a full-grown bolt sits exactly on its
            // end, without jitter.
            const FxPoint n = dl > 1e-6f ? FxPoint{-ddy / dl, ddx / dl} : FxPoint{0.0f, 0.0f};
            const float push = (fxHash(static_cast<float>(j) + boltSeed) - 0.5f) * 1.6f;
            pts[j] = FxPoint{p.x + n.x * push, p.y + n.y * push};
            normals[j] = n;
            // Thickness follows a sine hump that is zero at both ends. Both maxima matter: the
            // inner one avoids 0/0 at age 0, and the outer one removes the tiny negative sine near
            // pi, which pow would turn into NaN.
            const float sn = std::max(std::sin(std::min(t / std::max(o, 0.001f) * 1.04f, 1.0f) * kPi), 0.0f);
            shape[j] = std::pow(sn, 0.7f);
        }
        if (Renderer* renderer = game.renderer) {
            for (int l = 0; l < 4; ++l) {
                if (!(layerAlpha[l] > 0.0f)) continue;
                const std::uint32_t colour = fullRgb(layers[l].colour, layerAlpha[l]);
                const float w = boltWidth * layers[l].width * 0.5f;
                for (int j = 0; j + 1 < kBoltSamples; ++j) {
                    const float h0 = w * shape[j], h1 = w * shape[j + 1];
                    const FxPoint a = pts[j], b = pts[j + 1], na = normals[j], nb = normals[j + 1];
                    // The corners go out along one edge and back along the other. Neighbouring
                    // segments share their cross edge, which leaves no gaps at the kinks. The
                    // points are scaled here, whereas the glow and beam helpers below are given
                    // unscaled ones.
                    renderer->drawQuadAt(renderer->whiteTexture, (a.x + na.x * h0) * s, (b.x + nb.x * h1) * s,
                                         (b.x - nb.x * h1) * s, (a.x - na.x * h0) * s, (a.y + na.y * h0) * s,
                                         (b.y + nb.y * h1) * s, (b.y - nb.y * h1) * s, (a.y - na.y * h0) * s, 0.0f,
                                         0.0f, 1.0f, 1.0f, colour, layers[l].additive);
                }
            }
        }
        const FxPoint tip = pts[kBoltSamples - 1];
        if (age < 0.17f) {
            static constexpr FxRgb kFlash{229, 171, 81}, kTrail{89, 66, 31};
            drawFxGlow(canvas, tip.x, tip.y, 16.0f * k, 16.0f * k, &kFlash, 1.0f, true);
            drawFxGlow(canvas, tip.x, tip.y, 6.0f * k, 6.0f * k, tipColour, 1.0f, true);
            for (int j = 13; j < 20; ++j)
                drawFxBeam(canvas, pts[j].x, pts[j].y, pts[j + 1].x, pts[j + 1].y, 3.2f * boltWidth, &kTrail, 1.0f);
            // The chance applies per bolt and per call, so the number of sparks depends on the
            // frame rate. The random draw comes first and is used up even when the list is full.
            if (draw01() < 0.8f && particles.size() < kShapeParticleRoom) {
                const float vx = (draw01() - 0.5f) * 160.0f * k, vy = (-40.0f - draw01() * 120.0f) * k;
                const float life = draw01() * 0.25f + 0.3f, maxLife = draw01() * 0.25f + 0.3f;
                const std::uint8_t variant = draw01() < 0.5f ? 1 : 0;
                particles.push_back(BattleParticle{tip.x, tip.y, vx, vy, life, maxLife, 1.3f * k, 1, variant});
            }
        }
        if (age > 0.14f && age < 0.39f && draw01() < 0.35f && particles.size() < kShapeParticleRoom) {
            const FxPoint at = pts[std::min(static_cast<int>(draw01() * 20.0f), 20)];
            const float vx = (draw01() - 0.5f) * 20.0f * k, vy = (-20.0f - draw01() * 20.0f) * k;
            particles.push_back(BattleParticle{at.x, at.y, vx, vy, 0.5f, 0.5f, 1.8f * k, 6, 1});
        }
    }
}

// Roughens a straight line by midpoint displacement and replaces whatever the path held. Every
// pass splits each segment in two, so four passes give 17 points, and the limit of 16 passes caps
// the path at 65537. The end points stay exact. The return value is the amplitude left over for
// further detail: 10 after four passes gives about 0.915.
float buildJaggedPath(float x1, float y1, float x2, float y2, float seed, float amplitude, int passes,
                      std::vector<FxPoint>& path) {
    path.clear();
    path.push_back(FxPoint{x1, y1});
    path.push_back(FxPoint{x2, y2});
    const int count = std::clamp(passes, 0, 16);
    for (int i = 0; i < count; ++i) {
        const std::size_t n = path.size();
        path.resize(2 * n - 1);
        // Spread in place from the back: every read index stays ahead of the writes.
        for (std::size_t e = n - 1; e-- > 0;) {
            // Both points are copied because the writes may hit their slots: at e = 0, slot 1 is
            // read as q and then overwritten by the midpoint.
            const FxPoint p = path[e], q = path[e + 1];
            const float dx = q.x - p.x, dy = q.y - p.y;
            const float len = std::max(std::hypot(dx, dy), 0.001f);
            const float h = fxHash(static_cast<float>(i) * 97.0f + seed + static_cast<float>(e) * 13.0f);
            const float off = (h - 0.5f) * amplitude;
            path[2 * e + 2] = q;
            path[2 * e + 1] = FxPoint{(p.x + q.x) * 0.5f - dy / len * off, (p.y + q.y) * 0.5f + dx / len * off};
            path[2 * e] = p;
        }
        amplitude *= 0.55f;
    }
    return amplitude;
}

// Strokes the entire path once per layer, wide and faint to narrow and full, so the core is not
// covered at the joints. A width of 2 gives beams of 10, 4 and 1.6.
void drawFxPathStroke(const FxCanvas& canvas, const std::vector<FxPoint>& path, float alpha, float width) {
    if (!(alpha > 0.0f) || path.size() < 2) return;
    const float layerAlpha[3] = {0.28f, 0.75f, 1.0f}, layerWidth[3] = {5.0f, 2.0f, 0.8f};
    for (int l = 0; l < 3; ++l)
        for (std::size_t j = 1; j < path.size(); ++j)
            drawFxBeam(canvas, path[j - 1].x, path[j - 1].y, path[j].x, path[j].y, layerWidth[l] * width,
                       fxRamp(FxRamp::Amethyst, 2 - l), layerAlpha[l] * alpha);
}

void drawFxCrescent(const FxCanvas& canvas, float cx, float cy, float radius, float midAngle, float span, float width,
                    float alpha, float progress, float ySquash) {
    // A zero span would divide by zero in the thickness formula. A negative span is allowed and
    // sweeps the other way.
    if (!(alpha > 0.0f) || !(progress > 0.0f) || !(std::fabs(span) > 1e-6f)) return;
    const float a0 = midAngle - span * 0.5f;
    const float sweep = std::min(progress, 1.0f) * span;
    const float layerWidth[4] = {1.6f, 1.0f, 0.55f, 0.22f}, layerAlpha[4] = {0.35f, 0.6f, 0.9f, 1.0f};
    for (int l = 0; l < 4; ++l) {
        for (int seg = 0; seg < 20; ++seg) {
            const float from = a0 + sweep * static_cast<float>(seg) / 20.0f;
            const float to = a0 + sweep * static_cast<float>(seg + 1) / 20.0f;
            const float mid = (from + to) * 0.5f;
            // Thickness is measured against the full span, not the swept part, so progress
            // uncovers a fixed shape instead of stretching it.
            const float w = std::pow(std::max(std::sin((mid - a0) * kPi / span), 0.0f), 0.8f) * width * layerWidth[l];
            if (!(w >= 0.3f)) continue;
            // Moving the centre line in by half the thickness keeps the outer edges of the layers
            // on one radius; the varying thickness shows on the inner side.
            const float r = radius - w * 0.5f;
            drawFxBeam(canvas, cx + std::cos(from) * r, cy + std::sin(from) * r * ySquash, cx + std::cos(to) * r,
                       cy + std::sin(to) * r * ySquash, w, fxRamp(FxRamp::Crimson, 3 - l), alpha * layerAlpha[l]);
        }
    }
}

void drawFxSwing(const FxCanvas& canvas, float k, const FxRgb* colour, float cx, float cy, float radius, float angle,
                 float progress, float alpha, float size) {
    const float start = angle + 2.3f;
    const float head = start - 2.3f * progress;
    // The head runs from angle + 2.3 down to angle. The trail reaches back to the start until
    // progress hits 1, when its tail jumps 35% of the way to the head.
    const float tail = progress < 1.0f ? start : start + 0.35f * (head - start);
    const float r = std::max(radius, 1.0f);
    const float lo = std::min(head, tail), hi = std::max(head, tail);
    const float span = std::max(std::fabs(head - tail), 0.001f);
    const float layerSize[3] = {16.0f * k, 9.0f * k, 3.5f * k}, layerAlpha[3] = {0.5f, 0.7f, 1.0f};
    for (int l = 0; l < 3; ++l) {
        // Turns a spacing along the arc into an angle. With k and size 1 and a radius of 60, the
        // widest layer steps 5.6 units, about 0.093 radians, or some 25 glows over a full swing.
        // The guard below bounds the loop for extreme sizes.
        const float step = std::max(0.35f * layerSize[l] * size, 1.5f) / r;
        const FxRgb* rgb = fxRamp(FxRamp::Ember, 2 - l);
        int guard = 0;
        for (float a = lo; a <= hi && guard < 4096; a += step, ++guard) {
            const float c = std::pow(clamp01(std::fabs(a - tail) / span), 1.3f);
            const float gr = (0.65f * c + 0.35f) * layerSize[l] * size;
            drawFxGlow(canvas, cx + std::cos(a) * radius, cy + std::sin(a) * radius, gr, gr, rgb,
                       (0.75f * c + 0.25f) * layerAlpha[l] * alpha, true);
        }
    }
    const float offsets[3] = {8.0f * k, 15.0f * k, -7.0f * k}, arcAlpha[3] = {0.9f, 0.6f, 0.7f},
                fractions[3] = {0.0f, 0.18f, 0.32f};
    for (int l = 0; l < 3; ++l) {
        const float e = start + (1.0f - fractions[l] * 0.5f) * (head - start);
        const float b = start + 0.35f * (e - start);
        // Arcs shorter than 0.05 radians are left out, which hides the thin lines at the very
        // start of a swing.
        if (!(std::fabs(e - b) > 0.05f)) continue;
        const float rr = radius + 2.0f * offsets[l];
        drawFxArc(canvas, cx, cy, rr, rr, b, e, 2.2f * k * arcAlpha[l], colour, arcAlpha[l] * alpha * 0.85f);
    }
}

void drawFxRayFan(const FxCanvas& canvas, float k, float facing, float x, float y, float age, float duration,
                  float size, float seed) {
    if (!(duration > 0.0f) || !(age >= 0.0f && age <= duration)) return;
    const float p = age / duration;
    drawFxGlow(canvas, x, y, (1.0f - 0.3f * p) * size, (1.0f - 0.3f * p) * size, fxRamp(FxRamp::Ember, 1),
               0.85f * (1.0f - p), true);
    drawFxGlow(canvas, x, y, 0.32f * size, 0.32f * size, fxRamp(FxRamp::Ember, 0), 1.0f - p, true);
    for (int i = 0; i < 5; ++i) {
        const float fi = static_cast<float>(i);
        // The rays are 0.35 radians apart around the middle one. With a hash between 0 and 1 the
        // jitter stays within 0.15 either way, so neighbours keep their order.
        float a = (fxHash(fi + seed) - 0.5f) * 0.3f + (fi - 2.0f) * 0.35f;
        if (facing < 0.0f) a += kPi;
        const float len = (fxHash(fi + seed + 3.0f) * 0.7f + 0.9f) * size;
        drawFxFireZigzag(canvas, x, y, x + std::cos(a) * len, y + std::sin(a) * len * 0.7f, 1.0f - p, 1.1f * k,
                         fi * 7.0f + seed, 9.0f * k, 4);
    }
}

void drawFxVortex(const FxCanvas& canvas, const FxRgb* colour, float cx, float cy, float radius, float phase,
                  float alpha, int arms, float ySquash) {
    if (arms <= 0 || !(alpha > 0.0f)) return;
    // Arm i fades by 0.12 per index: from the ninth on nothing is left.
    for (int i = 0; i < std::min(arms, 8); ++i) {
        const float u = (0.9f - 0.12f * static_cast<float>(i)) * alpha;
        if (!(u > 0.0f)) continue;
        // Spacing uses the requested number of arms, not the number drawn: ten arms sit 36 degrees
        // apart and the last two places stay empty.
        const float base = static_cast<float>(i) * 6.2831853f / static_cast<float>(arms) + phase * 7.0f;
        float px = 0.0f, py = 0.0f;
        for (int j = 0; j < 15; ++j) {
            const float t = static_cast<float>(j) / 14.0f;
            const float a = base + t * 2.6f, r = (0.35f + 0.65f * t) * radius;
            const float qx = cx + std::cos(a) * r, qy = cy + std::sin(a) * r * ySquash;
            if (j > 0) drawFxBeam(canvas, px, py, qx, qy, 1.2f, colour, u);
            px = qx, py = qy;
        }
    }
}

}  // namespace qz
