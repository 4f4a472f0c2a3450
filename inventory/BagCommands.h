#pragma once
// What the bag's commands share with the other item calls.
#include <nlohmann/json_fwd.hpp>

namespace qz {

class Game;

// {"bagCurrency": {"silver": "paper" or "coin"[, "gold": "paper" or "coin"]}}
// from the player's payment choice: how a paid item call pays.
nlohmann::json bagCurrencyChoice(const Game& game, bool withGold);

// Swaps the "slotId" of the items of "items" that stand on the two slots
// (the local half of a move inside the bag, confirmed by the next reload).
void swapBagSlots(nlohmann::json& inventory, int slotA, int slotB);

}  // namespace qz
