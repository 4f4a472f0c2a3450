#pragma once
// Functions of other groups that the NPC shop and recharge windows call,
// declared as their owners specify them until their own headers land.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qz {

// A member of a JSON object as display text: a string as it is, a number as
// its integer in decimal; anything else empty.
std::string jsonText(const nlohmann::json& obj, const char* key);
// "left:{x}dp; top:{y}dp; width:{w}dp; height:{h}dp;" with "%.1f" numbers.
std::string boxStyleFixed1(float x, float y, float width, float height);

}  // namespace qz
