// The player trade: asking, opening, filling and locking the offer, the
// password confirmation, the service's pushes and results, the end of a
// trade and the two chat lines that record a finished one. The service runs
// the exchange; the client enforces its places and marks before anything is
// sent and shows what the service says.
#include "market/trade/Trade.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/WindowDrag.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "inventory/InventoryState.h"
#include "market/MarketState.h"
#include "market/trade/TradeText.h"
#include "net/NetThread.h"
#include "panels/pets/PetsState.h"
#include "social/SocialState.h"
#include "util/Json.h"
#include "util/Numeric.h"
#include "world/World.h"
#include "world/WorldState.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Runs a trade from request to finish over one shared TradeState, reached through marketState. An
// accepted request opens the window, the player places items and pets, and locking sends the
// offer. Confirming needs both sides locked and then the password. Results of the player's own
// calls arrive in tradeRpcResult(), while the partner's steps and the end of the trade arrive as
// pushes in tradeEvent(). Both mark the window and change flags, and closeTrade() or forgetTrade()
// ends the trade. logTradeResult() works apart from this flow, on chat text alone.
constexpr std::size_t kTradeItemPlaces = 10;
constexpr std::size_t kTradePetPlaces = 5;
// Farthest a partner may stand, in map units (about five steps).
constexpr float kTradeReach = 270.0f;
constexpr double kTradeReloadDelay = 0.3;
constexpr int kTradeChatChannel = 7;

// logTradeResult() matches these two prefixes byte for byte, trailing space included, so an edit
// here changes which chat lines it recognises.
const char kTradeSentPrefix[] = "Troca: voce ENVIOU para ";
const char kTradeGotPrefix[] = "Troca: voce RECEBEU de ";

// Without a net object the call is dropped and the caller is not told. The outcomes of tradeLock
// and tradeConfirm come back through Game::tradeRpcResult().
void tradeCall(Game& game, const char* method, json args) {
    if (game.net) game.net->rpc(method, std::move(args));
}

void tradeSystemLine(Game& game, const std::string& text) { game.addChatLine(kTradeChatChannel, "", text, 0, 0); }

// A message as a toast and as a system chat line.
void tradeTellBoth(Game& game, const std::string& text) {
    game.showToast(text);
    tradeSystemLine(game, text);
}

// args[i] of a push, when args is a non-empty array that holds it.
const json* tradeArg(const json& args, std::size_t i) {
    return args.is_array() && i < args.size() ? &args[i] : nullptr;
}

// A missing or non-numeric id becomes 0, which tradeEvent() treats as no player.
std::int64_t tradeArgId(const json& args) {
    const json* a = tradeArg(args, 0);
    return a && a->is_number() ? clampToInt<std::int64_t>(jsonAsDouble(*a)) : 0;
}

std::string tradeArgString(const json& args, std::size_t i, const std::string& fallback) {
    const json* a = tradeArg(args, i);
    return a && a->is_string() ? jsonAsString(*a) : fallback;
}

// The pointer leads into scenePlayers itself, so use it at once and do not store it.
const Actor* tradeScenePlayer(Game& game, std::int64_t id) {
    const auto it = game.world->scenePlayers.find(id);
    return it == game.world->scenePlayers.end() ? nullptr : &it->second;
}

// Leading integer of an action id; 0 when it has none, negative taken as 0.
std::size_t tradeIndexOf(const std::string& id) {
    const long long v = std::strtoll(id.c_str(), nullptr, 10);
    return v > 0 ? static_cast<std::size_t>(v) : 0;
}

void tradeMarkBag(Game& game) { game.inventoryState->bagDirty = true; }

}  // namespace

