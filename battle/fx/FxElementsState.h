#pragma once
// The element lists of the battle effects (particles, rings, glows) and the battle view's shake.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qz {

// Short-lived debris of a battle effect; positions, speeds and sizes in
// battle units, speeds per second (positive vy is downward).
struct BattleParticle {
    float x = 0.0f, y = 0.0f;
    float vx = 0.0f, vy = 0.0f;
    float life = 0.0f;     // seconds left
    float maxLife = 0.0f;  // life at spawn
    float size = 0.0f;
    std::uint8_t kind = 0;     // 0..23; any other value moves and expires unseen
    std::uint8_t variant = 0;  // colour choice inside the kind's palette
};

// A ground ring left by a hit: fire scorch, or ice when `cold`.
struct BattleRing {
    float x = 0.0f, y = 0.0f;
    float radius = 0.0f;
    float life = 0.0f, maxLife = 0.0f;
    std::uint8_t cold = 0;
};

// A large soft glow; at most one colour flag is normally set (none: orange).
struct BattleGlow {
    float x = 0.0f, y = 0.0f;
    float radius = 0.0f;
    float life = 0.0f, maxLife = 0.0f;
    std::uint8_t blue = 0, pink = 0, green = 0, red = 0;
};

// The particle list never grows past this many entries.
inline constexpr std::size_t kBattleParticleCap = 421;

// Kept for the whole run: the lists are never cleared as a whole, entries
// leave only when their life runs out while the battle effects are drawn.
struct FxElementsState {
    std::vector<BattleParticle> battleParticles;
    std::vector<BattleRing> battleRings;
    std::vector<BattleGlow> battleGlows;
    // Shake strength 0..1 of the battle view: hits raise it, the battle
    // screen lets it decay and shakes in proportion to its square.
    float battleShake = 0.0f;
};

}  // namespace qz
