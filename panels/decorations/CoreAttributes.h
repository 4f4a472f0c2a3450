#pragma once
// Names of core attributes.
#include <string>

namespace qz {

// Core attribute names (strength, vitality, intelligence, wisdom, black, in
// their long, short and code forms, compared exactly) to the code the core
// effects use: "STR", "VIT", "INT", "SABEDORIA", "BLACK"; anything else "AGI".
std::string nucleusAttrColor(const std::string& attribute);

}  // namespace qz