// Checks run from the player's own state to the partner's position, and the first that fails ends
// the request before anything is sent. Nothing is opened here: the window waits for the
// "onTradeAccept" push.
void tradeRequest(Game& game, std::int64_t playerId, const std::string& name) {
    if (playerId <= 0 || playerId == game.player.id) return;
    if (!game.prefEnabled("allowTrade")) {
        game.showToast("Trocas estao desativadas nas configuracoes.");
        return;
    }
    if (game.battle->battleOpen) {
        game.showToast("Termine a batalha antes de negociar.");
        return;
    }
    const Actor* other = tradeScenePlayer(game, playerId);
    // The distance is tested only for a player present in the scene. One who is not there is asked
    // without it.
    if (other) {
        const float dx = other->x - game.player.x, dy = other->y - game.player.y;
        // Offsets of 200 and 180 give about 269.1 and pass; 200 and 190 give about 275.9 and are
        // refused.
        if (std::sqrt(dx * dx + dy * dy) > kTradeReach) {
            const std::string shown = name.empty() ? other->name : name;
            tradeTellBoth(game, "Chegue mais perto de " + shown + " para negociar (até 5 passos).");
            return;
        }
    }
    tradeCall(game, "trade", json::array({nullptr, playerId}));
    const std::string shown = !name.empty() ? name : other ? other->name : std::string("o jogador");
    game.showToast("Pedido de troca enviado para " + shown + ". Aguardando resposta.");
}

void Game::tradeOpenWith(std::int64_t partnerId, const std::string& name) {
    TradeState& t = *marketState;
    // A repeated accept from the same partner must not wipe an offer already being filled.
    if (t.tradeOpen && t.tradePartnerId == partnerId) return;
    t.tradeOpen = true;
    t.tradePartnerId = partnerId;
    t.tradePartnerName = name;
    // The name falls back from the given one to the scene's, then to a fixed word, so the window
    // has something to show.
    if (t.tradePartnerName.empty())
        if (const Actor* other = tradeScenePlayer(*this, partnerId)) t.tradePartnerName = other->name;
    if (t.tradePartnerName.empty()) t.tradePartnerName = "Jogador";
    t.tradeItems.clear();
    t.tradePets.clear();
    t.tradePartnerOffer = json::object();
    t.tradeBagPlaced = t.tradePartnerLocked = t.tradePartnerConfirmed = t.tradeConfirmed = false;
    t.tradePassOpen = t.tradeLocked = t.tradeLockPending = false;
    t.tradeDirty = true;

    // The document is loaded once and kept for later trades, so its actions are bound only on that
    // first load.
    if (!t.tradeDoc && ui) {
        t.tradeDoc = ui->loadDocument("trade.rml");
        if (t.tradeDoc)
            bindActions(t.tradeDoc, "", [this](const std::string& act, const std::string& id) { tradeAction(act, id); });
    }
    if (t.tradeDoc) {
        // A reused document still holds what was typed in the previous trade, so the coin and
        // password fields are reset on each opening.
        for (const char* key : kTradeCoinKeys) setValueById(t.tradeDoc, std::string("c-") + key, "0");
        setValueById(t.tradeDoc, "m-pass", "");
    }

    BagState& bag = *inventoryState;
    // Must be read before openBag() runs, because closeTrade() uses it to tell a bag opened for
    // the trade from one the player already had open.
    t.tradeOpenedBag = !bag.bagOpen;
    if (!bag.bagOpen) openBag();
    bag.bagTipItem = 0;
    bag.bagMenuItem = 0;
    bag.bagToolMode = kBagToolNone;
    bag.bagDirty = true;
}

// True means the trade has dealt with the item, even when it was refused with a toast or is
// already offered. False means there is no open trade or no such item in the bag, so the caller
// may treat the item in its own way.
bool Game::tradeAddItem(std::int64_t instanceId) {
    TradeState& t = *marketState;
    if (!t.tradeOpen || instanceId < 1) return false;
    if (t.tradeLocked) {
        showToast("A oferta está travada.");
        return true;
    }
    const json* item = findBagItem(instanceId);
    if (!item) return false;
    if (tradeItemBound(*item)) {
        showToast("Item fixado não pode ser trocado.");
        return true;
    }
    // A duplicate is accepted silently, so one instance never takes two places.
    if (std::find(t.tradeItems.begin(), t.tradeItems.end(), instanceId) != t.tradeItems.end()) return true;
    if (t.tradeItems.size() < kTradeItemPlaces) {
        t.tradeItems.push_back(instanceId);
        tradeMarkBag(*this);
        t.tradeDirty = true;
        return true;
    }
    // The text spells out the number, so it has to change together with kTradeItemPlaces.
    showToast("As 10 vagas de item estão cheias.");
    return true;
}

