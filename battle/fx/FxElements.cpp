// Ageing and drawing of the battle effects' rings, glows and particles.
#include "battle/fx/FxElements.h"

#include <algorithm>
#include <cmath>

#include "battle/fx/FxPrimitives.h"
#include "battle/fx/FxShapes.h"
#include "battle/fx/FxMath.h"

namespace qz {

namespace {

using fxmath::kTwoPi;

// Life fraction 1 .. 0 (0 when the record has no start life).
template <typename T>
float lifeFraction(const T& e) {
    return e.maxLife > 0.0f ? e.life / e.maxLife : 0.0f;
}

// Removes expired entries and keeps the order of the rest. The negated test also drops a life that
// is not a number, which would otherwise stay in the list for good.
template <typename T>
void dropDead(std::vector<T>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const T& e) { return !(e.life > 0.0f); }), list.end());
}

// Ramp entry by age: 0 while young, 3 when old.
int ageEntry(float f) {
    const float age = 1.0f - f;
    return age < 0.15f ? 0 : age < 0.4f ? 1 : age < 0.7f ? 2 : 3;
}

void drag(float& v, float a, float dt) { v *= 1.0f - a * dt; }

// The kind's velocity rule, applied after the move.
void steer(BattleParticle& p, float dt) {
    // Sets the sideways speed instead of adding to it, so the spawn vx counts for the first move
    // alone. Position and remaining life form the phase, which keeps neighbouring particles out of
    // step.
    auto sway = [&p](float a, float b) { p.vx = std::sin((p.x + p.life) * a) * b; };
    switch (p.kind) {
    // Drag and lift balance, so these flames settle towards a rise of 86 / 1.8, about 48 units per
    // second. Kinds 3 and 8 use the same drag with a lift of 30 and settle near 17.
    case 0: drag(p.vx, 2.2f, dt), drag(p.vy, 1.8f, dt), p.vy -= 86.0f * dt; break;
    case 1: case 12: case 21: p.vy += 400.0f * dt; break;
    case 3: case 8: drag(p.vx, 2.2f, dt), drag(p.vy, 1.8f, dt), p.vy -= 30.0f * dt; break;
    case 4: p.vy += 320.0f * dt, drag(p.vx, 0.6f, dt); break;
    case 5: sway(3.0f, 18.0f), drag(p.vy, 1.0f, dt), p.vy += 20.0f * dt; break;
    case 6: case 13: case 16: case 23: p.vy += 60.0f * dt; break;
    case 7: p.vy += 110.0f * dt, drag(p.vx, 0.8f, dt); break;
    case 9: case 14: p.vy += 380.0f * dt; break;
    case 10: drag(p.vx, 2.2f, dt), drag(p.vy, 1.8f, dt), p.vy -= 40.0f * dt; break;
    case 11: p.vy += 30.0f * dt; break;
    case 15: case 22: sway(4.0f, 14.0f), drag(p.vy, 1.0f, dt), p.vy -= 10.0f * dt; break;
    case 17: drag(p.vx, 1.5f, dt), drag(p.vy, 1.0f, dt), p.vy -= 10.0f * dt; break;
    case 18: p.vy += 420.0f * dt; break;
    case 19: drag(p.vx, 1.2f, dt), drag(p.vy, 1.0f, dt), p.vy -= 20.0f * dt; break;
    case 20: sway(5.0f, 10.0f), drag(p.vy, 1.0f, dt), p.vy -= 30.0f * dt; break;
    default: drag(p.vx, 1.0f, dt), drag(p.vy, 0.6f, dt); break;  // 2 smoke and unknown kinds
    }
}

void glowDot(const FxCanvas& c, const BattleParticle& p, float radius, const FxRgb* rgb, float alpha) {
    drawFxGlow(c, p.x, p.y, radius, radius, rgb, alpha, true);
}

// The tail reaches back over 0.035 seconds of travel, so its length follows the speed: 14 units at
// 400 per second, and nothing at rest.
void streak(const FxCanvas& c, const BattleParticle& p, const FxRgb* rgb, float f) {
    drawFxBeam(c, p.x - 0.035f * p.vx, p.y - 0.035f * p.vy, p.x, p.y, p.size, rgb, f);
}

