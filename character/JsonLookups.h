#pragma once
// Small readers of game data shared by many windows.
#include <cstdint>
#include <initializer_list>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qz {

// The first of `keys` the object holds whose value, as a number (text read
// like atof, booleans 0 or 1), truncates to above 0; 0 when none does.
std::int64_t jsonFirstPositive(const nlohmann::json& document, std::initializer_list<const char*> keys);
// A member as display text: text unchanged, a number cut to its integer part,
// anything else (or a missing member) empty.
std::string jsonText(const nlohmann::json& obj, const char* key);

}  // namespace qz
