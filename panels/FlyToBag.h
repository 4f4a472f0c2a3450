#pragma once
// The fly-to-bag effect's item record and the inventory readers it uses.
// The effect itself is made of qz::Game methods (panels/FlyToBag.cpp).
#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace qz {

// One flying item: what its slot shows.
struct FlyItem {
    std::string icon;    // image path
    std::string count;   // empty for one piece, else "x" and the number
    std::string colour;  // quality colour, "#rrggbb"
};

// Item id -> total count over "items", "questItems" and "petItems" (ids
// below 1 skipped, counts of equal ids added up).
std::map<std::int64_t, int> countInventoryItems(const nlohmann::json& inventory);

// The colour of a quality 1..6, "#ffd36a" for anything else.
std::string itemQualityColour(int quality);

// Readers of one inventory element.
std::int64_t flyItemId(const nlohmann::json& item);
int flyItemStack(const nlohmann::json& item);
std::string flyItemIcon(const nlohmann::json& item);
int flyItemQuality(const nlohmann::json& item);

// Forgets the slow factor and the demonstration time (both read once).
void resetFlyDemoState();

}  // namespace qz
