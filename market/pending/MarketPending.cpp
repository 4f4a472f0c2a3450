// Smallest bodies of what the market calls and other groups own: the JSON
// text reader, the absolute box style, the item hue suffix, the element
// search of the shop views, the shop-document event, the NPC-shop and
// recharge views, and the "onSystemSay" text the purchase results show.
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

Rml::Element* findActElement(Rml::Element* element, const std::string& act, const std::string& id) {
    if (!element) return nullptr;
    const std::string* a = element->GetAttributePtr("data-act");
    const std::string* i = element->GetAttributePtr("data-id");
    if (a && *a == act && (i ? *i : std::string()) == id) return element;
    for (int k = 0; k < element->GetNumChildren(); ++k)
        if (Rml::Element* found = findActElement(element->GetChild(k), act, id)) return found;
    return nullptr;
}

void Game::npcShopEvent(const NetEvent& event, const json& data) {
    MarketState& m = *marketState;
    if (event.name == "qz:shop") {
        const json& shop = jsonMember(data, "shop");
        if (!shop.is_object()) {
            SDL_Log("[loja] documento de loja invalido");
            return;
        }
        const int id = clampToInt<int>(jsonDouble(shop, "shopId", 0.0));
        if (id == 0) {
            m.catalogue.globalShopDoc = shop;
            if (!m.npcShopMode) buildMarketEntries();
        } else if (id == m.npcShopId) {
            m.catalogue.npcShopDoc = shop;
            if (m.npcShopMode) buildMarketEntries();
        }
    } else if (event.name == "onGetLimitShopConfig" && data.is_array() && !data.empty()) {
        m.catalogue.limitShopConfig = data[0];
        m.marketNotice.clear();
        buildMarketEntries();
    }
}

void Game::syncNpcShop() {}
void Game::openRecharge() {}
void Game::rechargeRpcResult(const std::string&, const json&) {}
void Game::syncRecharge() {}

}  // namespace qz
