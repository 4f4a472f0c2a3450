// Smallest forms of what the bag calls in code that other work provides:
// the trade window.
#include "game/Game.h"
#include "inventory/InventoryState.h"
#include "inventory/Items.h"

#include <string>

#include <nlohmann/json.hpp>

#include "net/NetThread.h"
#include "util/Json.h"

namespace qz {

bool Game::tradeAddItem(std::int64_t instanceId) { return (void)instanceId, false; }
bool Game::tradeAddPet(int petPlace) { return (void)petPlace, false; }
bool Game::tradeOfferHasItem(std::int64_t instanceId) { return (void)instanceId, false; }
bool Game::tradeOfferHasPet(std::int64_t petId) { return (void)petId, false; }
bool Game::isOverTradeWindow(float x, float y) { return (void)x, (void)y, false; }

}  // namespace qz
