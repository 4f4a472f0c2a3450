#pragma once
// Readers of pet, monster and NPC records of many shapes (numbers under
// "property" or "props", species under "creatureData", "creature" or
// "template"), the pet quality colours and the colour filter of a monster
// card. None of them throws; missing keys and wrong types give defaults.
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "world/scene/WorldBuffs.h"

namespace qz {

struct PetQuality {
    int level;
    const char* key;
    const char* label;
    const char* colour;  // "#rrggbb"
    int red, green, blue;
};

using KeyList = std::initializer_list<std::string_view>;

// Numbers are read with jsonNumberValue (world/scene/WorldBuffs.h): a
// boolean 0 or 1, a string only when the whole of it spells a finite number.
// A string unchanged, a boolean "true"/"false", a number by numberText;
// anything else (and null) empty.
std::string jsonAsText(const nlohmann::json* value);
// False for null (or a missing value) and for an empty string.
bool jsonPresent(const nlohmann::json* value);
// Lower-cased, not empty and starting with "0", or containing "null", or
// ending with "undefined".
bool isPlaceholderText(const std::string& text);
// decimals < 0: two decimals when there is a fractional part, else the
// nearest integer; 0: the nearest integer; trailing zeros and point dropped.
std::string numberFixed(double number, int decimals);

const nlohmann::json* creatureRecord(const nlohmann::json& pet);
const nlohmann::json* petField(const nlohmann::json& pet, KeyList keys);
const nlohmann::json* creatureField(const nlohmann::json& pet, KeyList keys);
double petNumber(const nlohmann::json& pet, KeyList keys, double fallback);
const PetQuality& petQualityOf(const nlohmann::json& pet);
std::string creatureIconUrl(const nlohmann::json& record);
std::string creatureColorFilter(const nlohmann::json& record);

}  // namespace qz
