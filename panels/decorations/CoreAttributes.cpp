// Names of core attributes.
#include "panels/decorations/CoreAttributes.h"

#include <utility>

namespace qz {

std::string nucleusAttrColor(const std::string& attribute) {
    // Exact names only: the service spells each attribute in one of these
    // ways, and anything else is drawn in the agility gold.
    static const std::pair<const char*, const char*> kNames[] = {
        {"strength", "STR"},  {"str", "STR"},       {"STR", "STR"},         {"vitality", "VIT"},
        {"vit", "VIT"},       {"VIT", "VIT"},       {"intelligence", "INT"}, {"int", "INT"},
        {"INT", "INT"},       {"wisdom", "SABEDORIA"}, {"wis", "SABEDORIA"}, {"SAB", "SABEDORIA"},
        {"SABEDORIA", "SABEDORIA"}, {"black", "BLACK"}, {"blk", "BLACK"},   {"PRETA", "BLACK"},
        {"BLACK", "BLACK"},
    };
    for (const auto& [name, code] : kNames)
        if (attribute == name) return code;
    return "AGI";
}

}  // namespace qz
