// The small services the effect families share: fresh random numbers, the
// capped appends to the element lists, the view's shake, plain white and
// the whirl column's profile.
#include <algorithm>
#include <cmath>

#include "battle/BattleState.h"
#include "battle/fx/EffectFamilies.h"
#include "battle/fx/FxElementsState.h"
#include "game/Game.h"
#include "util/Random.h"

namespace qz {

// Gives the effect families their shared access to the battle's element lists, random numbers and
// colours. The appends and shake changes write straight into game.battle->fxElements, so a battle
// must exist; the others just return a value, fxRandom by scaling the generator's integer to 0..1.
float fxRandom() { return static_cast<float>(fxRand()) / static_cast<float>(kFxRandMax); }

bool fxAddParticle(Game& game, float x, float y, float vx, float vy, float life, float maxLife, float size, int kind,
                   int variant, std::size_t limit) {
    auto& list = game.battle->fxElements.battleParticles;
    // The caller's limit can lower the cap but not raise it; a full list drops the particle and
    // returns false.
    if (list.size() >= std::min(limit, kBattleParticleCap)) return false;
    BattleParticle p;
    p.x = x;
    p.y = y;
    p.vx = vx;
    p.vy = vy;
    p.life = life;
    p.maxLife = maxLife;
    p.size = size;
    p.kind = static_cast<std::uint8_t>(std::clamp(kind, 0, 255));
    p.variant = static_cast<std::uint8_t>(std::clamp(variant, 0, 255));
    list.push_back(p);
    return true;
}

// Unlike the particle list, this one is not capped here.
void fxAddGlow(Game& game, float x, float y, float radius, float life, int flag) {
    BattleGlow g;
    g.x = x;
    g.y = y;
    g.radius = radius;
    g.life = g.maxLife = life;
    g.blue = flag == 1;
    g.pink = flag == 2;
    g.green = flag == 3;
    g.red = flag == 4;
    game.battle->fxElements.battleGlows.push_back(g);
}

void fxShakeAtLeast(Game& game, float level) {
    float& shake = game.battle->fxElements.battleShake;
    shake = std::max(shake, level);
}

void fxShakeAdd(Game& game, float add) {
    float& shake = game.battle->fxElements.battleShake;
    shake = std::min(shake + add, 1.0f);
}

std::uint32_t fxRgba(float r, float g, float b, float a) {
    auto byte = [](float v) { return static_cast<std::uint32_t>(clampByte(v)); };
    // Red is the lowest byte and alpha the highest: opaque red gives 0xFF0000FF.
    return byte(r) | byte(g) << 8 | byte(b) << 16 | byte(a) << 24;
}

const FxRgb* fxWhite() {
    static const FxRgb white{255, 255, 255};
    return &white;
}

float whirlRevealHeight(const FxWhirl& w, float phi) {
    float fr = (phi - w.revealStart) / 6.2832f;
    // Wraps the angle into one turn: a tenth of a turn before revealStart, -0.1 becomes 0.9.
    fr -= std::floor(fr);
    return std::min((1.0f - fr) * w.revealGrowth1 * w.revealGrowth2 + w.revealBase, w.revealLowest - 2.0f);
}

float whirlRadius(const FxWhirl& w, float y) {
    // d runs from 0 at profileHeight to 1 at 125 units below that value. Without the two sine
    // ripples the factor is 0.96 at d = 0 and 1.12 at d = 1.
    const float d = clamp01((w.profileHeight - y) / (125.0f * w.profileUnit));
    const float yu = y / w.profileUnit;
    return w.profileScale * (0.06f * std::sin(yu * 0.09f + 7.0f * w.profileTime) + 0.06f * std::max(1.0f - 6.0f * d, 0.0f) +
                             0.9f + 0.22f * d + 0.035f * std::sin(yu * 0.21f - 11.0f * w.profileTime));
}

}  // namespace qz
