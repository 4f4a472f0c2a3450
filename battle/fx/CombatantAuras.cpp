// Lasting auras under marked combatants: a dark pool with violet spikes for
// the shadow mark, gold or fire rings with orbiting motes and light pillars
// for the holy and fire marks. Their shape follows the clock; only the smoke
// and motes they shed are random, at a rate independent of the frame rate.
#include <cmath>

#include "battle/BattleState.h"
#include "battle/fx/EffectFamilies.h"
#include "battle/fx/FxPrimitives.h"
#include "game/Game.h"
#include "battle/fx/FxMath.h"

namespace qz {

namespace {

using fxmath::kPi;

// hA is the estimated body height, k the size factor, R the ring radius, a the strength and p the
// chance factor for one frame. Pool, ring and spikes use a; the random smoke and motes use p.
void shadowAura(const FxScene& sc, float fx, float fy, float hA, float k, float R, float a, float p) {
    const FxCanvas& c = sc.canvas;
    const float T = static_cast<float>(sc.now);
    const float flicker = 0.85f + 0.15f * std::sin(3.1f * T);
    drawFxGlow(c, fx, fy, 1.2f * R, 0.36f * R, paletteColor(15), 0.45f * a, false);
    drawFxGlow(c, fx, fy, 0.9f * R, 0.27f * R, paletteColor(14), 0.25f * a, false);
    drawFxArc(c, fx, fy, R, 0.3f * R, 0.0f, 2.0f * kPi, 3.0f * k, paletteColor(13), 0.55f * a * flicker);
    // Polar to screen with the vertical squashed to 0.3, the same ratio as the ring, so the spikes
    // lie flat in its plane.
    auto at = [&](float len, float angle, float& x, float& y) {
        x = fx + len * std::cos(angle);
        y = fy + 0.3f * len * std::sin(angle);
    };
    for (int i = 0; i < 7; ++i) {
        const float g = 0.3f + 0.9f * static_cast<float>(i);
        // The hashes depend on i alone, so the spikes keep their form from frame to frame. Steps
        // of 0.9 radians spread the seven almost evenly around the circle.
        const float l1 = (10.0f * fxHash(static_cast<float>(i)) + 14.0f) * k;
        const float l2 = 0.95f * (14.0f * fxHash(static_cast<float>(i + 3)) + 52.0f) * k;
        float x0, y0, x1, y1, x2, y2;
        at(l1, g, x0, y0);
        at((l1 + l2) * 0.5f, g + 0.15f, x1, y1);
        at(l2, g, x2, y2);
        drawFxBeam(c, x0, y0, x1, y1, 2.0f * k, paletteColor(13), 0.45f * a * flicker);
        drawFxBeam(c, x1, y1, x2, y2, 2.0f * k, paletteColor(13), 0.45f * a * flicker);
    }
    // With a = 1 and dt = 1/60, p is 1 and the chance 0.3 a frame, about 18 puffs a second; at dt
    // = 1/30 the chance is 0.6, again about 18.
    if (fxRandom() < 0.3f * p) {
        const float x = fx + (fxRandom() - 0.5f) * 60.0f * k, y = fy - 20.0f * k * fxRandom();
        const float vx = (fxRandom() - 0.5f) * 8.0f, vy = -22.0f - 16.0f * fxRandom();
        fxAddParticle(sc.game, x, y, vx, vy, 1.3f, 1.3f, (6.0f * fxRandom() + 8.0f) * k, 2, 0, 421);
    }
    if (fxRandom() < 0.3f * p) {
        const float x = fx + (fxRandom() - 0.5f) * 56.0f * k, y = fy - (0.5f * fxRandom() + 0.35f) * hA;
        const float vx = (fxRandom() - 0.5f) * 6.0f, vy = 20.0f + 16.0f * fxRandom();
        sc.game.addBattleParticle(x, y, vx, vy, 0.9f, 1.4f * k, 23, static_cast<int>(3.99f * fxRandom()));
    }
}

void lightAura(const FxScene& sc, bool fire, float fx, float fy, float hA, float k, float R, float a, float p) {
    const FxCanvas& c = sc.canvas;
    // One base index selects the whole colour set: b + 1 to b + 3 means entries 9 to 11 for fire
    // and 5 to 7 for light.
    const int b = fire ? 8 : 4;
    const float T = static_cast<float>(sc.now);
    const float flicker = 0.85f + 0.15f * std::sin(4.2f * T);
    drawFxGlow(c, fx, fy, 1.25f * R, 0.375f * R, paletteColor(b + 2), 0.4f * a, true);
    drawFxArc(c, fx, fy, R, 0.3f * R, 0.0f, 2.0f * kPi, 6.0f * k, paletteColor(b + 3), 0.3f * a * flicker);
    drawFxArc(c, fx, fy, R, 0.3f * R, 0.0f, 2.0f * kPi, 2.4f * k, paletteColor(b + 1), 0.8f * a * flicker);
    drawFxArc(c, fx, fy, 0.76f * R, 0.228f * R, 0.0f, 2.0f * kPi, 1.4f * k, paletteColor(b + 2), 0.7f * a * flicker);
    for (int n = 0; n < 10; ++n) {
        const float th = static_cast<float>(n) * kPi / 5.0f + 0.9f * T;
        drawFxGlow(c, fx + 0.88f * R * std::cos(th), fy + 0.264f * R * std::sin(th), 3.5f * k, 3.5f * k,
                   paletteColor(b + 1), std::fmin(0.9f * a, 1.0f), true);
    }
    for (int i = 0; i < 3; ++i) {
        const float fi = static_cast<float>(i);
        const float x = fx + 36.0f * k * std::sin(2.1f * fi + 0.5f * T);
        // The fade follows half a sine over the fractional part of phase, so it is at 0 when the
        // phase wraps and the jump cannot be seen. The thirds keep the three pillars out of step,
        // and a cycle lasts about 1.43.
        const float phase = fi / 3.0f + 0.7f * T;
        const float beta = 0.3f * a * std::sin(kPi * (phase - std::floor(phase)));
        for (int j = 0; j < 8; ++j) {
            const float fj = static_cast<float>(j);
            drawFxBeam(c, x, fy - 1.2f * hA * fj / 8.0f, x, fy - 1.2f * hA * (fj + 1.0f) / 8.0f, 6.0f * k,
                       paletteColor(b + 2), beta * (1.0f - fj / 8.0f));
        }
    }
    if (fxRandom() < 0.35f * p) {
        const float x = fx + (fxRandom() - 0.5f) * 56.0f * k, y = fy - 0.3f * fxRandom() * hA;
        const float vx = (fxRandom() - 0.5f) * 8.0f, vy = -36.0f - 30.0f * fxRandom();
        fxAddParticle(sc.game, x, y, vx, vy, 1.1f, 1.1f, 1.5f * k, 22, static_cast<int>(3.99f * fxRandom()), 421);
    }
    if (fxRandom() < 0.3f * p) {
        if (fire) {
            const float x = fx + (fxRandom() - 0.5f) * 50.0f * k, y = fy - 0.6f * fxRandom() * hA;
            const float vx = (fxRandom() - 0.5f) * 10.0f;
            fxAddParticle(sc.game, x, y, vx, -20.0f, 0.6f, 0.6f, (4.0f * fxRandom() + 5.0f) * k, 0, 0, 421);
        } else {
            const float x = fx + (fxRandom() - 0.5f) * 60.0f * k, y = fy - 0.8f * fxRandom() * hA;
            const float vx = (fxRandom() - 0.5f) * 6.0f;
            fxAddParticle(sc.game, x, y, vx, -28.0f, 1.0f, 1.0f, 1.7f * k, 22, b + 1, 421);
        }
    }
}

}  // namespace

void drawCombatantAuras(const FxScene& sc) {
    for (const auto& [id, combatant] : sc.game.battle->combatants) {
        int kind = 0;
        const float a = sc.game.combatantAura(combatant, kind);
        // Written as a negation so that a NaN is skipped along with zero and negative strengths.
        if (!(a > 0.0f)) continue;
        const auto centre = sc.centres.find(id);
        if (centre == sc.centres.end()) continue;
        const auto foot = sc.feet.find(id);
        // Without a centre nothing is drawn, but a missing foot falls back to the centre. The
        // height difference is then 0, so hA takes its floor of 20, k its floor of 0.6, and R
        // becomes 32.4. A foot 65 below the centre gives hA = 143, k = 1.1 and R = 59.4.
        const FxPair F = foot != sc.feet.end() ? foot->second : centre->second;
        const float hA = std::fmax((F.second - centre->second.second) * 2.2f, 20.0f);
        const float k = std::fmax(hA / 130.0f, 0.6f);
        const float R = 54.0f * k;
        const float p = a * (sc.dt * 60.0f);
        // Kind 1 is the dark aura and kind 3 the fire one; any other value with a positive
        // strength gets the light aura.
        if (kind == 1)
            shadowAura(sc, F.first, F.second, hA, k, R, a, p);
        else
            lightAura(sc, kind == 3, F.first, F.second, hA, k, R, a, p);
    }
}

}  // namespace qz
