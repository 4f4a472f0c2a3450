// The spawners of the battle effects' element lists: single particles, spark
// and heart bursts, and the impact bursts that also leave a ring, a glow and
// a shake of the battle view.
#include <algorithm>
#include <cmath>

#include "battle/BattleState.h"
#include "battle/fx/FxElementsState.h"
#include "game/Game.h"
#include "util/Random.h"

namespace qz {

namespace {

// One uniform draw 0..1.
float rnd() { return static_cast<float>(fxRand()) / static_cast<float>(kFxRandMax); }

// Room for one more particle from the shapes and spark bursts (below 420).
bool roomBelow420(const FxElementsState& fx) { return fx.battleParticles.size() < kBattleParticleCap - 1; }

// Whole particles of a strength-scaled count (truncated; none for broken input).
int wholeCount(float v) { return v > 0.0f ? static_cast<int>(std::min(v, 1000.0f)) : 0; }

// Clamps before narrowing, so 300 is stored as 255 and -1 as 0 instead of wrapping round to some
// other kind or colour.
std::uint8_t smallByte(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// Appends without looking at the cap, so the caller must have tested for room first. Passing life
// twice fills both life and maxLife, which makes the drawn life fraction start at 1.
void push(FxElementsState& fx, float x, float y, float vx, float vy, float life, float size, int kind, int variant) {
    fx.battleParticles.push_back(
        BattleParticle{x, y, vx, vy, life, life, size, smallByte(kind), smallByte(variant)});
}

// Impact bursts add particles while the list holds at most 420 (so it can
// reach the cap); the first refusal ends the burst's particles.
struct ImpactRoom {
    const FxElementsState& fx;
    // Latched: once set, it also ends the later loops of the same burst, because they share this
    // object and call it before each particle.
    bool full = false;
    bool operator()() {
        if (fx.battleParticles.size() >= kBattleParticleCap) full = true;
        return !full;
    }
};

// Does not depend on particle room: the ring, glow and shake are added even when the particle list
// is full. Ring and glow store their life as maxLife too, so both fade from full strength.
void addRingGlowShake(FxElementsState& fx, float x, float y, float ringRadius, float ringLife, bool cold, float gx,
                      float gy, float glowRadius, float glowLife, bool blue, float shake) {
    fx.battleRings.push_back(BattleRing{x, y, ringRadius, ringLife, ringLife, static_cast<std::uint8_t>(cold ? 1 : 0)});
    BattleGlow glow{gx, gy, glowRadius, glowLife, glowLife, 0, 0, 0, 0};
    glow.blue = blue ? 1 : 0;
    fx.battleGlows.push_back(glow);
    // Shakes add up but stop at 1: a big impact's 0.9 followed by a small one's 0.55 gives 1, not
    // 1.45.
    fx.battleShake = std::min(1.0f, fx.battleShake + shake);
}

}  // namespace

// A full list drops the request silently. This path may take the last slot, which the roomBelow420
// callers leave free: at 420 entries it still adds one, at 421 none.
void Game::addBattleParticle(float x, float y, float vx, float vy, float life, float size, int kind, int variant) {
    FxElementsState& fx = battle->fxElements;
    if (fx.battleParticles.size() >= kBattleParticleCap) return;
    push(fx, x, y, vx, vy, life, size, kind, variant);
}

void Game::addLightMote(float x, float y, float scale, int variant) {
    FxElementsState& fx = battle->fxElements;
    if (!roomBelow420(fx)) return;
    const float s = scale;
    const float px = x + (rnd() - 0.5f) * 40.0f * s;
    const float py = y - rnd() * 50.0f * s;
    // At scale 1 the mote starts upward at 60 to 120 units per second. Kind 11 is pulled down by
    // 30 per second, so over its 0.6 seconds it loses 18 and is still rising when it expires.
    const float vy = (-60.0f - rnd() * 60.0f) * s;
    push(fx, px, py, 0.0f, vy, 0.6f, 2.4f * s, 11, variant);
}

// A full list ends the whole burst, so the fast streaks of the first loop get room before the
// slower motes of the second.
void Game::burstVioletSparks(float x, float y, int count, float scale) {
    FxElementsState& fx = battle->fxElements;
    const float s = scale;
    for (int i = 0; i < count; ++i) {
        if (!roomBelow420(fx)) return;
        const float th = rnd() * 6.28f;
        const float v = (rnd() * 200.0f + 120.0f) * s;
        const float life = rnd() * 0.3f + 0.3f;
        const float size = (rnd() + 1.4f) * s;
        // The constant lift of 50 turns an even circle of directions into a fountain, which the
        // pull of 400 on kind 12 soon bends down.
        push(fx, x, y, std::cos(th) * v, std::sin(th) * v - 50.0f * s, life, size, 12, i % 2);
    }
    // Half as many motes, rounded up: a count of 5 gives 5 streaks and 3 motes, a count of 0 gives
    // neither.
    for (int i = 0; i < (count + 1) / 2; ++i) {
        if (!roomBelow420(fx)) return;
        const float th = rnd() * 6.28f;
        const float v = (rnd() * 120.0f + 50.0f) * s;
        const float life = rnd() * 0.4f + 0.4f;
        const float size = (rnd() * 1.5f + 2.0f) * s;
        push(fx, x, y, std::cos(th) * v, std::sin(th) * v - 30.0f * s, life, size, 13, i % 3 + 1);
    }
}

void Game::burstCrimsonSparks(float x, float y, int count, float scale, int variantBase) {
    FxElementsState& fx = battle->fxElements;
    const float s = scale;
    for (int i = 0; i < count; ++i) {
        if (!roomBelow420(fx)) return;
        const float th = rnd() * 6.283f;
        const float v = (rnd() * 240.0f + 140.0f) * s;
        const float life = rnd() * 0.25f + 0.25f;
        const float size = (rnd() * 1.1f + 1.2f) * s;
        // The vertical part is flattened to 0.8 before the lift is added. The drawer keeps the low
        // two bits of the variant, so a base of 1 gives entries 1, 2, 3 while a base of 2 gives 2,
        // 3 and then 0.
        push(fx, x, y, std::cos(th) * v, std::sin(th) * v * 0.8f - 60.0f * s, life, size, 18, variantBase + i % 3);
    }
}

// Strength drives the counts, sizes, glow radius and shake together. At 0.5 it asks for 11 flames
// and 6 hearts, a glow of radius 120 before scale and 0.2 of shake.
void Game::burstHearts(float x, float y, float strength, float scale) {
    FxElementsState& fx = battle->fxElements;
    const float a = strength, s = scale;
    const int flames = wholeCount(a * 22.0f);
    for (int i = 0; i < flames && fx.battleParticles.size() < kBattleParticleCap; ++i) {
        const float th = rnd() * 6.28f;
        // The 40 is outside the strength factor, so even a weak burst spreads its flames visibly.
        const float v = rnd() * 150.0f * a + 40.0f;
        const float size = (rnd() * 10.0f + 12.0f) * a * s;
        const float life = rnd() * 0.4f + 0.45f;
        push(fx, x, y, std::cos(th) * v * s, (std::sin(th) * v * 0.6f - 20.0f) * s, life, size, 8, 0);
    }
    const int hearts = wholeCount(a * 12.0f);
    for (int i = 0; i < hearts && fx.battleParticles.size() < kBattleParticleCap; ++i) {
        const float th = rnd() * 6.28f;
        const float v = (rnd() * 170.0f + 80.0f) * a;
        const float size = (rnd() * 5.0f + 4.0f) * a * s;
        const float life = rnd() * 0.5f + 0.6f;
        // Every third heart, starting with the first, takes rose entry 1 and the others entry 2.
        push(fx, x, y, std::cos(th) * v * s, (std::sin(th) * v - 70.0f) * s, life, size, 7, i % 3 == 0 ? 1 : 2);
    }
    BattleGlow glow{x, y, a * 240.0f * s, 0.5f, 0.5f, 0, 0, 0, 0};
    glow.pink = 1;
    fx.battleGlows.push_back(glow);
    fx.battleShake = std::min(1.0f, fx.battleShake + 0.4f * a);
}

void Game::burstImpact(float x, float y, bool big, float scale) {
    FxElementsState& fx = battle->fxElements;
    const float s = scale, e = big ? 1.5f : 1.0f;
    // One room object serves all four loops, so when the cap is hit the later groups are skipped
    // as well. With room to spare, a big burst adds 36 + 14 + 20 + 6 = 76 particles and a small
    // one 26.
    ImpactRoom room{fx};
    for (int i = 0; i < (big ? 36 : 14) && room(); ++i) {
        const float th = rnd() * 6.28f;
        const float v = rnd() * (big ? 220.0f : 130.0f) + 40.0f;
        const float life = rnd() * 0.4f + 0.4f;
        const float size = (rnd() * 6.0f + 6.0f) * e * s;
        // The negated absolute sine sends every flame upward, as y grows downward, and the factors
        // 0.45 and 0.2 keep the cloud low and wide.
        push(fx, x, y, std::cos(th) * v * 0.45f * s, (-std::fabs(std::sin(th)) * v * 0.2f - 16.0f) * s, life, size, 0, 0);
    }
    // Only big impacts get this narrow column of fast rising flames; the small count is 0.
    for (int i = 0; i < (big ? 14 : 0) && room(); ++i) {
        const float px = x + (rnd() - 0.5f) * 14.0f * s, py = y - rnd() * 9.0f * s;
        const float vx = (rnd() - 0.5f) * 14.0f * s, vy = (-75.0f - rnd() * 100.0f) * s;
        const float life = rnd() * 0.4f + 0.6f;
        const float size = (rnd() * 8.0f + 8.0f) * s;
        push(fx, px, py, vx, vy, life, size, 0, 0);
    }
    for (int i = 0; i < (big ? 20 : 9) && room(); ++i) {
        const float th = rnd() * 6.28f;
        const float v = (rnd() * 120.0f + 75.0f) * e * s;
        const float life = rnd() * 0.35f + 0.35f;
        const float size = (rnd() * 0.5f + 0.9f) * s;
        push(fx, x, y - 3.0f, std::cos(th) * v, std::sin(th) * v - 28.0f * s, life, size, 1, i % 2);
    }
    for (int i = 0; i < (big ? 6 : 3) && room(); ++i) {
        const float px = x + (rnd() - 0.5f) * 9.0f * s;
        const float vx = (rnd() - 0.5f) * 9.0f * s, vy = (-12.0f - rnd() * 12.0f) * s;
        const float life = rnd() * 0.6f + 1.1f;
        const float size = (rnd() * 5.0f + 7.0f) * e * s;
        push(fx, px, y - 5.0f, vx, vy, life, size, 2, 0);
    }
    addRingGlowShake(fx, x, y, (big ? 29.0f : 18.0f) * s, big ? 2.2f : 1.4f, false, x, y - 14.0f * s,
                     (big ? 150.0f : 80.0f) * s, big ? 0.7f : 0.45f, false, big ? 0.9f : 0.55f);
}

void Game::burstFrostImpact(float x, float y, bool big, float scale) {
    FxElementsState& fx = battle->fxElements;
    const float s = scale, e = big ? 1.4f : 1.0f;
    ImpactRoom room{fx};
    for (int i = 0; i < (big ? 30 : 12) && room(); ++i) {
        const float th = rnd() * 6.28f;
        const float v = rnd() * (big ? 200.0f : 120.0f) + 40.0f;
        const float life = rnd() * 0.45f + 0.45f;
        const float size = (rnd() * 12.0f + 12.0f) * e * s;
        push(fx, x, y, std::cos(th) * v * s, (-std::fabs(std::sin(th)) * v * 0.4f - 25.0f) * s, life, size, 3, 0);
    }
    for (int i = 0; i < (big ? 22 : 10) && room(); ++i) {
        // Angles from -pi to 0 have a sine of zero or less, so the ice bits start in the upper
        // half. A middle draw in a small burst gives v = 180 and a vertical speed of -240 at scale
        // 1, which the pull of 320 on kind 4 cancels after 0.75 seconds.
        const float th = -rnd() * 3.1415927f;
        const float v = (rnd() * 180.0f + 90.0f) * e;
        const float life = rnd() * 0.5f + 0.6f;
        const float size = (rnd() * 4.0f + 3.0f) * e * s;
        push(fx, x, y - 4.0f * s, std::cos(th) * v * s, (std::sin(th) * v - 60.0f) * s, life, size, 4, i % 2);
    }
    for (int i = 0; i < (big ? 18 : 8) && room(); ++i) {
        // Flakes start spread over a wide patch above the hit rather than at its centre, and kind
        // 5 replaces their sideways speed with a sway after the first move.
        const float px = x + (rnd() - 0.5f) * 90.0f * e * s, py = y - (rnd() * 40.0f + 20.0f) * s;
        const float vx = (rnd() - 0.5f) * 30.0f * s, vy = (-10.0f - rnd() * 25.0f) * s;
        const float life = rnd() * 0.8f + 1.2f;
        const float size = (rnd() * 2.0f + 1.5f) * e * s;
        push(fx, px, py, vx, vy, life, size, 5, 0);
    }
    addRingGlowShake(fx, x, y, (big ? 66.0f : 42.0f) * s, big ? 2.4f : 1.6f, true, x, y - 30.0f * s,
                     (big ? 300.0f : 160.0f) * s, big ? 0.7f : 0.45f, true, big ? 0.8f : 0.5f);
}

}  // namespace qz
