// Smallest bodies of other groups' functions that the NPC shop and recharge
// windows call, until their owners' bodies land.
#include "market/pending/ShopsPending.h"

#include <nlohmann/json.hpp>

#include <SDL.h>

#include <cstdio>

#include "game/Game.h"
#include "market/MarketState.h"
#include "util/Json.h"

namespace qz {

std::string jsonText(const nlohmann::json& obj, const char* key) {
    const nlohmann::json* v = jsonFind(obj, key);
    if (!v) return {};
    if (v->is_string()) return v->get<std::string>();
    if (v->is_number()) return std::to_string(jsonAsInt64(*v));
    return {};
}

std::string boxStyleFixed1(float x, float y, float width, float height) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "left:%.1fdp; top:%.1fdp; width:%.1fdp; height:%.1fdp;", static_cast<double>(x),
                  static_cast<double>(y), static_cast<double>(width), static_cast<double>(height));
    return buf;
}

// Only says what was asked for until the buy dialog lands.
void Game::marketBuySlot(int index) {
    const auto& entries = marketState->catalogue.marketEntries;
    if (index < 0 || index >= static_cast<int>(entries.size())) return;
    SDL_Log("[loja] compra de %s pedida", entries[static_cast<std::size_t>(index)].name.c_str());
}

}  // namespace qz
