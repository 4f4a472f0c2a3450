// Smallest form of a service of the world scene that the battle weapon
// drawing uses: the glow of a weapon follows the weapon's drawing scale
// (the small weapons glow less outside attacks and skills).
#include <string>

#include "battle/playback/CombatantSprites.h"
#include "world/scene/Bundles.h"

namespace qz {

float weaponGlowStrength(const std::string& weaponCode, const std::string& motionName) {
    return weaponMotionScale(weaponCode, motionName);
}

}  // namespace qz
