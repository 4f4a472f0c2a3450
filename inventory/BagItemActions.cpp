// The bag's commands: every "data-act" click of the bag window, the tool
// operations a tap on an item performs, the confirmation of the operation
// dialog, and what the results of the bag's remote calls change.
#include "game/Game.h"
#include "character/CharacterState.h"
#include "game/BadData.h"
#include "inventory/InventoryState.h"
#include "market/MarketState.h"
#include "panels/SysPanel.h"
#include "panels/pets/PetsState.h"
#include "world/WorldState.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/ui/UiHelpers.h"
#include "rml/Rml.h"
#include "hud/Hud.h"
#include "hud/chat/LinkTokens.h"
#include "inventory/BagCommands.h"
#include "inventory/Items.h"
#include "panels/ItemTipText.h"
#include "net/NetThread.h"
#include "util/Format.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Delay used right after a call is sent, when its answer is still on the way; kReloadAfterResult
// is the shorter one used by bagRpcResult once the answer is in.
constexpr double kReloadAfterCommand = 0.35;
constexpr double kReloadAfterResult = 0.3;
// Measured in gameTime seconds from the last arrangeBag call that sortBag sent.
constexpr double kArrangeCooldown = 30.0;
// The pointer code stamps bagLastRelease when a tap or a pet drag ends. A "cell" click that
// follows within this time belongs to the same gesture, and cellClick drops it so that the tap
// does not run twice.
constexpr double kCellAfterRelease = 0.5;
constexpr double kPetDoubleClick = 0.45;
constexpr const char* kWrongPassword = "Senha de segurança incorreta.";

// The decimal integer at the start of a text (leading blanks and a sign
// allowed), saturated to int; 0 when there is none.
int leadingInt(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str()) return 0;
    // strtoll stops at the limits of long long for longer numbers, so clamping before the cast is
    // enough: "99999999999" gives 2147483647, "12abc" gives 12.
    return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// v clamped to 1..max(maximum, 1), computed without overflow.
int clampQty(long long v, int maximum) { return static_cast<int>(std::clamp<long long>(v, 1, std::max(maximum, 1))); }

// Reads the modifiers at the moment of the call, not those stored with the click. KMOD_GUI lets
// the Command or Windows key stand in for Ctrl.
bool ctrlHeld() { return (SDL_GetModState() & (KMOD_CTRL | KMOD_GUI)) != 0; }

// Changes just the bytes A to Z, so multi-byte UTF-8 characters stay intact. The lowered text
// serves for searching; the player is shown the original.
std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Needs a real JSON boolean: a missing key, the number 1 or the text "true" does not count.
bool isTrue(const json& d, const char* key) {
    const json* v = jsonFind(d, key);
    return v && v->is_boolean() && jsonAsBool(*v);
}

// Not the opposite of isTrue: for a missing key both return false. An answer without an "ok" field
// is therefore not taken for a refusal.
bool isFalse(const json& d, const char* key) {
    const json* v = jsonFind(d, key);
    return v && v->is_boolean() && !jsonAsBool(*v);
}

// The result's "message" when it is a non-empty string.
void showResultMessage(Game& game, const json& d) {
    const std::string message = jsonString(d, "message");
    if (!message.empty()) game.showToast(message);
}

}  // namespace

// {"bagCurrency": {"silver": ..., "gold": ...}}: how a paid call pays.
json bagCurrencyChoice(const Game& game, bool withGold) {
    // With silver set to paper and gold to coin the result is {"bagCurrency": {"silver": "paper",
    // "gold": "coin"}}. Repairs pass withGold as false and leave the gold entry out.
    json inner = json::object();
    inner["silver"] = game.world->layout.bagSilverPaper ? "paper" : "coin";
    if (withGold) inner["gold"] = game.world->layout.bagGoldPaper ? "paper" : "coin";
    return json{{"bagCurrency", std::move(inner)}};
}

