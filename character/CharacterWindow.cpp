// The character window in its smallest form: opening it, its tabs and its
// actions keep only the state the game core writes and reads; the window's
// view is drawn elsewhere.
#include "game/Game.h"
#include "character/CharacterState.h"

#include <algorithm>
#include <cstdlib>

#include "net/NetThread.h"

namespace qz {

void Game::openCharacter() {
    characterState->characterOpen = true;
    characterState->statsDirty = true;
    if (net) {
        net->apiRequest("/api/bootstrap/equipment", "qz:equipment", nullptr);
        net->apiRequest("/api/bootstrap/inventory", "qz:inventory", nullptr);
    }
}

void Game::charTabSelect(int tab) {
    if (tab < 0 || tab > 4) return;
    characterState->charTab = tab;
    characterState->statsDirty = true;
    if (tab == 2 && net) net->rpc("getStarEffect", json::array({nullptr}));
}

void Game::characterAction(const std::string& act, const std::string& id) {
    if (act == "detail") characterState->charDetailOpen = true;
    // The star palace tab's buttons.
    if (act == "star") characterState->starSel = static_cast<int>(std::clamp(std::strtoll(id.c_str(), nullptr, 10), 1LL, 12LL));
    else if (act == "s-up") beginStarLvUp();
    else if (act == "s-cancel") starCancel();
    else if (act == "s-speed") openStarSpeed();
    else if (act == "s-qual") openStarAdd();
    else if (act == "s-effects") starEffectOpen();
    characterState->statsDirty = true;
}

void Game::characterRpcResult(const std::string& method, bool ok, const json& result) {
    starsRpcResult(method, ok, result);
}

}  // namespace qz
