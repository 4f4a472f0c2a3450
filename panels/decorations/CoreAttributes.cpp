// Names of core attributes.
#include "panels/decorations/CoreAttributes.h"

#include <cctype>
#include <utility>

namespace qz {

std::string nucleusAttrColor(const std::string& attribute) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"strength", "STR"},     {"str", "STR"}, {"vitality", "VIT"}, {"vit", "VIT"},
        {"intelligence", "INT"}, {"int", "INT"}, {"wisdom", "WIS"},   {"wis", "WIS"},
        {"agility", "AGI"},      {"agi", "AGI"}, {"black", "BLACK"},
    };
    std::string lower;
    for (char c : attribute) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [name, code] : kNames)
        if (lower == name) return code;
    std::string upper;
    for (char c : attribute) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

}  // namespace qz
