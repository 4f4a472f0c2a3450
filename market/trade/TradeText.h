#pragma once
// Pure pieces of the trade: the coin amounts typed and shown, a pet's
// identity and bound mark, and the markup of one offer cell. They read JSON
// with the program's one set of lenient readers and never throw.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace qz {

// The four coin kinds of an offer, in the order the window shows them; each
// is the key of the offer and the suffix of the window's coin fields.
inline constexpr const char* kTradeCoinKeys[4] = {"gold", "money", "bonus", "regi"};

// The decimal digits of a typed amount, every other character skipped; a
// digit is appended only while the value so far is below 99,999,999,999, so
// no amount holds more than twelve digits. No digit gives 0.
std::int64_t tradeAmountFromText(const std::string& text);
// An amount with "." between groups of three digits; 0 and below show "0".
std::string tradeAmountText(std::int64_t amount);

// The first of "id", "petId", "pid" whose value, truncated, is at least 1
// (numbers, numeric text, booleans as 0 or 1); 0 when none is.
std::int64_t tradePetId(const nlohmann::json& pet);
// An item is bound when "binded" is not 0.
bool tradeItemBound(const nlohmann::json& item);
// A pet is bound when any of "binded", "bound", "isBinded" is not 0.
bool tradePetBound(const nlohmann::json& pet);

// "left:%ddp; top:%ddp;" of a grid cell: 29 dp a step, 8 dp more from the
// third column on (the pets).
std::string tradeCellStyle(int column, int row);
// One offer cell: a button carrying the action and the index when an action
// is given, else a plain div; icon, quality border and count (items) or
// level (pets) when there is a record (null or a non-object: an empty cell).
std::string tradeItemCellRml(const nlohmann::json* item, const std::string& style, const std::string& act,
                             int index);
std::string tradePetCellRml(const nlohmann::json* pet, const std::string& style, const std::string& act,
                            int index);
// Quality border colour of quality 1..6; null for any other.
const char* tradeQualityColour(int quality);

// Copies of the elements of an array, or of the values of an object in the
// order of its keys; anything else gives an empty list.
std::vector<nlohmann::json> jsonElements(const nlohmann::json& value);

// The "tradeLock" offer of these items and pets (records as found in the
// bag, null for an item gone from it) and typed coin texts.
nlohmann::json tradeOfferJson(const std::vector<std::pair<std::int64_t, const nlohmann::json*>>& items,
                              const std::vector<nlohmann::json>& pets, const std::string coinTexts[4]);

}  // namespace qz
