// Filled and outlined battle figures: ice bursts and shards, hearts, vines,
// rune circles, orbs, whirl columns, peak bands and wedges, and the
// heartbeat timing curves.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/render/Renderer.h"
#include "battle/fx/FxShapes.h"
#include "game/Game.h"
#include "battle/fx/FxMath.h"

namespace qz {

namespace {

using fxmath::kPi;
using fxmath::kTwoPi;

// A solid quad of the white texture in full colour with its own alpha
// byte; corners in battle units.
void solidQuad(const FxCanvas& canvas, const FxPoint (&p)[4], const FxRgb& rgb, int alphaByte, bool additive) {
    Renderer* renderer = canvas.game.renderer;
    // Without a renderer, or with an alpha of zero or less, nothing is drawn, so callers may pass
    // faded figures unchecked.
    if (!renderer || alphaByte <= 0) return;
    const float s = canvas.scale;
    // Packs red into the lowest byte and alpha into the highest: the colour 217, 244, 255 with
    // alpha 128 becomes 0x80FFF4D9. Alpha is capped at 255 so that it cannot spill out of its
    // byte.
    const std::uint32_t colour = static_cast<std::uint32_t>(rgb.r) | (static_cast<std::uint32_t>(rgb.g) << 8) |
                                 (static_cast<std::uint32_t>(rgb.b) << 16) |
                                 (static_cast<std::uint32_t>(std::min(alphaByte, 255)) << 24);
    renderer->drawQuadAt(renderer->whiteTexture, p[0].x * s, p[1].x * s, p[2].x * s, p[3].x * s, p[0].y * s, p[1].y * s,
                         p[2].y * s, p[3].y * s, 0.0f, 0.0f, 1.0f, 1.0f, colour, additive);
}

// Battle units of the local point (a, b) of a frame.
FxPoint local(const FxFrame& f, float a, float b) {
    // Rotates and shifts but leaves out the canvas scale, because the beam and glow calls that
    // take the result expect battle units. Corners for drawFxQuad go through the frame's toScreen
    // instead.
    return FxPoint{a * f.cosA - b * f.sinA + f.ox, a * f.sinA + b * f.cosA + f.oy};
}

void beam(const FxCanvas& c, FxPoint a, FxPoint b, float width, const FxRgb* rgb, float alpha) {
    drawFxBeam(c, a.x, a.y, b.x, b.y, width, rgb, alpha);
}

// Solid quad through the four-corner primitive from frame-local corners.
void frameQuad(const FxCanvas& canvas, const FxFrame& f, const FxPoint (&p)[4], const FxRgb& rgb, float alpha) {
    float xs[4], ys[4];
    for (int i = 0; i < 4; ++i) {
        const FxPoint q = f.toScreen(p[i].x, p[i].y);
        xs[i] = q.x, ys[i] = q.y;
    }
    drawFxQuad(canvas, xs, ys, rgb.r, rgb.g, rgb.b, alpha);
}

FxPoint add(FxPoint p, float ax, float ay) { return FxPoint{p.x + ax, p.y + ay}; }

}  // namespace

void drawFxIceBurst(const FxCanvas& canvas, const FxRgb* colour, float x, float y, float age, bool big, float seed,
                    float size) {
    const float duration = big ? 0.6f : 0.45f;
    // Written as a negated range so that an age that is not a number is refused along with ages
    // before the start or past the duration.
    if (!(age >= 0.0f && age <= duration)) return;
    const float p = age / duration, q = 1.0f - p, m = (big ? 1.0f : 0.65f) * size;
    // The first 15 percent is a flash of constant radius 120. The radius then drops to 87.5 and
    // shrinks to 45 at the end, while alpha falls from 0.9 to about 0.47 and on to 0.
    const float outer = (p < 0.15f ? 120.0f : 95.0f - 50.0f * p) * m;
    drawFxGlow(canvas, x, y, outer, outer, fxRamp(FxRamp::Ice, 1), p < 0.15f ? 0.9f : 0.55f * q, true);
    const float inner = 46.0f * m * (1.0f - 0.4f * p);
    drawFxGlow(canvas, x, y, inner, inner, fxRamp(FxRamp::Ice, 0), q, true);
    // Two flattened rings run outward in step, 14 units apart before the size factor: the outer
    // goes from 26 to 131, the inner from 12 to 117.
    const float r1 = (105.0f * p + 26.0f) * m, r2 = (105.0f * p + 12.0f) * m;
    drawFxArc(canvas, x, y, r1, 0.34f * r1, 0.0f, kTwoPi, (1.0f + 6.0f * q) * size, fxRamp(FxRamp::Ice, 1), 0.9f * q);
    drawFxArc(canvas, x, y, r2, 0.34f * r2, 0.0f, kTwoPi, (1.0f + 3.5f * q) * size, colour, 0.9f * q);
    // The shards shoot up during the first quarter, stand until 60 percent and then sink to 0. At
    // p = 0.8 half the height is left. A height of 0 at either end makes drawFxIceShards return at
    // once.
    const float height = 52.0f * m * std::min(4.0f * p, 1.0f) * (1.0f - clamp01((p - 0.6f) / 0.4f));
    drawFxIceShards(canvas, x, y, height, q, seed, big ? 5 : 4);
    drawFxSparkle(canvas, x, y - 10.0f * size, (46.0f - 18.0f * p) * m, colour, q);
}

// Draws nothing for a zero or negative alpha, height or count. All measures derive from the
// height, so a growing height scales the whole cluster about its foot.
void drawFxIceShards(const FxCanvas& canvas, float x, float y, float height, float alpha, float seed, int count) {
    if (!(alpha > 0.0f) || !(height > 0.0f) || count <= 0) return;
    static constexpr FxRgb kBody{217, 244, 255}, kWhite{255, 255, 255};
    const float w = 0.13f * height;
    for (int i = 0; i < count; ++i) {
        const float fi = static_cast<float>(i);
        // Offset from the middle of the row: five shards give -2 to 2, four give -1.5 to 1.5. It
        // spreads the feet, leans the tips outward and shortens the outer shards.
        const float v = fi - static_cast<float>(count - 1) * 0.5f;
        // The jitter depends on the index and seed, not on the frame, so the caller must keep the
        // seed unchanged while one burst plays or the shards will jump about.
        const float bx = x + (fxHash(fi + seed) - 0.5f) * 0.15f * height + v * 0.28f * height;
        const float len = (fxHash(3.0f * fi + seed) * 0.6f + 0.55f) * height * (1.0f - 0.18f * std::fabs(v));
        const FxPoint tip{bx + std::sin(0.22f * v) * len, y - std::cos(0.22f * v) * len};
        // The tip is given twice, which folds the four-corner quad into a triangle.
        solidQuad(canvas, {{bx - w, y}, tip, tip, {bx + w, y}}, kBody, clampByte(217.0f * alpha), false);
        // A narrower white face, off centre and added to the body, lights one side of the shard.
        solidQuad(canvas, {{bx - 0.2f * w, y}, tip, tip, {bx + 0.45f * w, y}}, kWhite, clampByte(150.0f * alpha), true);
        beam(canvas, {bx - w, y}, tip, 1.2f, fxRamp(FxRamp::Ice, 2), alpha);
        beam(canvas, tip, {bx + w, y}, 1.2f, fxRamp(FxRamp::Ice, 2), alpha);
    }
}

void drawFxHeart(const FxCanvas& canvas, float x, float y, float size, float alpha, bool withGlow,
                 const FxRgb* colour) {
    if (!(alpha > 0.0f) || !(size > 0.0f) || !colour) return;
    if (withGlow) drawFxGlow(canvas, x, y, 2.2f * size, 2.2f * size, fxRamp(FxRamp::Rose, 1), 0.45f * alpha, true);
    // The curve below reaches 16 units to either side, so dividing by 15 makes the heart's half
    // width slightly more than its size.
    const float u = size / 15.0f;
    // The fan centre has the same upward shift of 2 units as the curve points; the two must change
    // together or the heart's filling goes off centre.
    const FxPoint centre{x, y - 2.0f * u};
    auto curve = [&](float th, float f) {
        const float sn = std::sin(th);
        const float hx = 16.0f * sn * sn * sn;
        // At angle 0 this gives 13 - 5 - 2 - 1 = 5, the notch between the lobes, and at pi it
        // gives -17, the lower tip. The result is subtracted from y because y grows downward.
        const float hy = 13.0f * std::cos(th) - 5.0f * std::cos(2.0f * th) - 2.0f * std::cos(3.0f * th) - std::cos(4.0f * th);
        return FxPoint{x + hx * u * f, y - hy * u * f - 2.0f * u};
    };
    // The darker copy, 12 percent larger, is drawn first, so what stays visible of it around the
    // second layer forms the outline.
    const float factors[2] = {1.12f, 1.0f};
    const FxRgb* colours[2] = {fxRamp(FxRamp::Rose, 3), colour};
    const int alphas[2] = {clampByte(0.9f * alpha * 255.0f), clampByte(alpha * 255.0f)};
    for (int layer = 0; layer < 2; ++layer) {
        for (int j = 0; j < 24; ++j) {
            const FxPoint a = curve(static_cast<float>(j) * kTwoPi / 24.0f, factors[layer]);
            const FxPoint b = curve(static_cast<float>(j + 1) * kTwoPi / 24.0f, factors[layer]);
            // A fan of 24 triangles per layer, with the last corner repeated to fill the quad. It
            // works because the centre sees the whole outline.
            solidQuad(canvas, {centre, a, b, b}, *colours[layer], alphas[layer], false);
        }
    }
    drawFxGlow(canvas, x - 0.38f * size, y - 0.42f * size, 0.22f * size, 0.14f * size, fxRamp(FxRamp::Rose, 0),
               0.7f * alpha, true);
}

void drawFxVine(const FxCanvas& canvas, float k, const std::vector<FxPoint>& path, float width, float alpha,
                bool golden) {
    const std::size_t n = path.size();
    // Needs three points: the head takes its direction from the last two, and G is then at least
    // 2, so thick does not divide by zero.
    if (n < 3 || !(alpha > 0.0f)) return;
    const float G = static_cast<float>(n - 1);
    auto thick = [G](std::size_t j) {
        // Thickness starts near a third, peaks a little before the middle and tapers to 0.2 at the
        // tip. The cap at 1 stops the sine from going negative over the last tenth, where the
        // argument would exceed pi.
        const float tau = std::sin(std::min(static_cast<float>(j) / G * 1.05f + 0.05f, 1.0f) * kPi);
        return 0.8f * tau + 0.2f;
    };
    for (std::size_t j = 1; j < n; ++j) {
        const float r = 2.0f * width * thick(j);
        drawFxGlow(canvas, path[j].x, path[j].y, r, r, fxRamp(FxRamp::Jade, 2), std::min(0.22f * alpha, 1.0f), true);
    }
    // Three passes over the whole path, from a wide strand to a thin core. Finishing one pass
    // before the next keeps the wide strokes of a later segment from covering the core of an
    // earlier one.
    const float widthFactor[3] = {1.5f, 0.85f, 0.3f}, alphaFactor[3] = {0.8f, 1.0f, 1.0f};
    const int entries[3] = {2, 1, 0};
    for (int l = 0; l < 3; ++l) {
        const FxRgb* rgb = fxRamp(FxRamp::Jade, entries[l]);
        for (std::size_t j = 1; j < n; ++j) {
            // Skips segments of nearly no length, for which a beam has no usable direction.
            if (!(std::hypot(path[j].x - path[j - 1].x, path[j].y - path[j - 1].y) > 0.01f)) continue;
            const float t = width * widthFactor[l] * thick(j);
            beam(canvas, path[j - 1], path[j], t, rgb, std::min(alpha * alphaFactor[l], 1.0f));
            // A small glow at each joint hides the gap between two beams that meet at an angle.
            drawFxGlow(canvas, path[j].x, path[j].y, 0.5f * t, 0.5f * t, rgb, 0.8f * alpha * alphaFactor[l], true);
        }
    }
    const FxRgb& leaf = *fxRamp(FxRamp::Gold, golden ? 1 : 2);
    // Leaves sit on every fourth point from the fifth index on and stay clear of the head: a path
    // of 12 points has them at 5 and 9.
    for (std::size_t j = 5; j + 3 <= n; ++j) {
        if (j % 4 != 1) continue;
        const float dx = path[j].x - path[j - 1].x, dy = path[j].y - path[j - 1].y;
        const float len = std::hypot(dx, dy);
        if (!(len > 0.0f)) continue;
        // t is the unit direction of the segment and m is t turned by a quarter, so the leaf can
        // be placed by a step along and a step aside. Its size follows the local thickness and
        // shrinks towards the tip.
        const float tx = dx / len, ty = dy / len, mx = -ty, my = tx, l = width * thick(j);
        const FxPoint P = path[j];
        const FxPoint c2 = add(P, 0.7f * l * mx - 1.6f * l * tx, 0.7f * l * my - 1.6f * l * ty);
        solidQuad(canvas,
                  {add(P, 0.8f * l * mx, 0.8f * l * my), add(P, 2.0f * l * mx - 1.2f * l * tx, 2.0f * l * my - 1.2f * l * ty),
                   c2, c2},
                  leaf, clampByte(230.0f * alpha), false);
    }
    const FxPoint E = path[n - 1], B = path[n - 2];
    const float th = std::atan2(E.y - B.y, E.x - B.x);
    const float a = 1.25f * width;
    const float dx = std::cos(th), dy = std::sin(th), mx = -dy, my = dx;
    static constexpr FxRgb kHead{127, 239, 196};
    // A kite pointing along the last segment: 1.4 a ahead, 0.5 a behind and 0.8 a to each side.
    solidQuad(canvas,
              {add(E, 1.4f * a * dx, 1.4f * a * dy), add(E, -0.8f * a * mx, -0.8f * a * my),
               add(E, -0.5f * a * dx, -0.5f * a * dy), add(E, 0.8f * a * mx, 0.8f * a * my)},
              kHead, clampByte(255.0f * alpha), false);
    // The along value is counted in units of a, while side is a plain length. That is why the
    // calls below pass multiples of D, which already contains a and the sign of the side.
    auto at = [&](float along, float side) { return add(E, along * a * dx + side * mx, along * a * dy + side * my); };
    // Draws each side as a mirror image: two gold strokes bent backwards and two fainter jade ones
    // reaching forward.
    for (const float sigma : {-1.0f, 1.0f}) {
        const float D = sigma * a;
        const FxPoint T = at(-1.2f, 1.5f * D);
        beam(canvas, at(-0.2f, 0.6f * D), T, 1.6f * k, fxRamp(FxRamp::Gold, 1), alpha);
        beam(canvas, T, at(-2.0f, 1.1f * D), 1.6f * k, fxRamp(FxRamp::Gold, 1), alpha);
        const FxPoint U = at(1.5f, 1.1f * D);
        beam(canvas, at(1.2f, 0.2f * D), U, 1.2f * k, fxRamp(FxRamp::Jade, 0), 0.8f * alpha);
        beam(canvas, U, at(0.8f, 1.8f * D), 1.2f * k, fxRamp(FxRamp::Jade, 0), 0.8f * alpha);
    }
    // Sits ahead of the head's centre and off to one side. For a vine heading right it is 0.4 a to
    // the right and 0.25 a up.
    const FxPoint g = add(E, 0.4f * a * dx + 0.25f * a * std::sin(th), 0.4f * a * dy - 0.25f * a * std::cos(th));
    drawFxGlow(canvas, g.x, g.y, 0.5f * a, 0.5f * a, fxRamp(FxRamp::Gold, 0), alpha, true);
}

void drawFxMagicCircle(const FxCanvas& canvas, float k, float x, float y, float radius, float alpha, float phase) {
    if (!(alpha > 0.0f)) return;
    drawFxGlow(canvas, x, y, 1.25f * radius, 0.4f * radius, fxRamp(FxRamp::Violet, 2), 0.3f * alpha, true);
    // Flattens the vertical part to 0.32, so that circles look as if they lie on the ground.
    auto onGround = [x, y](float r, float phi) { return FxPoint{x + r * std::cos(phi), y + 0.32f * r * std::sin(phi)}; };
    const float ringRadius[2] = {radius, 0.78f * radius}, ringWidth[2] = {2.2f * k, 1.2f * k};
    for (int ring = 0; ring < 2; ++ring)
        for (int i = 0; i < 48; ++i)
            beam(canvas, onGround(ringRadius[ring], static_cast<float>(i) * kTwoPi / 48.0f),
                 onGround(ringRadius[ring], static_cast<float>(i + 1) * kTwoPi / 48.0f), ringWidth[ring],
                 fxRamp(FxRamp::Violet, 1), 0.9f * alpha);
    const float e = 0.06f * radius;
    const FxRgb* gold = fxRamp(FxRamp::Gold, 1);
    for (int i = 0; i < 12; ++i) {
        // Twelve marks stand 30 degrees apart (0.5236 radians) and turn with the phase. psi is a
        // quarter turn further, which aligns each mark with the ring at its place.
        const float phi = phase + static_cast<float>(i) * 0.5236f, psi = phi + 1.57f;
        const float cp = std::cos(psi), sp = std::sin(psi);
        const float mx = 0.89f * radius * std::cos(phi), my = 0.89f * radius * std::sin(phi);
        // Rotation comes first and flattening last, so the marks are foreshortened like the rings;
        // flattening before the rotation would make them look upright and skewed.
        auto mark = [&](float a, float b) { return FxPoint{x + mx + a * cp - b * sp, y + 0.32f * (my + a * sp + b * cp)}; };
        auto stroke = [&](float a0, float b0, float a1, float b1) {
            beam(canvas, mark(a0, b0), mark(a1, b1), 1.3f * k, gold, 0.85f * alpha);
        };
        if (i % 3 == 0) {
            stroke(0.0f, -e, 0.0f, e);
            stroke(-e, 0.0f, 0.6f * e, -e);
        } else if (i % 3 == 1) {
            stroke(-e, e, 0.0f, -e);
            stroke(0.0f, -e, e, e);
        } else {
            // Six strokes of 0.9 radians cover 5.4 of the 6.28 in a full turn, so this mark is a
            // circle with a gap.
            for (int j = 0; j < 6; ++j) {
                const float t0 = 0.9f * static_cast<float>(j), t1 = 0.9f * static_cast<float>(j + 1);
                stroke(0.6f * e * std::cos(t0), 0.6f * e * std::sin(t0), 0.6f * e * std::cos(t1), 0.6f * e * std::sin(t1));
            }
        }
    }
    // Each corner lies 4.1888 radians, or 240 degrees, past the one before, so three strokes close
    // a triangle after two turns. The minus sign makes it spin against the marks.
    for (int j = 0; j < 3; ++j)
        beam(canvas, onGround(0.74f * radius, 4.1888f * static_cast<float>(j) - 1.4f * phase),
             onGround(0.74f * radius, 4.1888f * static_cast<float>(j + 1) - 1.4f * phase), k, fxRamp(FxRamp::Violet, 0),
             0.6f * alpha);
}

void drawFxOrb(const FxCanvas& canvas, int paletteBase, float time, float x, float y, float size, float alpha) {
    if (!(alpha > 0.0f) || !(size > 0.0f)) return;
    drawFxGlow(canvas, x, y, size, 0.3f * size, paletteColor(paletteBase + 2), 0.7f * alpha, true);
    drawFxGlow(canvas, x, y, 0.5f * size, 0.15f * size, paletteColor(paletteBase), alpha, true);
    for (int i = 0; i < 4; ++i) {
        // Four glows a quarter turn apart circle at 3 radians per unit of time. Their path has the
        // same 0.3 flattening as the body, as 0.45 times 0.3 is 0.135.
        const float a = static_cast<float>(i) * 1.57f + 3.0f * time;
        // The circling glows take palette entries 0 to 3 whatever paletteBase is; the base selects
        // the body colours alone.
        drawFxGlow(canvas, x + 0.45f * size * std::cos(a), y + 0.135f * size * std::sin(a) - 0.11f * size, 0.35f * size,
                   0.11f * size, paletteColor(i), std::min(0.6f * alpha, 1.0f), true);
    }
}

// Draws one half of the column per call, so a caller can put a figure between the back half and
// the front half. Both calls need the same FxWhirl values, or the halves will not meet at the
// sides.
void drawFxWhirl(const FxCanvas& canvas, const FxWhirl& w, bool front) {
    if (!(w.alpha > 0.0f) || !(w.unit > 0.0f) || !(w.profileUnit > 0.0f)) return;
    const bool back = !front;
    // Angles 0 to pi have a positive sine and lie lower on the screen, which reads as the near
    // side; the back half covers pi to two pi.
    const float a0 = back ? kPi : 0.0f;
    const float A = w.alpha, Yg = w.groundY, u = w.unit, s = canvas.scale;
    // Gives the y at which the surface begins for an angle. The fraction of a turn since
    // revealStart is wrapped into 0..1, so the edge is a helix with one jump where the turn
    // closes. The cap keeps it at least 2 units above revealLowest.
    auto reveal = [&w](float phi) {
        float fr = (phi - w.revealStart) / 6.2832f;
        fr -= std::floor(fr);
        return std::min((1.0f - fr) * w.revealGrowth1 * w.revealGrowth2 + w.revealBase, w.revealLowest - 2.0f);
    };
    // The radius at a height, shared by surface, streaks, rim and base so that they stay attached
    // to each other. Without ripples it is 0.96 of the scale at profileHeight, narrows briefly,
    // and widens to 1.12 at 125 profile units above. Two sine waves running in opposite directions
    // make the wall wobble.
    auto radiusAt = [&w](float y) {
        const float d = clamp01((w.profileHeight - y) / (125.0f * w.profileUnit));
        const float yu = y / w.profileUnit;
        return w.profileScale * (0.06f * std::sin(yu * 0.09f + 7.0f * w.profileTime) +
                                 0.06f * std::max(1.0f - 6.0f * d, 0.0f) + 0.9f + 0.22f * d +
                                 0.035f * std::sin(yu * 0.21f - 11.0f * w.profileTime));
    };
    // 1. Surface slices, each eight quads from its reveal heights to the ground.
    const float e0 = back ? 0.24f : 0.14f;
    for (int slice = 0; slice < 18; ++slice) {
        const float p0 = a0 + static_cast<float>(slice) * kPi / 18.0f, p1 = a0 + static_cast<float>(slice + 1) * kPi / 18.0f;
        // Near 1 at the left and right edges and near 0 in the middle, where the wall faces the
        // viewer.
        const float d = std::fabs(std::cos((p0 + p1) * 0.5f));
        // The edges are denser than the middle, as with a hollow tube: the front goes from 0.14 to
        // 0.62, and the back from about 0.13 to 0.34 after its 0.55 factor.
        const float o = (d * d * (0.62f - e0) + e0) * A * (back ? 0.55f : 1.0f);
        const FxRgb& rgb = *fxRamp(FxRamp::Sea, d > 0.85f ? 3 : 2);
        const float top0 = reveal(p0), top1 = reveal(p1);
        // Returns screen coordinates, since the corners go straight to drawFxQuad; the streak and
        // rim points below stay in battle units for beam.
        auto corner = [&](float phi, float y) {
            const float r = radiusAt(y);
            return FxPoint{(w.cx + r * std::cos(phi)) * s, (y + 0.3f * r * std::sin(phi)) * s};
        };
        for (int q = 0; q < 8; ++q) {
            const float fa = static_cast<float>(q) / 8.0f, fb = static_cast<float>(q + 1) / 8.0f;
            // Both edges are split in the same eight parts between their own top and the ground.
            // Neighbouring slices share an edge, so they meet without gaps, and the short bands
            // let the sides follow the rippling radius.
            const float ya0 = top0 + (Yg - top0) * fa, yb0 = top0 + (Yg - top0) * fb;
            const float ya1 = top1 + (Yg - top1) * fa, yb1 = top1 + (Yg - top1) * fb;
            const FxPoint c0 = corner(p0, ya0), c1 = corner(p1, ya1), c2 = corner(p1, yb1), c3 = corner(p0, yb0);
            const float xs[4] = {c0.x, c1.x, c2.x, c3.x}, ys[4] = {c0.y, c1.y, c2.y, c3.y};
            drawFxQuad(canvas, xs, ys, rgb.r, rgb.g, rgb.b, o);
        }
    }
    // 2. Streaks climbing the column in dashes.
    if (!(Yg + 3.0f < w.topY - 3.0f)) {
        for (int i = 0; i < 13; ++i) {
            const float fi = static_cast<float>(i);
            // Period, thickness, slope and phase come from hashes of the index, so each streak
            // keeps its character from frame to frame and in both halves.
            const float period = (fxHash(fi) * 48.0f + 34.0f) * u;
            const float thick = (fxHash(7.0f * fi) * 2.4f + 1.0f) * u;
            const float rate = 0.04f + 0.03f * fxHash(13.0f * fi);
            const float phase = 0.4f * fxHash(11.0f * fi) + 0.4833f * fi;
            const float speed = (fxHash(5.0f * fi) * 60.0f + 120.0f) * u * w.time;
            const FxRgb* rgb = fxRamp(FxRamp::Sea, i % 4 == 0 ? 0 : 1);
            const float alpha = std::min((back ? 0.18f : 0.3f) * A, 1.0f);
            bool prevOk = false;
            FxPoint prev;
            int steps = 0;
            // Walks from the ground to the top in steps of 4 units. The step limit bounds the work
            // for an extremely tall column.
            for (float y = Yg + 3.0f; y >= w.topY - 3.0f && steps < 4096; y -= 4.0f, ++steps) {
                const float ang = 0.15f * std::sin(y / u * 0.05f + fi) + (Yg - y) / u * rate + phase + 7.0f * w.time;
                const float sn = std::sin(ang);
                const FxPoint pt{w.cx + 0.96f * radiusAt(y) * std::cos(ang), y + 0.27f * w.depth * sn};
                // The strict signs give each point to one half at most, so a streak is not drawn
                // twice when both halves are drawn.
                const bool onHalf = front ? sn > 0.0f : sn < 0.0f;
                // The first 55 percent of each period is drawn: with a period of 40, offsets below
                // 22 show and the rest is gap. Time shifts the pattern along the streak.
                const bool dashOn = period > 0.0f && std::fmod(speed + 4.0f * static_cast<float>(steps), period) < 0.55f * period;
                const bool ok = onHalf && dashOn && y >= reveal(ang);
                // Joins two visible neighbours only, so no beam bridges a gap, the hidden half or
                // the part not yet revealed.
                if (ok && prevOk) beam(canvas, prev, pt, thick, rgb, alpha);
                prevOk = ok;
                prev = pt;
            }
        }
    }
    // 3. The rim along the reveal helix, broken where the helix wraps.
    FxPoint prev;
    float prevTop = 0.0f;
    for (int j = 0; j <= 36; ++j) {
        const float phi = a0 + static_cast<float>(j) * kPi / 36.0f;
        const float top = reveal(phi), r = radiusAt(top);
        const FxPoint pt{w.cx + r * std::cos(phi), top + 0.3f * r * std::sin(phi) + 1.8f * u * std::sin(7.0f * phi + 14.0f * w.time)};
        // A change of more than a fifth of rimStep between neighbours is taken as the helix's
        // jump, and no beam is drawn across it. The first point has no predecessor and just sets
        // prev and prevTop.
        if (j > 0 && !(std::fabs(top - prevTop) > 0.2f * w.rimStep))
            beam(canvas, prev, pt, (back ? 1.4f : 2.0f) * u, fxRamp(FxRamp::Sea, 0), (back ? 0.45f : 0.85f) * A);
        prev = pt;
        prevTop = top;
    }
    // 4. The base where the column meets the ground.
    if (w.strength > 0.02f) {
        // Takes the radius at the ground from the same profile as the slices, so the arc lies on
        // their lower edge, and covers the half being drawn.
        const float r = radiusAt(Yg);
        drawFxArc(canvas, w.cx, Yg, r, 0.3f * r, a0, a0 + kPi, 1.2f * u, fxRamp(FxRamp::Sea, 1), (back ? 0.3f : 0.5f) * A);
    }
}

// Fills the strip between a and c in three tiers: foot to half height, half height to ya and yc,
// and a triangle up to the apex. The colours go from bottom to top, and heights above the foot are
// negative.
void drawFxBandSegment(const FxCanvas& canvas, const FxFrame& frame, float a, float ya, float c, float yc,
                       FxPoint apex, const FxRgb colours[3], float alpha) {
    frameQuad(canvas, frame, {{a, 0.0f}, {a, ya * 0.5f}, {c, yc * 0.5f}, {c, 0.0f}}, colours[0], alpha);
    frameQuad(canvas, frame, {{a, ya * 0.5f}, {a, ya}, {c, yc}, {c, yc * 0.5f}}, colours[1], alpha);
    frameQuad(canvas, frame, {{a, ya}, apex, apex, {c, yc}}, colours[2], alpha);
}

void drawFxPeakBand(const FxCanvas& canvas, float k, float x, float y, float height, float halfWidth, float angle,
                    float alpha, float glowFactor) {
    if (!(height > 1.0f) || !(alpha > 0.0f)) return;
    const FxFrame f{x, y, std::cos(angle), std::sin(angle), canvas.scale};
    const float H = height, W = halfWidth;
    // Slightly right of the middle, which keeps the peak from looking symmetrical.
    const FxPoint apex{0.05f * W, -H};
    static constexpr FxRgb kSets[3][3] = {{{26, 8, 56}, {58, 26, 120}, {90, 42, 160}},
                                          {{58, 20, 120}, {110, 60, 190}, {176, 124, 255}},
                                          {{122, 68, 208}, {180, 140, 240}, {240, 220, 255}}};
    // The three faces share their borders at -0.2 W and 0.34 W with equal heights there, and all
    // end in the same apex. Changing one border value means changing it in both calls, or a gap
    // opens. The colour sets brighten from left to right, like light from one side.
    drawFxBandSegment(canvas, f, -W, -0.7f * H, -0.2f * W, -0.76f * H, apex, kSets[0], alpha * 0.82f);
    drawFxBandSegment(canvas, f, -0.2f * W, -0.76f * H, 0.34f * W, -0.78f * H, apex, kSets[1], alpha * 0.72f);
    drawFxBandSegment(canvas, f, 0.34f * W, -0.78f * H, W, -0.7f * H, apex, kSets[2], alpha * 0.7f);
    const FxPoint mid = local(f, 0.0f, -0.5f * H);
    drawFxGlow(canvas, mid.x, mid.y, 0.35f * W, 0.38f * H, fxRamp(FxRamp::Violet, 1), 0.55f * alpha * glowFactor, true);
    const FxPoint top = local(f, apex.x, apex.y);
    const FxRgb* edge = fxRamp(FxRamp::Violet, 0);
    // Traces the border of the brightest face up to the apex and then the left slope down.
    beam(canvas, local(f, 0.34f * W, -0.04f * H), local(f, 0.34f * W, -0.78f * H), 1.1f * k, edge, 0.9f * alpha);
    beam(canvas, local(f, 0.34f * W, -0.78f * H), top, 1.1f * k, edge, 0.9f * alpha);
    beam(canvas, top, local(f, -W, -0.7f * H), 1.1f * k, edge, 0.9f * alpha);
    const float e = 0.32f * W, rx = -0.064f * W, ry = -0.42f * H;
    const FxRgb* gold = fxRamp(FxRamp::Gold, 1);
    const float runeAlpha = 0.7f * alpha * glowFactor;
    // A stem with two arms to the right, sized by the width and placed by the height. It uses the
    // frame, so it tilts with the peak.
    beam(canvas, local(f, rx, ry - e), local(f, rx, ry + e), k, gold, runeAlpha);
    beam(canvas, local(f, rx, ry - 0.2f * e), local(f, 0.5f * e, ry - 0.7f * e), k, gold, runeAlpha);
    beam(canvas, local(f, rx, ry + 0.1f * e), local(f, 0.5f * e, ry + 0.6f * e), k, gold, runeAlpha);
    drawFxGlow(canvas, top.x, top.y, 1.4f * W, 1.4f * W, fxRamp(FxRamp::Violet, 1), 0.45f * alpha * glowFactor, true);
    drawFxSparkle(canvas, top.x, top.y, 0.9f * W * glowFactor, edge, 0.9f * alpha);
}

// Either colour may be null, which leaves out that part: colourA fills the body from the foot line
// to the upper edge, colourB the triangle above it to the apex.
void drawFxWedge(const FxCanvas& canvas, const FxFrame& frame, FxPoint apex, float x0, float y0, float x1, float y1,
                 const FxRgb* colourA, const FxRgb* colourB) {
    if (colourA) frameQuad(canvas, frame, {{x0, 0.0f}, {x0, y0}, {x1, y1}, {x1, 0.0f}}, *colourA, 1.0f);
    if (colourB) frameQuad(canvas, frame, {{x0, y0}, apex, apex, {x1, y1}}, *colourB, 1.0f);
}

float heartbeatPulse(float t, float period) {
    // Stays 0 for a period that is not positive or a time that is not finite, so fmod is not given
    // such values.
    float c = 0.0f;
    if (period > 0.0f && std::isfinite(t)) {
        c = std::fmod(t, period);
        // fmod keeps the sign of t, so a negative time is moved into the period: -0.2 with a
        // period of 1 becomes 0.8.
        if (c < 0.0f) c += period;
    }
    // Two bell curves around the resting value 1. With a period of 1 the strong beat peaks at 0.04
    // with about 1.3 and the weak one at 0.3 with 1.18. The weak beat moves with the period, but
    // the widths do not, so a short period brings the beats closer together.
    const float strong = (c - 0.04f) / 0.035f, weak = (c - 0.3f * period) / 0.045f;
    return 1.0f + 0.3f * std::exp(-strong * strong) + 0.18f * std::exp(-weak * weak);
}

float ecgOffset(float x) {
    // The trace repeats three times per unit of x, and a is the position within one repeat: x =
    // 0.18 gives 0.54, which lies in the deep spike of -34.
    float a = 3.0f * x;
    a -= std::floor(a);
    // An infinite x turns into a value that is not a number after the floor, so it is caught here
    // and gives the flat line.
    if (!std::isfinite(a) || a < 0.36f) return 0.0f;
    if (a < 0.42f) return -6.0f;
    if (a < 0.48f) return 0.0f;
    if (a < 0.52f) return 14.0f;
    if (a < 0.56f) return -34.0f;
    if (a < 0.6f) return 18.0f;
    if (a < 0.64f) return 0.0f;
    // The one rounded wave, half a sine that starts and ends at 0 and reaches -7 at a = 0.7; the
    // other sections jump between fixed levels.
    if (a < 0.76f) return -7.0f * std::sin((a - 0.64f) / 0.12f * kPi);
    return 0.0f;
}

}  // namespace qz
