#pragma once
// The item tooltip's pieces that other windows share: one tooltip line, the
// quality colours and names, and the equipment sections appended to the
// tooltip of a piece of equipment.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qz {

// <div class="ln CLASS">escaped text</div>; an empty class keeps "ln ".
std::string tooltipLine(const std::string& secondClass, const std::string& text);

// Name colour of a quality 1..6; "#ffffff" for any other.
const char* qualityTextColor(int quality);
// Border colour of a quality 1..6; "" for any other.
const char* qualityBorderColor(int quality);
// Colour name of a quality 1..6 ("verde" ... "preto"); "" for any other.
const char* qualityColorName(int quality);

// ASCII capitals lower-cased; every other byte unchanged.
std::string toLowerAscii(std::string text);

// What the equipment sections need of the tooltip's own reading of the item.
struct EquipmentSectionFacts {
    bool plain = false;      // position 22 or kind 13
    bool celestial = false;  // a celestial weapon
    int stars = 0;           // the larger of "upgradeNum" and "starLevel"
};
// The extra, celestial skill, attached property, set and network, artifact,
// forge bonus and maker sections, in that order; "" when none applies.
std::string equipmentSectionsRml(const nlohmann::json& item, const EquipmentSectionFacts& facts);

}  // namespace qz
