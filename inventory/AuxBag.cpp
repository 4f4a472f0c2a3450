// The auxiliary bag's document, its requests and their pacing, and the
// placement of expansion bags on supports.
#include "inventory/AuxBag.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "inventory/AuxBagState.h"
#include "inventory/Bank.h"
#include "inventory/InventoryState.h"
#include "net/NetThread.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Bounds the wait for an answer: a sent change holds back the next one until its answer arrives or
// this time runs out, so a lost answer cannot block the bag for good.
constexpr double kChangeBlock = 6.0;
// Puts off the screen's own polling, because the places that use it have just asked for the
// document themselves.
constexpr double kPollAfterOpen = 1.0;
constexpr double kReloadAfterChange = 0.15;
// Compared with auxItemType, so the number may come from any of the three type members an item can
// carry.
constexpr int kExpansionBagType = 517;

// Converting a NaN, an infinity or an out-of-range double to an integer is undefined in C++, so
// the first two give 0 and the rest is held at 9.0e18 either way, just inside the 64-bit range.
// Fractions are cut toward zero: 2.9 gives 2.
std::int64_t truncated(double v) { return std::isfinite(v) ? static_cast<std::int64_t>(std::clamp(v, -9.0e18, 9.0e18)) : 0; }

// The order of the keys is their priority. Values are truncated before the test, so 0.5 counts as
// 0 and is passed over: "stackNum" 0 with "count" 3 gives 3. Larger numbers stop at INT32_MAX
// instead of wrapping.
std::int32_t firstAbove0(const json& item, std::initializer_list<const char*> keys, std::int32_t fallback) {
    for (const char* key : keys) {
        const std::int64_t v = truncated(auxNumber(item, key));
        if (v > 0) return static_cast<std::int32_t>(std::min<std::int64_t>(v, INT32_MAX));
    }
    return fallback;
}

// Supports and slots are members named by their decimal number, counted from 1, not array
// elements.
const json& entryOf(const json& side, const char* list, std::int64_t number) {
    return jsonMember(jsonMember(side, list), std::to_string(number));
}

}  // namespace

// Hands out a reference, so a side taken from tempBagDoc must not be used after tempBagRpcResult
// has put a new document in its place.
const json& tempBagSide(const json& document, bool heartSide) {
    return heartSide ? jsonMember(document, "mx") : document;
}

double auxNumber(const json& object, const char* key) { return jsonDouble(object, key, 0.0, kJsonLoose); }

std::int32_t auxItemCount(const json& item) { return firstAbove0(item, {"stackNum", "count", "num"}, 1); }
std::int32_t auxItemType(const json& item) { return firstAbove0(item, {"itemType", "type", "templateType"}, 0); }
std::int32_t auxItemColour(const json& item) { return firstAbove0(item, {"color", "colorCode"}, 0); }

