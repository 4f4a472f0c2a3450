// Smallest bodies of what the market calls and other groups own: the JSON
// text reader, the absolute box style, the item hue suffix and the
// "onSystemSay" text the purchase results show.
// Each goes away when its owner's body lands.
#include "market/pending/MarketPending.h"

#include <cstdio>

#include <SDL.h>

#include <nlohmann/json.hpp>

#include "character/CharacterState.h"
#include "game/Game.h"
#include "game/GameHelpers.h"
#include "market/MarketState.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {

std::string jsonText(const nlohmann::json& obj, const char* key) {
    const nlohmann::json* v = jsonFind(obj, key);
    if (!v) return {};
    if (v->is_string()) return v->get<std::string>();
    if (v->is_number_integer()) return std::to_string(jsonAsInt64(*v));
    if (v->is_number()) return std::to_string(clampToInt<long long>(v->get<double>()));
    return {};
}

std::string boxStyleFixed1(float x, float y, float w, float h) {
    char text[128];
    std::snprintf(text, sizeof text, "left:%.1fdp; top:%.1fdp; width:%.1fdp; height:%.1fdp;", static_cast<double>(x),
                  static_cast<double>(y), static_cast<double>(w), static_cast<double>(h));
    return text;
}

std::string iconUrlWithHue(const std::string& url, const nlohmann::json& item) {
    if (url.empty()) return url;
    if (url.size() >= 4 && url.find("#cf=") != std::string::npos) return url;
    return url + itemIconHueSuffix(item);
}

void Game::characterPushEvent(const std::string& name, const json& data) {
    if (name == "onSystemSay" && data.is_array() && !data.empty() && data[0].is_string() &&
        !data[0].get_ref<const std::string&>().empty())
        characterState->lastSayText = data[0].get<std::string>();
}

}  // namespace qz