// petPlace is a zero-based index into petsState->pets, not a pet id. The return value follows
// tradeAddItem(): true once the trade has dealt with the pet, refused or not.
bool Game::tradeAddPet(int petPlace) {
    TradeState& t = *marketState;
    if (!t.tradeOpen) return false;
    const json& pets = petsState->pets;
    if (!pets.is_array() || petPlace < 0 || static_cast<std::size_t>(petPlace) >= pets.size()) return false;
    if (t.tradeLocked) {
        showToast("A oferta está travada.");
        return true;
    }
    const json& pet = pets[static_cast<std::size_t>(petPlace)];
    const std::int64_t id = tradePetId(pet);
    // A pet without a positive id could not be told apart from the others by the duplicate check,
    // so it is never placed.
    if (id < 1) return true;
    for (const json& offered : t.tradePets)
        if (tradePetId(offered) == id) return true;
    if (tradePetBound(pet)) {
        showToast("Mascote fixado não pode ser trocado.");
        return true;
    }
    if (t.tradePets.size() < kTradePetPlaces) {
        // The whole pet record is copied, unlike items, which are kept as ids. The offer therefore
        // does not depend on the pet list staying as it is.
        t.tradePets.push_back(pet);
        tradeMarkBag(*this);
        t.tradeDirty = true;
        return true;
    }
    showToast("As 5 vagas de mascote estão cheias.");
    return true;
}

bool Game::tradeOfferHasItem(std::int64_t instanceId) {
    const auto& items = marketState->tradeItems;
    return std::find(items.begin(), items.end(), instanceId) != items.end();
}

bool Game::tradeOfferHasPet(std::int64_t petId) {
    // Ids below 1 mean no pet, and must not match an offered record.
    if (petId < 1) return false;
    for (const json& offered : marketState->tradePets)
        if (tradePetId(offered) == petId) return true;
    return false;
}

// Carries out the window's buttons. id matters only for the two removals, where it is the
// zero-based place in the offer; the lock and confirm steps read their input from the document's
// fields.
void Game::tradeAction(const std::string& act, const std::string& id) {
    TradeState& t = *marketState;
    t.tradeDirty = true;
    if (act == "cancel") {
        closeTrade(true);
    } else if (act == "rm-item" || act == "rm-pet") {
        // Once locked, the service holds this offer, so the local lists must stay equal to what
        // was sent.
        if (t.tradeLocked) return;
        const std::size_t index = tradeIndexOf(id);
        // With three items offered, id "2" removes the last one and id "7" changes nothing.
        if (act == "rm-item" && index < t.tradeItems.size())
            t.tradeItems.erase(t.tradeItems.begin() + static_cast<std::ptrdiff_t>(index));
        if (act == "rm-pet" && index < t.tradePets.size())
            t.tradePets.erase(t.tradePets.begin() + static_cast<std::ptrdiff_t>(index));
        tradeMarkBag(*this);
    } else if (act == "lock") {
        // Pressing again while the reply is awaited must not send a second offer.
        if (t.tradeLocked || t.tradeLockPending) return;
        std::vector<std::pair<std::int64_t, const json*>> items;
        items.reserve(t.tradeItems.size());
        // The bag records are looked up only now, so the offer is built from their current
        // contents. An item no longer in the bag is passed on as a null pointer.
        for (const std::int64_t instanceId : t.tradeItems) items.emplace_back(instanceId, findBagItem(instanceId));
        std::string coins[4];
        for (int k = 0; k < 4; ++k) coins[k] = getValueById(t.tradeDoc, std::string("c-") + kTradeCoinKeys[k]);
        json offer = tradeOfferJson(items, t.tradePets, coins);
        t.tradeLockPending = true;
        tradeCall(*this, "tradeLock", json::array({nullptr, std::move(offer)}));
    } else if (act == "confirm") {
        // Asks for the password only when both offers are fixed. After the player has confirmed,
        // pressing again does nothing.
        if (t.tradeLocked && t.tradePartnerLocked) {
            if (!t.tradeConfirmed) t.tradePassOpen = true;
        } else {
            showToast("Os dois precisam travar a oferta antes de confirmar.");
        }
    } else if (act == "m-cancel") {
        t.tradePassOpen = false;
        setValueById(t.tradeDoc, "m-pass", "");
    } else if (act == "m-ok") {
        // The password goes to the service only; it is never logged or kept.
        std::string password = getValueById(t.tradeDoc, "m-pass");
        // An empty password sends nothing and leaves the prompt open.
        if (password.empty()) return;
        setValueById(t.tradeDoc, "m-pass", "");
        // Set before the reply arrives, which keeps the prompt from being opened again meanwhile.
        // tradeRpcResult() takes it back if the service refuses.
        t.tradeConfirmed = true;
        t.tradePassOpen = false;
        tradeCall(*this, "tradeConfirm", json::array({nullptr, std::move(password)}));
    }
}