namespace {

// Without a connection the call is dropped silently, while the caller's own state changes stand.
// The callers here pass an argument list that opens with null.
void bagCall(Game& game, const char* method, json args) {
    if (game.net) game.net->rpc(method, std::move(args));
}

// Switches tool mode `mode` on or off; the message shows when it turns on.
void toggleTool(Game& game, int mode, const char* message) {
    // Use mode and the tool modes exclude one another, so switching a tool clears the use flags
    // first.
    BagState& bag = *game.inventoryState;
    bag.bagUseMode = false;
    bag.bagUseOnPet = false;
    // Choosing the running tool again turns it off; choosing a different one replaces it in a
    // single step, without passing through "none".
    bag.bagToolMode = bag.bagToolMode == mode ? kBagToolNone : mode;
    bag.bagMenuItem = 0;
    bag.bagTipItem = 0;
    if (bag.bagToolMode == mode) game.showToast(message);
}

void petPlaceClick(Game& game, int n) {
    BagState& bag = *game.inventoryState;
    // A negative number becomes 0, which also keeps the cast to size_t below from turning it into
    // a huge index.
    const int place = std::max(n, 0);
    // An offer the trade window does not take falls through to the ordinary handling of the pet.
    if (game.marketState->tradeOpen && game.tradeAddPet(place)) return;
    const json& pets = game.petsState->pets;
    if (!pets.is_array() || static_cast<std::size_t>(place) >= pets.size()) return;
    const json pet = pets[static_cast<std::size_t>(place)];
    std::int64_t petId = jsonId(pet, "id");
    // Some entries may carry their number under "petId"; it is consulted when "id" reads as 0.
    if (petId == 0) petId = jsonId(pet, "petId");
    auto refine = game.sysPanels.find("refine");
    if (refine != game.sysPanels.end() && refine->second && refine->second->open) {
        // While the refine window is open, taps on the same pet at 10.00 and 10.30 send it there.
        // petId must be positive because 0 in lastPetTap means that no tap is remembered.
        if (petId > 0 && bag.lastPetTap == petId && game.gameTime - bag.lastPetTapTime < kPetDoubleClick) {
            // Forgetting the tap makes a third quick click start a new pair instead of sending the
            // pet again.
            bag.lastPetTap = 0;
            refine->second->dirty = true;
            refine->second->action("bagpet", std::to_string(petId));
            return;
        }
        // A first tap is remembered and still goes on to show the pet's name and level below.
        bag.lastPetTap = petId;
        bag.lastPetTapTime = game.gameTime;
    }
    std::string name = jsonFieldText(pet, "petName");
    if (name.empty()) name = jsonFieldText(pet, "name");
    // shownCount may yield no value for a level that cannot be shown; the bad-data text appears
    // then. A missing level counts as 1.
    if (const auto level = shownCount(jsonNumberOr(pet, "level", 1.0)))
        game.showToast(name + " (nível " + std::to_string(*level) + ")");
    else
        game.showToast(kBadDataText);
}

void sortBag(Game& game) {
    BagState& bag = *game.inventoryState;
    // Sorted at 100.0 and clicked again at 112.4, 17.6 seconds remain and the message says 18.
    // Once 30 have passed the value is no longer positive and the call goes out.
    const double remaining = kArrangeCooldown - (game.gameTime - bag.lastArrangeTime);
    if (remaining > 0.0) {
        // A tiny epsilon keeps a whole number of seconds from rounding up.
        const double seconds = std::ceil(remaining - 1e-6);
        game.showToast("Aguarde " + numberText(seconds) + " s para organizar de novo.");
        return;
    }
    // The cooldown starts when the call is sent, whatever the answer turns out to be.
    bag.lastArrangeTime = game.gameTime;
    bagCall(game, "arrangeBag", json::array({nullptr}));
    game.scheduleInventoryReload(kReloadAfterCommand);
    game.showToast("Mochila organizada.");
}

void currencySwitch(Game& game, int n) {
    HudLayoutState& layout = game.world->layout;
    // 0 chooses paper and 2 coin for silver. The other branch does the same for gold with 1 and 3;
    // a number outside 0 to 3 also lands there and sets gold to coin, without a message.
    if (n == 0 || n == 2) layout.bagSilverPaper = n == 0;
    else layout.bagGoldPaper = n == 1;
    if (n == 1 || n == 3)
        game.showToast(layout.bagGoldPaper ? "Loja: compras com Papel de Ouro (item vinculado). Loja Limite e Bônus não aceitam Papel."
                                           : "Loja: compras com Moeda de Ouro.");
    game.saveSettings();
}

// "m-ok": confirms the open operation dialog.
void confirmDialog(Game& game) {
    // Cases that end in break share the clean-up at the bottom, which closes the dialog. Cases
    // that return skip it and must leave the dialog in the state they want.
    BagState& bag = *game.inventoryState;
    const std::string pass = getValueById(bag.bagDocument, "m-pass");
    // The field's text counts, not bagDialogQty, since the player may have typed over it. With a
    // maximum of 99, "250" gives 99 and an empty field gives 1.
    const int q = clampQty(leadingInt(getValueById(bag.bagDocument, "m-qin")), bag.bagDialogMax);
    const std::int64_t item = bag.bagDialogItem;
    switch (bag.bagDialog) {
    case kBagDialogDiscard:
        // The id is kept apart from the dialog because bagRpcResult needs it after the dialog has
        // closed, to repeat the call or to ask for the password.
        bag.dropItemId = item;
        bag.dropStage = 1;
        bag.bagToolMode = kBagToolNone;
        bagCall(game, "dropItem", json::array({nullptr, item}));
        break;
    case kBagDialogSplit:
        bag.bagDialogQty = q;
        // The pile may have left the bag while the dialog was open; then nothing is sent and the
        // dialog just closes.
        if (const json* source = game.findBagItem(item))
            bagCall(game, "moveItemNum", json::array({nullptr, itemSlotId(*source), bag.splitTarget, q}));
        break;
    case kBagDialogDiscardPassword:
        // An empty password sends nothing and leaves the dialog open for another try.
        if (pass.empty()) return;
        // Stage 2 marks this as the last call of the discard, so that its answer ends the sequence
        // instead of sending dropItem once more.
        bag.dropStage = 2;
        bagCall(game, "dropItem", json::array({nullptr, bag.dropItemId, pass}));
        break;
    case kBagDialogUnlockMoney:
        if (pass.empty()) return;
        bagCall(game, "unlockMoney", json::array({nullptr, pass}));
        break;
    case kBagDialogBuyPetPlace:
        bagCall(game, "petOpenSlot", json::array({nullptr, bagCurrencyChoice(game, true)}));
        break;
    case kBagDialogUnlockSupport:
        game.sendTempBagRpc(game.inventoryState->aux.auxHeartSide ? "openmxTempSlot" : "openTempSlot",
                            json::array({nullptr, bagCurrencyChoice(game, true)}));
        break;
    case kBagDialogMultiUse:
        bag.useCount = q;
        // Closed by hand because this case returns before the clean-up. No reload is scheduled
        // here either; bagRpcResult asks for one when the use is answered.
        bag.bagDialog = kBagDialogNone;
        game.useBagItem(item, json::object());
        return;
    case kBagDialogSell:
        // Remembered for the second sellItem, the one that carries the password if the first
        // answer demands it.
        bag.sellItemId = item;
        bagCall(game, "sellItem", json::array({nullptr, item}));
        break;
    case kBagDialogSellPassword:
        if (pass.empty()) return;
        bagCall(game, "sellItem", json::array({nullptr, bag.sellItemId, pass}));
        break;
    case kBagDialogDismantle:
        // Tells bagRpcResult that the next equResolve answer was requested here and should be
        // reported; 1 means the same for a repair.
        bag.resultPending = 2;
        bagCall(game, "equResolve", json::array({nullptr, item}));
        break;
    case kBagDialogPlaceSupport:
    case kBagDialogReplaceSupport:
        game.placeSupportBag(item);
        break;
    case kBagDialogOpenAllHearts:
        game.sendTempBagRpc("oneKeyOpenAllMXTemp", json::array({nullptr}));
        break;
    default:
        break;
    }
    // The password must not linger in the field for the next dialog that shows it.
    setValueById(bag.bagDocument, "m-pass", "");
    // The confirmed item may be about to leave the bag, so its tooltip goes too.
    if (bag.bagDialogItem == bag.bagTipItem) bag.bagTipItem = 0;
    bag.bagDialog = kBagDialogNone;
    game.scheduleInventoryReload(kReloadAfterCommand);
}

void cellClick(Game& game, int n) {
    BagState& bag = *game.inventoryState;
    // Drags, long presses and recent releases were already handled by the pointer code, and an
    // open dialog blocks the grid.
    if (game.gameTime - bag.bagLastRelease < kCellAfterRelease || bag.bagDragging || bag.bagLongPressed ||
        bag.bagDialog != kBagDialogNone)
        return;
    bag.bagMenuItem = 0;
    int slot = 0;
    const json* item = game.bagCellItem(n, &slot);
    const std::int64_t id = item ? jsonId(*item, "instanceId") : 0;
    // Use mode lasts for one item: both flags are cleared before the use, with the pet choice
    // copied first. An empty cell leaves the mode on.
    if (bag.bagUseMode && item) {
        const bool onPet = bag.bagUseOnPet;
        bag.bagUseMode = false;
        bag.bagUseOnPet = false;
        game.bagUse(id, onPet);
        return;
    }
    // An empty cell is passed on with id 0, because the split tool needs its slot number as the
    // target.
    game.bagTapItem(id, slot);
}

}  // namespace