// Solid kite along the angle 9 life + variant.
void shard(const FxCanvas& c, const BattleParticle& p, const FxRgb* rgb, float f) {
    // Life counts down, so the kite spins at 9 radians per second, and the variant gives shards of
    // equal life different angles.
    const float th = 9.0f * p.life + static_cast<float>(p.variant);
    const float dx = std::cos(th), dy = std::sin(th);
    const float nx = -dy, ny = dx;  // right of the direction (y grows downward)
    const float s = c.scale, z = p.size;
    // The corners are multiplied by the canvas scale here because drawFxQuad takes screen
    // coordinates, unlike the beam and glow calls, which get battle units. Their order runs front,
    // side, back, side around the outline.
    const float xs[4] = {(p.x + 1.4f * z * dx) * s, (p.x + 0.8f * z * nx) * s, (p.x - 1.1f * z * dx) * s,
                         (p.x - 0.7f * z * nx) * s};
    const float ys[4] = {(p.y + 1.4f * z * dy) * s, (p.y + 0.8f * z * ny) * s, (p.y - 1.1f * z * dy) * s,
                         (p.y - 0.7f * z * ny) * s};
    drawFxQuad(c, xs, ys, rgb->r, rgb->g, rgb->b, f);
}

// Mote that fades in quickly and out with its life.
void drifting(const FxCanvas& c, const BattleParticle& p, const FxRgb* rgb, float f) {
    // The fade-in ends when a sixth of the life is gone, where the alpha peaks at 5/6; from there
    // it follows the life fraction down to 0.
    glowDot(c, p, 1.8f * p.size, rgb, std::min(6.0f * (1.0f - f), 1.0f) * f);
}

void drawParticle(const FxCanvas& c, const BattleParticle& p) {
    const float f = lifeFraction(p);
    // Masking to 0..3 keeps any stored variant inside a four-entry ramp. Cases that compare
    // p.variant itself need the full byte.
    const int v3 = p.variant & 3;
    const float age = 1.0f - f;
    switch (p.kind) {
    case 0:
        // The radius grows from 0.55 to 1.45 times the size while the colour steps through the
        // ramp. Alpha holds at 0.65 until a third of the life has gone, then falls to 0.
        glowDot(c, p, (0.9f * age + 0.55f) * p.size, fxRamp(FxRamp::Flame, ageEntry(f)), 0.65f * std::min(1.5f * f, 1.0f));
        break;
    case 1: streak(c, p, fxRamp(FxRamp::Ember, p.variant), f); break;
    case 2: {
        static constexpr FxRgb kSmoke{38, 32, 31};
        const float r = ((1.0f - f) * 2.2f + 1.0f) * p.size;
        drawFxGlow(c, p.x, p.y, r, r, &kSmoke, std::min(0.32f * f, 1.0f), false);
        break;
    }
    case 3:
        glowDot(c, p, (0.9f * age + 0.55f) * p.size, fxRamp(FxRamp::Frost, ageEntry(f)), 0.6f * std::min(1.5f * f, 1.0f));
        break;
    case 4: {
        // The cross shrinks with its life, and the added 1 keeps a visible arm of one unit to the
        // end.
        const float r = 1.6f * p.size * f + 1.0f;
        const FxRgb* rgb = fxRamp(FxRamp::Ice, v3);
        drawFxBeam(c, p.x - r, p.y, p.x + r, p.y, 0.18f * r, rgb, f);
        drawFxBeam(c, p.x, p.y - r, p.x, p.y + r, 0.18f * r, rgb, f);
        glowDot(c, p, 0.5f * r, rgb, f);
        break;
    }
    case 5: glowDot(c, p, 2.0f * p.size, fxRamp(FxRamp::Frost, 0), f); break;
    case 6: glowDot(c, p, 1.8f * p.size, fxRamp(FxRamp::Bolt, 1), f); break;
    case 7: drawFxHeart(c, p.x, p.y, (0.4f * f + 0.6f) * p.size, f, false, fxRamp(FxRamp::Rose, v3)); break;
    case 8:
        glowDot(c, p, (0.9f * age + 0.55f) * p.size, fxRamp(FxRamp::Blossom, ageEntry(f)),
                0.6f * std::min(1.5f * f, 1.0f));
        break;
    // Shifts the ramp by one entry with wrap-around, so variant 3 comes back to entry 0.
    case 9: shard(c, p, fxRamp(FxRamp::Jade, (v3 + 1) & 3), f); break;
    case 10:
        glowDot(c, p, (0.9f * age + 0.55f) * p.size, fxRamp(FxRamp::Mint, ageEntry(f)), 0.6f * std::min(1.5f * f, 1.0f));
        break;
    case 11: glowDot(c, p, 1.8f * p.size, p.variant != 0 ? fxRamp(FxRamp::Jade, 0) : fxRamp(FxRamp::Gold, 1), f); break;
    case 12: streak(c, p, fxRamp(FxRamp::Violet, v3), f); break;
    case 13: glowDot(c, p, 1.8f * p.size, fxRamp(FxRamp::Violet, v3), f); break;
    case 14: shard(c, p, v3 == 3 ? fxRamp(FxRamp::Gold, 1) : fxRamp(FxRamp::Violet, v3), f); break;
    // Variant 4 is tested before masking, since 4 & 3 is 0 and would pick the violet entry.
    case 15: drifting(c, p, p.variant == 4 ? fxRamp(FxRamp::Gold, 1) : fxRamp(FxRamp::Violet, v3), f); break;
    case 16: glowDot(c, p, 1.8f * p.size, fxRamp(FxRamp::Venom, v3), f); break;
    case 17: drifting(c, p, fxRamp(FxRamp::Sea, v3), f); break;
    case 18: streak(c, p, fxRamp(FxRamp::Crimson, v3), f); break;
    case 19: glowDot(c, p, 1.8f * p.size, fxRamp(FxRamp::Crimson, v3), f); break;
    case 20: glowDot(c, p, 2.4f * p.size, fxRamp(FxRamp::Sunset, v3), std::min(5.0f * (1.0f - f), 1.0f) * f); break;
    case 21: streak(c, p, paletteColor(p.variant), f); break;
    case 22: drifting(c, p, paletteColor(p.variant), f); break;
    case 23: glowDot(c, p, 1.8f * p.size, paletteColor(p.variant), f); break;
    default: break;
    }
}

}  // namespace