// Accepts two reply shapes, a bare boolean or an object with "flag" and an optional "info" text.
// With ok true, {"flag": false, "info": "X"} is a failure that shows X, and an object without
// "flag" is a failure too.
void Game::tradeRpcResult(const std::string& method, bool ok, const json& result) {
    if (method != "tradeLock" && method != "tradeConfirm") return;
    TradeState& t = *marketState;
    bool success = false;
    if (result.is_object()) {
        const json* flag = jsonFind(result, "flag");
        if (flag && !flag->is_boolean()) {
            // A reply the service should never send: leave the trade as it is.
            SDL_Log("[troca] resultado de %s malformado: \"flag\" nao e booleano; ignorado", method.c_str());
            return;
        }
        success = ok && flag && jsonAsBool(*flag);
    } else {
        success = ok && result.is_boolean() && jsonAsBool(result);
    }
    const std::string info = result.is_object() ? jsonText(result, "info") : std::string();
    t.tradeDirty = true;
    if (method == "tradeLock") {
        t.tradeLockPending = false;
        // The offer counts as locked only from here on, not from the button press. A refusal
        // leaves it open for changes and another try.
        t.tradeLocked = success;
        if (!success) showToast(info.empty() ? "Não foi possível travar a oferta." : info);
    } else if (!success) {
        // Only failure is handled for tradeConfirm: a confirmed trade stays open until
        // "onTradeSuccess" arrives.
        t.tradeConfirmed = false;
        showToast(info.empty() ? "Não foi possível confirmar." : info);
    }
}

void Game::tradeEvent(const NetEvent& event, const json& data) {
    const std::string& name = event.name;
    // The names handled below all start with "on" and are longer than this limit, so other events
    // leave early.
    if (name.size() < 7 || name.compare(0, 2, "on") != 0) return;
    TradeState& t = *marketState;
    if (name == "onRequestTrade") {
        const std::int64_t id = tradeArgId(data);
        const std::string who = tradeArgString(data, 1, "Jogador");
        // With trades disabled and none open, the request is answered with tradeClear. During an
        // open trade it is only noted in the chat and no social request is added.
        if (prefEnabled("allowTrade") || t.tradeOpen) {
            tradeSystemLine(*this, who + " solicitou troca.");
            if (id > 0 && !t.tradeOpen) addSocialRequest(kSocialRequestTrade, id, who);
        } else {
            tradeCall(*this, "tradeClear", json::array({nullptr}));
        }
        return;
    }
    if (name == "onTradeAccept") {
        const std::int64_t id = tradeArgId(data);
        if (id <= 0) return;
        // The earlier trade is closed without a call to the service, and its state is then
        // replaced by tradeOpenWith().
        if (t.tradeOpen && t.tradePartnerId != id) closeTrade(false);
        tradeOpenWith(id, tradeArgString(data, 1, ""));
        return;
    }
    // Without an open trade only these two pushes have an effect; a late lock, confirm or success
    // is ignored.
    if (!t.tradeOpen) {
        if (name == "onStopTrade") {
            dropSocialRequests(kSocialRequestTrade);
        } else if (name == "onTradeFail") {
            const std::string text = tradeArgString(data, 0, "");
            if (!text.empty()) tradeTellBoth(*this, text);
        }
        return;
    }
    if (name == "onTargetLock") {
        const json* offer = tradeArg(data, 0);
        // A missing or malformed offer becomes an empty object, so tradePartnerOffer is an object
        // in either case.
        t.tradePartnerOffer = offer && offer->is_object() ? *offer : json::object();
        t.tradePartnerLocked = true;
        // A confirmation belongs to the offers it was given for, so a new partner offer cancels
        // both sides' confirmations.
        t.tradePartnerConfirmed = false;
        t.tradeConfirmed = false;
        t.tradeDirty = true;
    } else if (name == "onTargetConfirm") {
        // A partner's confirmation counts only while both offers are locked; otherwise the push is
        // dropped.
        if (t.tradeLocked && t.tradePartnerLocked) {
            t.tradePartnerConfirmed = true;
            t.tradeDirty = true;
        }
    } else if (name == "onTradeSuccess") {
        showToast("Troca concluída.");
        closeTrade(false);
        scheduleInventoryReload(kTradeReloadDelay);
    } else if (name == "onTradeFail" || name == "onStopTrade") {
        std::string text = tradeArgString(data, 0, "");
        if (text.empty()) text = name == "onTradeFail" ? "Troca recusada." : "Troca encerrada.";
        tradeTellBoth(*this, text);
        closeTrade(false);
    }
}

