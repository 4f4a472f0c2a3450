// Smallest forms of what the bag calls in code that other work provides:
// the auxiliary bag, the pet tooltip, the trade window, the hotbar, the
// automatic-combat window, the bank's local deposit and the battle's potion
// test.
#include "game/Game.h"
#include "inventory/InventoryState.h"
#include "inventory/Items.h"

#include <string>

#include <nlohmann/json.hpp>

#include "net/NetThread.h"
#include "util/Json.h"

namespace qz {

void Game::renderBagSide() {}
void Game::renderBagOverlays() {}

bool Game::auxBagAction(const std::string& act, const std::string& id) {
    (void)id;
    return act.rfind("mb-", 0) == 0;
}
bool Game::auxBagHover(float x, float y) { return (void)x, (void)y, false; }
void Game::syncAuxBag() {}
void Game::tempBagRpcResult(const std::string& method, bool ok, const json& result) {
    (void)method, (void)ok, (void)result;
}
void Game::sendTempBagRpc(const std::string& method, json args) {
    if (net) net->rpc(method, std::move(args));
}
void Game::placeSupportBag(std::int64_t instanceId) { (void)instanceId; }
void Game::syncPetTip() {}
bool Game::tradeAddItem(std::int64_t instanceId) { return (void)instanceId, false; }
bool Game::tradeAddPet(int petPlace) { return (void)petPlace, false; }
bool Game::tradeOfferHasItem(std::int64_t instanceId) { return (void)instanceId, false; }
bool Game::tradeOfferHasPet(std::int64_t petId) { return (void)petId, false; }
bool Game::isOverTradeWindow(float x, float y) { return (void)x, (void)y, false; }
void Game::combatDrop(float x, float y, const json& entry, int slot) { (void)x, (void)y, (void)entry, (void)slot; }
bool Game::combatWindowOpen() { return false; }
int Game::hotbarSlotAt(float x, float y) { return (void)x, (void)y, -1; }
void Game::setHotbarSlot(int slot, const std::string& kind, std::int64_t id) { (void)slot, (void)kind, (void)id; }

int moveBagItemToBank(nlohmann::json& inventory, int bagSlot, int preferredBankSlot) {
    (void)inventory, (void)bagSlot, (void)preferredBankSlot;
    return 0;
}

bool isPetUsableItem(const nlohmann::json& item) {
    std::string name = jsonString(item, "name");
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const char* word : {"mascote", "pet", "lealdade", "longevidade"})
        if (name.find(word) != std::string::npos) return true;
    return false;
}

}  // namespace qz
