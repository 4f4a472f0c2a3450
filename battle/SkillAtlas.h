#pragma once
// Which downloaded images belong in the skill-effect atlas.
#include <string>

namespace qz {

// True for the frames of the fairy sheets: the path starts with
// "/skill-effect/" and the sheet number that follows lies in 7700..8199.
bool isSkillEffectAsset(const std::string& path);

}  // namespace qz
