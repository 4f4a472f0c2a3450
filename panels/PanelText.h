#pragma once
// Defensive JSON readers and the number and text formatting every panel uses
// when it turns server replies into markup. None of them throws or changes
// its input: missing members, wrong types and empty values fall back.
#include <nlohmann/json.hpp>

#include <string>

namespace qz {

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
// "%.2f" of the value.
std::string fmtFloat2(float value);

}  // namespace qz
