#pragma once
// Helpers the market calls that other groups of the character and market
// work own; declared here with the signatures they are built to until their
// owners' headers land (bodies in MarketPending.cpp).
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qz {

// A member of an object as display text: a string as is, a number as its
// integer in decimal, anything else empty.
std::string jsonText(const nlohmann::json& obj, const char* key);
// left/top/width/height in dp with one decimal each.
std::string boxStyleFixed1(float x, float y, float w, float h);
// The icon URL with the item's hue suffix appended.
std::string iconUrlWithHue(const std::string& url, const nlohmann::json& item);

}  // namespace qz
