#pragma once
// The battle ambient's per-kind palette and the screen grade that the hurt
// overlay draws first.
#include <cstdint>
#include <string_view>

namespace qz {

class Game;
struct BattleOverlayState;

struct AmbientPalette {
    std::uint8_t light[3];  // tint of the mist banks and the ground motes
    std::uint8_t base[3];   // added over the whole screen
    std::uint8_t edge[3];   // added in the darkened corners
    float darkness;         // how far the corners darken
    int particles;          // particles kept at full quality
};

// The palette of an ambient kind 0..8 (others read as kind 0).
const AmbientPalette& ambientPalette(int kind);
// 1 at quality 2 or more, 0.55 at 1, else 0.25.
float ambientQualityFactor(int quality);
// Restarts the ambient's random source for the battle `battleId`: a battle
// places its particles the same way whatever ran before it.
void seedBattleAmbient(BattleOverlayState& overlay, std::string_view battleId);
// The kind's colour grade over the whole screen (base tint, darkened and
// tinted corners); nothing while the fade texture is missing.
void drawAmbientGrade(Game& game);

}  // namespace qz
