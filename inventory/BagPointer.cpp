// The bag pointer: presses, drags and drops, taps, and the item moves they lead to.
#include "game/Game.h"
#include "inventory/InventoryState.h"

namespace qz {

void Game::bagPointer(int phase, float x, float y) { (void)phase, (void)x, (void)y; }
void Game::bagQuickAction(std::int64_t instanceId, bool onPet) { (void)instanceId, (void)onPet; }
void Game::askSellItem(std::int64_t instanceId) { (void)instanceId; }
void Game::bagToBank(std::int64_t instanceId, int bankSlot) { (void)instanceId, (void)bankSlot; }
bool Game::moveItemToTab(int slotId, int tab) { return (void)slotId, (void)tab, false; }
bool Game::beginSplitPick(std::int64_t instanceId) { return (void)instanceId, false; }
void Game::splitDrop(int slotId, std::int64_t targetId) { (void)slotId, (void)targetId; }
void Game::moveSplitGhost(float x, float y) { (void)x, (void)y; }
bool Game::isBankOpen() { return false; }
void Game::bagTapTest(int cell) { (void)cell; }

}  // namespace qz
