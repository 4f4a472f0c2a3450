#pragma once
// Small helpers the bag and its item tooltip use: the pet card's skill
// lines, the stat filter of monster cards, skill level ticks, the drop test
// on a centred window and the bag's number readers.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "util/Format.h"

namespace Rml {
class ElementDocument;
}

namespace qz {

// One skill of a pet card.
struct SkillLine {
    std::int64_t id = 0;
    std::string name;
    std::string iconUrl;
    std::string description;
};
constexpr std::size_t kPetCardSkillLimit = 15;

using StatLine = std::pair<std::string, std::string>;
// Moves the "Vida" and "Elemento" lines to the front, in their order, and
// returns the new end; the caller erases the rest.
std::vector<StatLine>::iterator keepMonsterCardStats(std::vector<StatLine>::iterator first,
                                                     std::vector<StatLine>::iterator last);

// N capital I's, N = the level truncated toward zero, clamped to 1..9.
std::string levelTicks(double level);

// True when the pointer (x, y) of a w x h screen lies on a W x H window
// centred on the screen and moved by the player's drag of `window`.
bool insideCentredWindow(float x, float y, float w, float h, float windowWidth, float windowHeight,
                         Rml::ElementDocument* window);

// A number directly, a boolean as 1 or 0, a string parsed as a whole finite
// number, else `fallback`.
double jsonNumberValue(const nlohmann::json& value, double fallback);

}  // namespace qz
