#pragma once
// Where layers sit on a character's body, and which weapon is drawn: the
// anchor table per body resource code and facing, and the weapon switch that
// keeps the previous weapon until the new one's frames are in.
#include <cstdint>
#include <string>

namespace qz {

class Game;
struct Actor;
struct MotionSet;

// The 16 offset bytes (dx, dy per facing 0..7) of a body code's row, or null
// when the code has no row.
const std::int8_t* findBodyAnchors(std::int64_t code);
// Adds the anchor offsets of a body code for a facing to (ax, ay), and the
// walking offsets too while the actor walks on foot. Codes without a row add
// nothing.
void addBodyAnchor(std::int64_t code, int facing, bool walkingOnFoot, float& ax, float& ay);
// The weapon resource code to draw for the actor now: a new weapon shows
// once its frames for the current motion and facing are ready, or 5 s after
// it was first seen; until then the previous one stays.
std::string shownWeaponCode(Game& game, const Actor& actor, const MotionSet& set, int facing);

}  // namespace qz
