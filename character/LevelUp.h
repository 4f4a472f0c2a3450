#pragma once
// Readers of the manual level-up flow's server events.
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace qz {

// The event's argument object, or the first element of a non-empty argument
// array; null otherwise.
const nlohmann::json& eventPayload(const nlohmann::json& args);
// A member as a number: numbers as they are, a text through atof; `fallback`
// for a missing key, another type or an obj that is not an object.
double jsonNumberAt(const nlohmann::json& obj, std::string_view key, double fallback);
// The integer part of a positive amount with "." between groups of three digits.
std::string groupedThousands(double amount);

}  // namespace qz
