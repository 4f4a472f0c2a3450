#pragma once
// The auxiliary bag ("bolsa auxiliar"): a store beside the backpack with a
// materials side and a monster-heart side, each with five supports that take
// expansion bags. The client keeps the service's "getTBag" document and
// changes it only through the remote calls of the auxiliary bag.
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qz {

class Game;

// The shown side's part of the document: its "mx" member on the heart side,
// the document itself on the materials side (null when there is none).
const nlohmann::json& tempBagSide(const nlohmann::json& document, bool heartSide);
// A member read leniently: numbers as they are, booleans 1 or 0, strings as
// their number; anything else (and a missing member) 0.
double auxNumber(const nlohmann::json& object, const char* key);
// "stackNum", "count", "num": the first above 0; 1 when none is.
std::int32_t auxItemCount(const nlohmann::json& item);
// "itemType", "type", "templateType": the first above 0; 0 when none is.
std::int32_t auxItemType(const nlohmann::json& item);
// "color", "colorCode": the first above 0; 0 when none is.
std::int32_t auxItemColour(const nlohmann::json& item);
// The slot count an expansion bag gives: the larger of "propNum" and "proplNum".
std::int32_t expansionBagSize(const nlohmann::json& item);
// The filter tab (1..5) of an entry from its kind and item type.
int auxFilterTab(std::int64_t kind, std::int64_t itemType);
// The price of unlocking the next support after `unlocked` supports.
int supportUnlockPrice(int unlocked);
// Whether a method is one of the twelve that change the auxiliary bag.
bool isTempBagChange(const std::string& method);

// The screen's operations on the shown side, each under the change pacing:
// store a backpack item (the slot of the same template, colour and binding,
// else the first free one), take a slot out, sort, turn the store-directly
// option over; and the unlock and open-all confirmations of the bag window.
void auxStoreItem(Game& game, std::int64_t instanceId);
void auxTakeSlot(Game& game, std::int64_t slot);
void auxSort(Game& game);
void auxSwitchStoreDirect(Game& game);
void auxAskUnlock(Game& game, std::int64_t price);
void auxAskOpenAll(Game& game);
// The screen's inner markup for the shown side, tab and pages (the pages
// are clamped and stored back).
std::string auxBagMarkup(Game& game);

}  // namespace qz
