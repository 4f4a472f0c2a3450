#include "panels/GameLinks.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "character/CharacterState.h"
#include "game/Game.h"
#include "hud/settings/Settings.h"
#include "inventory/InventoryState.h"
#include "market/MarketState.h"
#include "net/NetThread.h"
#include "rml/Rml.h"
#include "world/WorldState.h"

namespace qz {

void postRpc(Game& game, const std::string& method, nlohmann::json args) {
    if (game.net) game.net->rpc(method, std::move(args));
}

void requestInventoryDocument(Game& game) {
    if (game.net) game.net->apiRequest("/api/bootstrap/inventory", "qz:inventory", nullptr);
}

std::string modalInputValue(Game& game, const std::string& id) {
    return getValueById(game.characterState->modalDoc, id);
}

void focusModalInput(Game& game, const std::string& id) {
    if (Rml::ElementDocument* doc = game.characterState->modalDoc)
        if (Rml::Element* input = doc->GetElementById(id)) input->Focus();
}

std::string& lastSystemSay(Game& game) { return game.characterState->lastSayText; }

void markBagDirty(Game& game) { game.inventoryState->bagDirty = true; }

void holdFlyToBag(Game& game, double until) { game.inventoryState->flyNotBefore = until; }

void setSecurityPasswordOk(Game& game, bool ok) { game.marketState->securityPasswordOk = ok; }

bool goldAsPaper(const Game& game) { return game.world->layout.bagGoldPaper; }

bool silverAsPaper(const Game& game) { return game.world->layout.bagSilverPaper; }

void toastSayTextsUntil(Game& game, double until) {
    game.world->sysSayToastUntil = std::max(game.world->sysSayToastUntil, until);
}

float animationSpeedFactor(const Game& game) { return animSpeedFactor(game); }

}  // namespace qz