// Drawing comes before ageing, so a ring added since the last frame is shown once at full
// strength, even if dt is longer than its life.
void drawBattleRings(const FxCanvas& canvas, FxElementsState& fx, float dt) {
    static constexpr FxRgb kScorch{20, 8, 4};
    for (BattleRing& ring : fx.battleRings) {
        const float f = lifeFraction(ring), r = ring.radius;
        if (ring.cold) {
            drawFxGlow(canvas, ring.x, ring.y, r, 0.3f * r, fxRamp(FxRamp::Frost, 1), 0.55f * f, false);
            // The squared life makes the rim fade sooner than the body: at half life the rim has
            // alpha 0.15 and the body 0.275.
            drawFxArc(canvas, ring.x, ring.y, 0.75f * r, 0.22f * r, 0.0f, kTwoPi, 2.0f, fxRamp(FxRamp::Ice, 1), 0.6f * f * f);
        } else {
            drawFxGlow(canvas, ring.x, ring.y, r, 0.3f * r, &kScorch, 0.75f * f, false);
            drawFxArc(canvas, ring.x, ring.y, 0.75f * r, 0.22f * r, 0.0f, kTwoPi, 2.0f, fxRamp(FxRamp::Ember, 1), 0.5f * f * f);
        }
        ring.life -= dt;
    }
    dropDead(fx.battleRings);
}

void drawBattleGlows(const FxCanvas& canvas, FxElementsState& fx, float dt) {
    static constexpr FxRgb kGreen{95, 224, 176}, kRed{255, 90, 60}, kPink{255, 138, 192}, kBlue{143, 216, 255},
        kOrange{255, 138, 48};
    for (BattleGlow& glow : fx.battleGlows) {
        // Holds full strength until life falls to about 77 percent (1 / 1.3), then fades evenly.
        const float g = std::min(1.3f * lifeFraction(glow), 1.0f);
        // If several flags are set, the first in this order wins: green, red, pink, blue.
        const FxRgb* rgb = glow.green ? &kGreen : glow.red ? &kRed : glow.pink ? &kPink : glow.blue ? &kBlue : &kOrange;
        drawFxGlow(canvas, glow.x, glow.y, 0.8f * glow.radius, 0.8f * glow.radius, rgb, 0.18f * g, true);
        glow.life -= dt;
    }
    dropDead(fx.battleGlows);
}

// The move uses the velocity of the previous step, and life is reduced before steer runs, so the
// sway phase sees the new life. Expired particles are dropped after the loop, which keeps the
// iteration valid.
void moveBattleParticles(FxElementsState& fx, float dt) {
    for (BattleParticle& p : fx.battleParticles) {
        p.x += p.vx * dt;
        p.y += p.vy * dt;
        p.life -= dt;
        steer(p, dt);
    }
    dropDead(fx.battleParticles);
}

void drawBattleParticleList(const FxCanvas& canvas, const FxElementsState& fx) {
    // Smoke first, so every other kind glows over it.
    for (const BattleParticle& p : fx.battleParticles)
        if (p.kind == 2) drawParticle(canvas, p);
    // A second pass over the same list instead of a sort: the list stays const and both groups
    // keep their spawn order.
    for (const BattleParticle& p : fx.battleParticles)
        if (p.kind != 2) drawParticle(canvas, p);
}

}  // namespace qz