void Game::bagItemAction(const std::string& act, const std::string& id) {
    // The auxiliary bags get the first chance at a command; one they take does not reach the
    // branches below or mark the bag dirty here.
    if (auxBagAction(act, id)) return;
    BagState& bag = *inventoryState;
    bag.bagDirty = true;
    // Commands whose id is not a number get 0 here; the branches that use n rely on a numeric id.
    const int n = leadingInt(id);
    if (act == "close") {
        bagClearSelection();
    } else if (act == "cell") {
        cellClick(*this, n);
    } else if (act == "tab") {
        // Tabs 0 to 5 are the ordinary slots, 49 to a tab; 6 and 7 are treated as bags of their
        // own by the drag and split code.
        bag.bagTab = std::clamp(n, 0, 7);
        bag.bagMenuItem = 0;
        bag.bagTipItem = 0;
    } else if (act == "pet-prev") {
        bag.bagPetPage = std::max(bag.bagPetPage - 1, 0);
    } else if (act == "pet-next") {
        bag.bagPetPage = std::min(bag.bagPetPage + 1, 5);
    } else if (act == "pet") {
        petPlaceClick(*this, n);
    } else if (act == "sort") {
        sortBag(*this);
    } else if (act == "use") {
        const bool wasOn = bag.bagUseMode;
        bag.bagToolMode = kBagToolNone;
        // wasOn was read before the tool was cleared, so a second click switches use mode off
        // again.
        bag.bagUseMode = !wasOn;
        bag.bagUseOnPet = false;
        bag.bagMenuItem = 0;
        bag.bagTipItem = 0;
        if (!wasOn) showToast("Usar: toque no item da mochila para usá-lo.");
    } else if (act == "resolve") {
        toggleTool(*this, kBagToolDismantle, "Desmontar: toque num equipamento da mochila (devolve parte dos materiais).");
    } else if (act == "repair" && ctrlHeld()) {
        // This branch has to come before the plain "repair" one, which would otherwise take the
        // Ctrl click and switch the tool on instead.
        bag.bagToolMode = kBagToolNone;
        bag.bagUseMode = false;
        bag.bagUseOnPet = false;
        bag.bagMenuItem = 0;
        bag.bagTipItem = 0;
        bagCall(*this, "repairAll", json::array({nullptr, bagCurrencyChoice(*this, false)}));
        scheduleInventoryReload(kReloadAfterCommand);
    } else if (act == "repair") {
        toggleTool(*this, kBagToolRepair,
                   "Reparar: toque num equipamento da mochila para recuperar a durabilidade (custa prata; Arma "
                   "Celestial usa Estrela de Safira). Ctrl + clique no botão repara todos.");
    } else if (act == "discard") {
        toggleTool(*this, kBagToolDiscard, "Modo lixo: toque no item para excluir.");
    } else if (act == "split") {
        toggleTool(*this, kBagToolSplit, "Dividir: toque numa pilha e depois numa casa vazia.");
    } else if (act == "bind") {
        toggleTool(*this, kBagToolBind, "Fixar: toque no item para deixá-lo Fixado.");
    } else if (act == "lock") {
        // Locking needs no password and the flag drops at once. Unlocking goes through the
        // password dialog, and bagRpcResult sets the flag when the answer arrives.
        if (bag.moneyUnlocked) {
            bagCall(*this, "lockMoney", json::array({nullptr}));
            bag.moneyUnlocked = false;
            showToast("Bolsa trancada. A senha de segurança volta a ser exigida.");
        } else {
            bag.bagDialog = kBagDialogUnlockMoney;
        }
    } else if (act == "cur") {
        currencySwitch(*this, n);
    } else if (act == "m-use") {
        // Copied first, since closing the menu erases the id.
        const std::int64_t item = bag.bagMenuItem;
        bag.bagMenuItem = 0;
        bagUse(item, false);
    } else if (act == "m-link") {
        // The lookup must precede the reset of bagMenuItem, which is its key.
        const json* item = findBagItem(bag.bagMenuItem);
        bag.bagMenuItem = 0;
        if (item) insertChatLink(*this, itemLinkTokenFromJson(*item));
    } else if (act == "m-del") {
        bag.bagDialog = kBagDialogDiscard;
        bag.bagDialogItem = bag.bagMenuItem;
        bag.bagMenuItem = 0;
    } else if (act == "m-cancel") {
        bag.bagDialog = kBagDialogNone;
        setValueById(bag.bagDocument, "m-pass", "");
    } else if (act == "n-1" || act == "n+1" || act == "n-max") {
        // Steps start from the text in the field: with 12 typed there, "n+1" gives 13 even if
        // bagDialogQty still holds 1. long long keeps the step from overflowing at the limits of
        // int.
        long long v = leadingInt(getValueById(bag.bagDocument, "m-qin"));
        if (act == "n-max") v = bag.bagDialogMax;
        else v += act == "n-1" ? -1 : 1;
        bag.bagDialogQty = clampQty(v, bag.bagDialogMax);
        // Makes syncDialog write the field again even if the quantity is unchanged. With 20 last
        // shown, 500 typed over it and "n-max" giving 20, the field would otherwise keep 500.
        // Quantities start at 1, so 0 cannot match.
        bag.bagQtyShown = 0;
    } else if (act == "pet-buy") {
        bag.bagDialog = kBagDialogBuyPetPlace;
        bag.bagDialogItem = 0;
        bag.bagMenuItem = 0;
    } else if (act == "q-max") {
        bag.bagDialogQty = bag.bagDialogMax < 2 ? 1 : bag.bagDialogMax;
    } else if (act == "q-1" || act == "q+1" || act == "q-10" || act == "q+10") {
        const long long step = act == "q-1" ? -1 : act == "q+1" ? 1 : act == "q-10" ? -10 : 10;
        bag.bagDialogQty = clampQty(static_cast<long long>(bag.bagDialogQty) + step, bag.bagDialogMax);
    } else if (act == "m-ok") {
        confirmDialog(*this);
    }
}