// sendClear is true when the player cancels, and false when the service ended the trade or another
// partner replaces it. A second call finds tradeOpen false and does nothing.
void Game::closeTrade(bool sendClear) {
    TradeState& t = *marketState;
    if (!t.tradeOpen) return;
    if (sendClear) tradeCall(*this, "tradeClear", json::array({nullptr}));
    t.tradeOpen = false;
    t.tradeDirty = true;
    t.tradePassOpen = false;
    // A password typed but never sent must not wait in the hidden window.
    setValueById(t.tradeDoc, "m-pass", "");
    BagState& bag = *inventoryState;
    applyDocOffsetIfPresent(bag.bagDocument, {0.0f, 0.0f});
    // The selection is cleared only if the trade itself opened the bag; one the player had open
    // before keeps its selection.
    if (t.tradeOpenedBag && bag.bagOpen) bagClearSelection();
    t.tradeOpenedBag = false;
    bag.bagDirty = true;
}

// Unlike closeTrade(), this also wipes the partner and the offered lists, and does so even when no
// trade is open.
void forgetTrade(Game& game) {
    TradeState& t = *game.marketState;
    if (t.tradeOpen) applyDocOffsetIfPresent(game.inventoryState->bagDocument, {0.0f, 0.0f});
    t.tradeOpen = false;
    t.tradeDirty = true;
    t.tradePassOpen = false;
    setValueById(t.tradeDoc, "m-pass", "");
    t.tradePartnerId = 0;
    t.tradePartnerName.clear();
    t.tradeItems.clear();
    t.tradePets.clear();
    t.tradePartnerOffer = json::object();
    // The window leaves with the map even when no frame of the map view runs again.
    if (t.tradeDoc && game.ui && game.ui->isDocumentVisible(t.tradeDoc)) game.ui->hideDocument(t.tradeDoc);
}

// Rewrites the two record lines as a loss and a gain. A received line is held in tradeGainLine
// until the next sent line, so the loss is printed first. "Troca: voce ENVIOU para Ana: 3 Pocao"
// becomes "[Dicas]Perder: 3 Pocao". True means the text was one of these records.
bool logTradeResult(Game& game, const std::string& text) {
    const bool sent = text.rfind(kTradeSentPrefix, 0) == 0;
    const bool got = !sent && text.rfind(kTradeGotPrefix, 0) == 0;
    if (!sent && !got) return false;
    // sizeof counts the terminating zero, hence the minus one: the sent prefix has 24 characters
    // in an array of 25.
    const std::size_t prefix = sent ? sizeof kTradeSentPrefix - 1 : sizeof kTradeGotPrefix - 1;
    // Checking for at least two characters first keeps the unsigned subtraction from wrapping
    // round.
    if (text.size() < 2 || text.size() - 2 < prefix) return false;
    // The search starts after the prefix because the prefix has a ": " of its own, right after
    // "Troca".
    const std::size_t colon = text.find(": ", prefix);
    if (colon == std::string::npos) return false;
    const std::string rest = text.substr(colon + 2);
    TradeState& t = *game.marketState;
    if (sent) {
        tradeSystemLine(game, "[Dicas]Perder: " + rest);
        if (!t.tradeGainLine.empty()) {
            tradeSystemLine(game, t.tradeGainLine);
            t.tradeGainLine.clear();
        }
    } else {
        t.tradeGainLine = "[Dicas]Ganhar: " + rest;
        t.tradeGainLineTime = game.gameTime;
    }
    return true;
}

}  // namespace qz
