#pragma once
// One ambient particle or mist bank: the map scene's (world units) and the
// battle ambient's (battle units).
#include <array>
#include <cstdint>

namespace qz {

struct AmbientParticle {
    float x = 0, y = 0, z = 0;  // z: height above the ground, drawn upward
    float vx = 0, vy = 0, vz = 0;
    float age = 0, life = 0;
    float size = 0;
    float phase = 0;
    float rot = 0, rotSpeed = 0;  // degrees, degrees per second
    std::uint8_t kind = 0;        // the effect-strip cell it is drawn with
    std::array<std::uint8_t, 4> color{255, 255, 255, 255};
    std::uint8_t front = 0;  // battle ambient: 1 drawn over the combatants
};

}  // namespace qz