void Game::bagTapItem(std::int64_t instanceId, int slotId) {
    BagState& bag = *inventoryState;
    const json* item = findBagItem(instanceId);
    // With a tool active the tap belongs to the tool, even during a trade. An item the trade does
    // not take goes on to the ordinary handling.
    if (marketState->tradeOpen && bag.bagToolMode == kBagToolNone && item && tradeAddItem(instanceId)) {
        bag.bagTipItem = 0;
        return;
    }
    switch (bag.bagToolMode) {
    case kBagToolDiscard:
        if (!item) break;
        bag.bagDialog = kBagDialogDiscard;
        bag.bagDialogItem = instanceId;
        return;
    case kBagToolSplit:
        // The split takes two taps: the first picks the pile up, the second names the cell where
        // part of it goes.
        if (bag.splitItem != 0) {
            splitDrop(slotId, instanceId);
        } else if (item && beginSplitPick(instanceId)) {
            moveSplitGhost(bag.bagPressX, bag.bagPressY);
            showToast("Dividir: toque numa casa vazia.");
        }
        return;
    case kBagToolBind:
        if (!item) break;
        // A bound item is left alone and no call is sent.
        if (jsonNumberOr(*item, "binded", 0.0) != 0.0) return;
        bagCall(*this, "bindBagSlot", json::array({nullptr, instanceId}));
        if (net) net->setRevision("");
        scheduleInventoryReload(kReloadAfterCommand);
        return;
    case kBagToolRepair:
        if (!item) break;
        // Lets bagRpcResult recognise the answer and show its message.
        bag.resultPending = 1;
        bagCall(*this, "repair", json::array({nullptr, instanceId, bagCurrencyChoice(*this, false)}));
        scheduleInventoryReload(kReloadAfterCommand);
        return;
    case kBagToolDismantle:
        if (!item) break;
        // Dismantling waits for the dialog; confirmDialog sends the call.
        if (isEquipmentItem(*item)) {
            bag.bagDialog = kBagDialogDismantle;
            bag.bagDialogItem = instanceId;
        } else {
            showToast("Só equipamentos podem ser desmontados.");
        }
        return;
    default:
        break;
    }
    // On mobile a tap on the same item or on an empty cell closes the tooltip, and another item
    // replaces it. On desktop the hover code sets it.
    if (mobile) bag.bagTipItem = (!item || bag.bagTipItem == instanceId) ? 0 : instanceId;
}

