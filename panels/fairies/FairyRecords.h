#pragma once
// The fairy records both fairy panels read as the service sends them: the
// order they are listed in, the quality scale, and the small readers and
// number text the fairy panels share.
#include <string>

#include <nlohmann/json.hpp>

namespace qz {

// True when fairy `a` goes before `b`: the greater template id first, then
// the greater quality; use with a stable sort so equals keep the service's order.
bool fairyOrder(const nlohmann::json& a, const nlohmann::json& b);
// The quality grade of a number: truncated and clamped to 0..4.
int qualityIndex(double quality);
// The colour and the name of a grade 0..4 (clamped).
const char* qualityColour(int index);
const char* qualityName(int index);
// A whole value as an integer, any other in the shortest "%.*g" form that
// reads back exactly.
std::string numText(double value);
// A string member, else the default.
std::string jsonStrOr(const nlohmann::json& value, const char* key, const std::string& fallback);
// The fairy's "skills" array, else an empty one.
nlohmann::json fairySkillList(const nlohmann::json& fairy);

}  // namespace qz
