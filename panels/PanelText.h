#pragma once
// Defensive JSON readers and the number and text formatting every panel uses
// when it turns server replies into markup. None of them throws or changes
// its input: missing members, wrong types and empty values fall back.
#include <nlohmann/json.hpp>

#include <string>

namespace qz {

// The member as a double: numbers as they are, booleans as 1 or 0, strings
// by their leading decimal part (an empty string gives the fallback); the
// fallback for a missing member, null, objects, arrays and non-objects.
double jsonNumOr(const nlohmann::json& object, const char* key, double fallback);
// The member as text: strings unchanged, numbers as their integer part in
// decimal; empty for everything else.
std::string jsonStr(const nlohmann::json& object, const char* key);
// An integer value without decimals, else at most two decimals with
// trailing zeros dropped.
std::string fmtNumber(double value);
// Rounded to an integer with "." between groups of three digits.
std::string fmtThousands(double value);
// The text, or its beginning followed by "..." when its estimated width at
// the font size exceeds maxWidth (never splits a UTF-8 character).
std::string ellipsizeText(const std::string& text, float maxWidth, float fontSize);
// RML-escaped text (quotes, ampersands and angle brackets as entities).
std::string escRml(const std::string& text);
// "%.2f" of the value.
std::string fmtFloat2(float value);

}  // namespace qz
