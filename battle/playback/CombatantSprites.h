#pragma once
// The motion table of combatant bodies and the small pieces of the sprite
// chooser that tests and the weapon drawing share.
#include <string>

namespace qz {

class Game;
struct Combatant;

// Battle motions: 0 idle, 1 run, 2 attack, 3 hurt, 4 defend, 5 death, 6 skill.
inline constexpr int kBattleMotionCount = 7;
// "idle", "run", ...; "idle" for anything out of range.
const char* battleMotionName(int motion);
// Frames of a motion in the NPC and fashion sheets.
int battleMotionFrames(int motion);
// The "#cf=" colour suffix a combatant's frames are fetched with; empty for none.
std::string battleColourSuffix(Game& game, const Combatant& c);
// The weapon frame matching a body frame; empty when the body frame path has
// no name between its last "/" and ".png".
std::string weaponFrameUrl(const std::string& weaponCode, const std::string& motionName, int facing,
                           const std::string& framePath, float midX, float footY);

}  // namespace qz