// A missing member reads as 0, so the larger value is the one that is present: no "propNum" and
// "proplNum" 20 gives 20.
std::int32_t expansionBagSize(const json& item) {
    const std::int64_t v = truncated(std::max(auxNumber(item, "propNum"), auxNumber(item, "proplNum")));
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// The kind is tested first and wins over the type: kind 14 with type 503 gives 3, not 2. Tab 0 is
// never returned, because the screen uses it for "no filter".
int auxFilterTab(std::int64_t kind, std::int64_t itemType) {
    if (kind == 14) return 3;
    if (itemType == 503 || itemType == 552) return 2;
    if (itemType >= 600 && itemType <= 605) return 1;
    if (itemType >= 610 && itemType <= 612) return 4;
    return 5;
}

// Indexed by the supports already unlocked: with 2 unlocked the third costs 100. Four or more, and
// negative counts, give 500.
int supportUnlockPrice(int unlocked) {
    static const int kPrices[] = {10, 50, 100, 200};
    return unlocked >= 0 && unlocked < 4 ? kPrices[unlocked] : 500;
}

// tempBagRpcResult ignores the answer of a method that is not listed here. A new change sent
// through sendTempBagRpc needs its name added, or its answer would neither lift the block nor
// refresh the document.
bool isTempBagChange(const std::string& method) {
    static const char* const kChanges[] = {"openTempSlot",   "setTempBag",  "addtItemFromBag", "tempToBag",
                                           "setTbagDire",    "tempBagSort", "openmxTempSlot",  "setmxTempBag",
                                           "addmxFromBag",   "mxtempToBag", "mxBagSort",       "oneKeyOpenAllMXTemp"};
    return std::find(std::begin(kChanges), std::end(kChanges), method) != std::end(kChanges);
}

// A toggle, not an "open": callers that need the bag open must check auxOpen first.
void Game::requestTempBag() {
    AuxBagState& aux = inventoryState->aux;
    inventoryState->auxOpen = !inventoryState->auxOpen;
    aux.auxDirty = true;
    aux.auxSignature.clear();
    if (inventoryState->auxOpen) {
        // The old document stays but no longer counts as loaded, so the screen shows its loading
        // text and useExpansionBag waits until the "getTBag" answer arrives.
        aux.auxLoaded = false;
        aux.tempBagPollAt = gameTime + kPollAfterOpen;
        if (net) net->rpc("getTBag", json::array({nullptr}));
    } else {
        inventoryState->auxTip = nullptr;
    }
}

// A change made during the block is dropped silently, not queued. One sent at gameTime 100 blocks
// until 106, unless tempBagRpcResult resets the limit sooner. "getTBag" does not pass through
// here, so polling continues meanwhile.
void Game::sendTempBagRpc(const std::string& method, json args) {
    AuxBagState& aux = inventoryState->aux;
    if (gameTime < aux.tempRpcBlockedUntil) return;
    aux.tempRpcBlockedUntil = gameTime + kChangeBlock;
    if (net) net->rpc(method, std::move(args));
}

void Game::tempBagRpcResult(const std::string& method, bool ok, const json& result) {
    AuxBagState& aux = inventoryState->aux;
    if (method == "getTBag") {
        json reply = result;
        // The inner value lives inside reply, so it is copied out before reply is overwritten; the
        // next line does the same for a one-element array. {"_result": [doc]} thus becomes [doc]
        // and then doc.
        if (const json* inner = jsonFind(reply, "_result")) reply = json(*inner);
        if (reply.is_array() && reply.size() == 1) reply = json(reply[0]);
        // An answer with neither member is not taken for a bag document, and the last one received
        // is kept.
        if (!jsonFind(reply, "tempBag") && !jsonFind(reply, "tempSlotNum")) return;
        aux.tempBagDoc = std::move(reply);
        aux.auxDirty = true;
        aux.auxLoaded = true;
        // Resumes the request that useExpansionBag parked. auxLoaded must already be true here, or
        // the call would park itself again.
        if (aux.pendingExpansionBag > 0) useExpansionBag(aux.pendingExpansionBag);
        return;
    }
    if (!isTempBagChange(method)) return;
    // Lifted for refusals too, so the player can try again at once.
    aux.tempRpcBlockedUntil = 0.0;
    if (!ok) {
        SDL_Log("[bolsa auxiliar] %s recusado", method.c_str());
        showToast("Não foi possível completar a ação na bolsa auxiliar.");
    }
    // The change's own result is not read; the new state comes from a fresh document, after a
    // refusal as well.
    if (net) net->rpc("getTBag", json::array({nullptr}));
    aux.tempBagPollAt = gameTime + kPollAfterOpen;
    scheduleInventoryReload(kReloadAfterChange);
}

// The pointers lead into the items of `inventory` and hold only until that is changed, so use them
// at once and keep instance ids for later.
std::vector<const json*> Game::auxBagCandidates(bool expansionBags) {
    std::vector<const json*> out;
    const json* items = jsonFind(inventory, "items");
    if (!items || !items->is_array()) return out;
    const bool heart = inventoryState->aux.auxHeartSide;
    for (const json& item : *items) {
        const std::int32_t type = auxItemType(item);
        bool pass = false;
        if (expansionBags) {
            pass = type == kExpansionBagType;
        } else if (heart) {
            const std::int64_t t = truncated(auxNumber(item, "templateId"));
            // Both ranges include their ends: 5697 passes, 5698 to 5769 do not, 5770 passes again.
            pass = (t >= 5375 && t <= 5697) || (t >= 5770 && t <= 5841);
        } else {
            const std::int64_t kind = truncated(auxNumber(item, "kind"));
            // Kind or type alone is enough: an item of type 508 passes whatever its kind.
            pass = kind == 6 || kind == 14 || type == 503 || type == 508 || type == 552;
        }
        if (pass) out.push_back(&item);
    }
    return out;
}

// May run in two passes. Without a loaded document it only notes the id, a later call replacing an
// earlier one, and tempBagRpcResult calls it again. It then offers the bag to the lowest unlocked
// support without a "tid".
void Game::useExpansionBag(std::int64_t instanceId) {
    AuxBagState& aux = inventoryState->aux;
    // The test is needed because requestTempBag would close a bag that is already open.
    if (!inventoryState->auxOpen) requestTempBag();
    if (!aux.auxLoaded) {
        aux.pendingExpansionBag = instanceId;
        return;
    }
    aux.pendingExpansionBag = 0;
    const json& side = tempBagSide(aux.tempBagDoc, aux.auxHeartSide);
    const std::int64_t unlocked = std::max<std::int64_t>(truncated(auxNumber(side, "tempbagNum")), 0);
    for (std::int64_t i = 1; i <= std::min<std::int64_t>(unlocked, 5); ++i)
        if (auxNumber(entryOf(side, "tempBag", i), "tid") <= 0.0) {
            chooseSupport(static_cast<int>(i), instanceId);
            return;
        }
    showToast(unlocked < 1 ? "Abra a bolsa auxiliar (ícone ao lado da mochila) e libere um suporte no \"+\" primeiro."
                           : "Nenhum suporte livre. Libere outro no \"+\" ou toque num suporte ocupado para substituir "
                             "a bolsa.");
}

// Only prepares the confirmation; the remote call is made by placeSupportBag. An occupied support
// whose "ot" is 0 limits the replacement: over 50 slots a bag of 20 is refused, and one of 50
// passes only if the old one has an "expiresAt" above 0.
void Game::chooseSupport(int support, std::int64_t instanceId) {
    const json* bag = findBagItem(instanceId);
    if (!bag) return;
    AuxBagState& aux = inventoryState->aux;
    const std::int32_t size = expansionBagSize(*bag);
    const json& entry = entryOf(tempBagSide(aux.tempBagDoc, aux.auxHeartSide), "tempBag", support);
    const bool occupied = auxNumber(entry, "tid") > 0.0;
    if (occupied && auxNumber(entry, "ot") == 0.0) {
        const double slots = auxNumber(entry, "slotNum");
        // A size of 0 or less is not treated as smaller, so a bag without a usable size gets past
        // this test.
        if (size > 0 && size < slots) {
            showToast("Só pode ser substituída por uma bolsa igual ou maior.");
            return;
        }
        if (size == slots && auxNumber(entry, "expiresAt") <= 0.0) {
            showToast("Não é possível substituir uma bolsa permanente por outra com o mesmo número de espaços.");
            return;
        }
    }
    InventoryState& state = *inventoryState;
    // Remembered for placeSupportBag and supportBagName, which take no support number.
    aux.chosenSupport = support;
    state.bagDialog = occupied ? kBagDialogReplaceSupport : kBagDialogPlaceSupport;
    state.bagDialogItem = instanceId;
    state.bagMenuItem = 0;
    state.bagDirty = true;
}

// The service's number is the support plus an offset for the side: support 3 is sent as 82 for
// materials and as 102 for hearts.
void Game::placeSupportBag(std::int64_t instanceId) {
    const AuxBagState& aux = inventoryState->aux;
    const bool heart = aux.auxHeartSide;
    sendTempBagRpc(heart ? "setmxTempBag" : "setTempBag",
                   json::array({nullptr, instanceId, aux.chosenSupport + (heart ? 99 : 79)}));
}

// Looks first for a slot with the same template, colour and binding, then for the lowest empty
// one. With matching goods in slot 4 and slot 2 empty, the item goes to 4.
void auxStoreItem(Game& game, std::int64_t instanceId) {
    AuxBagState& aux = game.inventoryState->aux;
    const json& side = tempBagSide(aux.tempBagDoc, aux.auxHeartSide);
    const std::int64_t cap = truncated(auxNumber(side, "tempSlotNum"));
    const std::int64_t used = truncated(auxNumber(side, "curNum"));
    if (cap < 1) {
        game.showToast("Ative uma bolsa (20/50 espaços) nos suportes antes de guardar.");
        return;
    }
    // A bag that is exactly full passes, since a matching slot may still be found.
    if (cap < used) {
        game.showToast("Item excedeu o limite. Retire itens ou coloque outra bolsa nos suportes.");
        return;
    }
    const json* item = game.findBagItem(instanceId);
    if (!item) return;
    const std::int64_t templateId = truncated(auxNumber(*item, "templateId"));
    const std::int64_t colour = auxItemColour(*item);
    // Reduced to 0 or 1 so that it can be compared with the slot's "b".
    const std::int64_t bound = auxNumber(*item, "binded") != 0.0 ? 1 : 0;
    // Keeps both scans short even if the document gives a huge slot count.
    const std::int64_t last = std::min<std::int64_t>(cap, 100000);
    std::int64_t target = 0;
    // Empty slots read as template 0, so an item without a template must skip this scan or it
    // could match one of them.
    if (templateId > 0)
        for (std::int64_t k = 1; k <= last && target == 0; ++k) {
            const json& slot = entryOf(side, "tempList", k);
            if (truncated(auxNumber(slot, "t")) == templateId && truncated(auxNumber(slot, "c")) == colour &&
                truncated(auxNumber(slot, "b")) == bound)
                target = k;
        }
    for (std::int64_t k = 1; k <= last && target == 0; ++k)
        if (auxNumber(entryOf(side, "tempList", k), "t") <= 0.0) target = k;
    if (target == 0) {
        game.showToast("Bolsa auxiliar cheia — sem espaço livre.");
        return;
    }
    game.inventoryState->auxTip = nullptr;
    game.sendTempBagRpc(aux.auxHeartSide ? "addmxFromBag" : "addtItemFromBag", json::array({nullptr, instanceId, target}));
}

// The tooltip goes even when the pacing then drops the call.
void auxTakeSlot(Game& game, std::int64_t slot) {
    AuxBagState& aux = game.inventoryState->aux;
    game.inventoryState->auxTip = nullptr;
    game.sendTempBagRpc(aux.auxHeartSide ? "mxtempToBag" : "tempToBag", json::array({nullptr, slot}));
}

void auxSort(Game& game) {
    game.sendTempBagRpc(game.inventoryState->aux.auxHeartSide ? "mxBagSort" : "tempBagSort", json::array({nullptr}));
}

// "dire" is read from the document itself, not from the shown side. Nothing is switched locally;
// the new state shows when the next document arrives.
void auxSwitchStoreDirect(Game& game) {
    const bool on = auxNumber(game.inventoryState->aux.tempBagDoc, "dire") != 0.0;
    game.sendTempBagRpc("setTbagDire", json::array({nullptr, !on}));
}

// Sends nothing. The price travels to the dialog in bagDialogQty and is at least 1, even when the
// button's id could not be read as a number.
void auxAskUnlock(Game& game, std::int64_t price) {
    InventoryState& state = *game.inventoryState;
    state.bagDialog = kBagDialogUnlockSupport;
    state.bagDialogQty = static_cast<int>(std::clamp<std::int64_t>(price, 1, INT32_MAX));
    state.bagDialogItem = 0;
    state.bagMenuItem = 0;
    state.bagDirty = true;
}

void auxAskOpenAll(Game& game) {
    InventoryState& state = *game.inventoryState;
    state.bagDialog = kBagDialogOpenAllHearts;
    state.bagDialogItem = 0;
    state.bagMenuItem = 0;
    state.bagDirty = true;
}

}  // namespace qz
