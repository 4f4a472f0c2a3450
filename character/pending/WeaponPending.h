#pragma once
// Shared readers and builders the weapon and title views use, declared with
// the signatures their owners give them; the bodies in WeaponPending.cpp are
// the smallest their contracts allow until the owners' land.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace qz {

// A member as a double: numbers, booleans (0 or 1), non-empty texts (atof);
// the default otherwise.
double jsonNumberOr(const nlohmann::json& value, const char* key, double fallback);
// The first positive number among `keys` (texts atof, booleans 0/1), truncated; 0 when none.
std::int64_t jsonFirstPositive(const nlohmann::json& document, std::initializer_list<std::string_view> keys);
// A member as text: a string unchanged, a number in decimal; anything else empty.
std::string jsonMemberText(const nlohmann::json& object, const char* name);
// "left:{x}dp; top:{y}dp; width:{w}dp; height:{h}dp;" with "%.1f" numbers.
std::string boxStyleFixed1(float x, float y, float width, float height);

}  // namespace qz
