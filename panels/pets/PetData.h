#pragma once
// Readers of a pet record as the service sends it, the pet list's order and
// the price of a pet skill slot.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace qz {

// The first of `keys` that holds a number (or a non-empty string, read by its
// leading decimal number), looked for in the pet itself, then in its
// "property" object, then in its "data" object; `fallback` when none does.
double petValue(const nlohmann::json& pet, std::initializer_list<std::string_view> keys, double fallback);
// The first of `keys` of the pet itself that holds a non-empty string (as it
// stands) or a number (the decimal text of its integer part); empty if none.
std::string petText(const nlohmann::json& pet, std::initializer_list<std::string_view> keys);
// The pet's id ("id", "petId", "pid"), 0 when it has none.
std::int64_t petListId(const nlohmann::json& pet);
// Favourites first, then the lower id.
bool petOrderLess(const nlohmann::json& a, const nlohmann::json& b);
// Price of opening skill slot `slot` (1 to 20); 0 for the free and the
// unknown slots.
int petSkillSlotCost(int slot);
// A typed pet name: spaces cut from both ends, then its first 12 bytes,
// ending on a whole UTF-8 character.
std::string petNameCut(const std::string& text);
// A remote call's answer says no: false itself, or an object whose first
// present member of "ok", "success", "result" is the boolean false.
bool rpcFailed(const nlohmann::json& result);

}  // namespace qz
