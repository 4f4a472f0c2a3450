#pragma once
// Markup pieces and rules of the magic weapon's views: the information and
// technique dialogs and the washing document.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qz {

class Game;

// A stat value to show: a string unchanged, a number with "%.1f" when it has
// a fraction, else as an integer; anything else empty.
std::string statValueText(const nlohmann::json& value);
// The information dialog's header for the equipped item record (empty without one).
std::string mwInfoHeader(const nlohmann::json* item);
// The technique dialog's rows (or its empty-list line).
std::string mwTechniqueRows(const nlohmann::json& techniques, int resetStones);

// The washing actions of the magic-weapon handler, and the washing results;
// washRpcResult answers false for a refusal that leaves the last server text.
void washAction(Game& game, const std::string& act, const std::string& id);
bool washRpcResult(Game& game, const std::string& method, const nlohmann::json& result);
// Attribute slots holding an attribute and not locked.
int lavFreeSlots(const Game& game);
// Wash costs for n free slots, from the info's tables or their defaults.
int lavStoneCost(const Game& game, int freeSlots);
int lavGoldCost(const Game& game, int freeSlots);
// A member read as a number: numbers as they are, texts by their leading
// decimal number (the default when they do not begin with one).
double jsonNumberParsed(const nlohmann::json& value, const char* key, double fallback);

// The washing document's markup pieces (numbers written with "%.1f").
std::string lavText(const std::string& text, float x, float y, float w, float h, float fontSize,
                    const std::string& color, const std::string& align, const std::string& extraStyle);
std::string lavSkillText(const nlohmann::json& attribute, float fontSize);
std::string lavValueText(const nlohmann::json& value);
std::string lavStars(int n);
int lavTier(const nlohmann::json& attribute);
std::string lavAttributeName(const nlohmann::json& attribute);
// The whole markup of the washing document's "dyn" element.
std::string lavMarkup(const Game& game);

}  // namespace qz