void Game::bagRpcResult(const std::string& method, bool ok, const json& result) {
    tempBagRpcResult(method, ok, result);
    BagState& bag = *inventoryState;
    static const char* const kReloadNow[] = {"useItem",     "useMultiItem", "equipOn",   "equipOff", "moveItem",
                                             "moveItemNum", "bindBagSlot",  "bagToBank", "bankToBag", "bankMove"};
    for (const char* m : kReloadNow) {
        if (method != m) continue;
        // Done for failed calls too, so that slots already changed locally by a drag are brought
        // back in line with the service.
        scheduleInventoryReload(0.0);
        // The two moves within the bag do not touch what is worn, so they skip the equipment
        // refresh.
        if (method != "moveItem" && method != "moveItemNum") bag.equipmentReloadAt = gameTime;
        break;
    }
    // Null, boolean or list results become an empty object, so the field tests below simply find
    // nothing. The equip branch still looks at the raw result for a bare false.
    const json d = result.is_object() ? result : json::object();
    // Stage 0 means no discard is running here, and its answer is ignored. Confirming sets 1, the
    // repeated call or the password sets 2, and the answer to stage 2 returns it to 0.
    if (method == "dropItem" && bag.dropStage > 0) {
        if (isTrue(d, "needSecurityPassword")) {
            bag.bagDialog = kBagDialogDiscardPassword;
            bag.bagDialogItem = bag.dropItemId;
            // The sequence pauses until the player types the password; confirmDialog then resumes
            // it at stage 2.
            bag.dropStage = 0;
        } else if (isTrue(d, "securityPasswordWrong")) {
            bag.dropStage = 0;
            showToast(kWrongPassword);
        } else if (bag.dropStage == 1) {
            // No password was demanded at stage 1, so the same discard is sent a second time and
            // its answer closes the sequence.
            bag.dropStage = 2;
            bagCall(*this, "dropItem", json::array({nullptr, bag.dropItemId}));
        } else {
            bag.dropStage = 0;
        }
        scheduleInventoryReload(kReloadAfterResult);
        bag.bagDirty = true;
    } else if (method == "repairAll") {
        showResultMessage(*this, d);
        bag.equipmentReloadAt = gameTime;
        scheduleInventoryReload(0.0);
    } else if (((method == "repair" || method == "magicWeaponRepair") && bag.resultPending == 1) ||
               (method == "equResolve" && bag.resultPending == 2)) {
        // Cleared on the first matching answer, so that a later one not requested here shows no
        // message from this branch.
        bag.resultPending = 0;
        showResultMessage(*this, d);
        scheduleInventoryReload(kReloadAfterResult);
        bag.bagDirty = true;
    } else if (method == "sellItem") {
        if (isTrue(d, "needSecurityPassword")) {
            bag.bagDialog = kBagDialogSellPassword;
            bag.bagDialogItem = bag.sellItemId;
        } else if (isTrue(d, "securityPasswordWrong")) {
            showToast(kWrongPassword);
        }
        scheduleInventoryReload(kReloadAfterResult);
        bag.bagDirty = true;
    } else if (method == "equipOn") {
        // A refused equip says why: the service's notice of the call, else
        // the result's message, else a fixed text.
        const bool refused = !ok || (result.is_boolean() && !jsonAsBool(result)) || isFalse(d, "ok") ||
                             isFalse(d, "success") || isFalse(d, "flag");
        std::string say = std::move(characterState->lastSayText);
        // The notice is consumed even when the equip succeeded; otherwise a later refusal could
        // show this old text. A moved-from string has no defined content, hence the explicit
        // clear.
        characterState->lastSayText.clear();
        const std::string message = jsonString(d, "message");
        if (refused) showToast(!say.empty() ? say : !message.empty() ? message : "Não foi possível equipar o item.");
    } else if (method == "unlockMoney") {
        std::string say = std::move(characterState->lastSayText);
        characterState->lastSayText.clear();
        const std::string lowered = lowerAscii(say);
        // A call that went through can still carry a refusal in its notice: "Senha incorreta"
        // contains "incorret" and keeps the purse locked. Without any of these signs the answer
        // counts as success.
        const bool wrong = !ok || isFalse(d, "ok") || isFalse(d, "success") ||
                           lowered.find("incorret") != std::string::npos ||
                           lowered.find("invalid") != std::string::npos || lowered.find("errad") != std::string::npos;
        bag.moneyUnlocked = !wrong;
        showToast(!say.empty() ? say : wrong ? kWrongPassword : "Bolsa destrancada. A senha de segurança foi dispensada.");
        bag.bagDirty = true;
    }
}

}  // namespace qz
