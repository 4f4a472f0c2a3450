#pragma once
// Weapon and wing frames rendered per frame by the content server under
// "/weapon-bundles/", the wing placement offsets per body and facing, and
// the small lookups the drawing code needs with them.
#include <cstdint>
#include <string>

#include "game/SceneTypes.h"

namespace qz {

// URL path of the weapon frame that matches one body frame.
std::string weaponBundleFrameUrl(const MotionSet& body, const std::string& bundleId, const char* motion, int facing,
                                 const std::string& bodyFramePath);
// Adds the wing paste offsets of the body and facing (and the extra offset
// while walking on foot) to dx and dy; unknown bodies add nothing.
void wingPasteOffset(std::int64_t bodyCode, unsigned facing, bool walkingOnFoot, float& dx, float& dy);
// The default body of a class (1..6) and sex; 0 for any other class.
std::int64_t defaultBodyResCode(int classId, int sex);
// Drawing scale of a weapon in a motion.
float weaponMotionScale(const std::string& code, const std::string& motion);
// How strongly a weapon's glow shows in a motion: it follows the drawing
// scale, so the small weapons glow less outside attacks and skills.
float weaponGlowStrength(const std::string& code, const std::string& motion);
// Facing whose sheets the halves of a composite wing use.
int dualFacing(unsigned facing);

}  // namespace qz
