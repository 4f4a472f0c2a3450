// The character window in its smallest form: opening it, its tabs and its
// actions keep only the state the game core writes and reads; the window's
// view is drawn elsewhere.
#include "game/Game.h"
#include "character/CharacterState.h"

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
}

void Game::characterAction(const std::string& act, const std::string& id) {
    (void)id;
    if (act == "detail") characterState->charDetailOpen = true;
    characterState->statsDirty = true;
}

void Game::characterRpcResult(const std::string& method, bool ok, const json& result) {
    titleRpcResult(method, ok, result);
    magicWeaponRpcResult(method, ok, result);
}

}  // namespace qz
