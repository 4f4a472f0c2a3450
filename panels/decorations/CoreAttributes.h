#pragma once
// Names of core attributes.
#include <string>

namespace qz {

// Core attribute names (strength, vitality, intelligence, wisdom, agility,
// black and their short forms) to the upper-case code the core effects use;
// an unknown name is upper-cased as it stands.
std::string nucleusAttrColor(const std::string& attribute);

}  // namespace qz
