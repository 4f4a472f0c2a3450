#pragma once
// Small readings of the player's documents that the character window and
// other features share: appearance visibility flags, icon colour filters and
// members of JSON objects as text.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qz {

// The first of the two stat objects that decides ("wingHide" / "dressHide"):
// a boolean as it is, a number when not 0, a text only "1" or "true".
bool isWingHidden(const nlohmann::json& first, const nlohmann::json& second);
bool isDressHidden(const nlohmann::json& first, const nlohmann::json& second);

// The url with the item's colour filter appended, unless it carries one.
std::string iconUrlWithHue(const std::string& url, const nlohmann::json& item);

// A member that is a text; empty otherwise.
std::string jsonMemberString(const nlohmann::json& object, const char* name);
// A text, an integer or a whole number in decimal ("%g" for fractions); empty
// for booleans, null, objects, arrays and missing members.
std::string jsonMemberText(const nlohmann::json& object, const char* name);

// "dressInfo" read as an object: an object as it is, a text parsed as JSON
// (never throwing); null for anything else.
nlohmann::json dressInfoObject(const nlohmann::json& value);

}  // namespace qz
