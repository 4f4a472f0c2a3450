// The trade window "trade.rml" beside the bag: shown while a trade is open
// in the map outside a battle, placed right of the bag (which it moves to
// the left edge), scaled to the room left, and rebuilt from the trade state
// on the frames that changed it. Also the automation hooks of the trade.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/WindowDrag.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "hud/chat/LinkTokens.h"
#include "inventory/BagGeometry.h"
#include "inventory/InventoryState.h"
#include "market/MarketState.h"
#include "market/MarketViews.h"
#include "market/trade/Trade.h"
#include "market/trade/TradeText.h"
#include "panels/pets/PetsState.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/Numeric.h"
#include "util/TestHooks.h"
#include "world/World.h"

namespace qz {

namespace {

using json = nlohmann::json;

// The window's base box and the bag's, in dp.
constexpr float kTradeWinWidth = 328.0f;
constexpr float kTradeWinHeight = 392.0f;
constexpr float kTradeBagWidth = kBagWindowWidth;
constexpr float kTradeBagHeight = kBagWindowHeight;
// Seconds of game time the gain line waits before it is shown.
constexpr double kTradeGainHold = 0.3;
// Game time in the map before the automation hooks start.
constexpr double kTradeHookStart = 9.0;
// Seconds of game time between the opened trade and the filled offer, and again before the lock.
constexpr double kTradeHookStep = 2.5;

// The format must hold exactly one conversion for a double; text beyond 47 characters is cut.
std::string tradeFormat(const char* format, double value) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

const json& tradeItemsOf(const json& inventory) { return jsonMember(inventory, "items"); }

// The hidden-then-shown gain line: released once its partner line had its chance.
void tradeReleaseGainLine(Game& game) {
    // A line held at game time 10.0 is shown on the first frame later than 10.3. An empty text
    // means that nothing is held.
    TradeState& t = *game.marketState;
    if (t.tradeGainLine.empty() || game.gameTime - t.tradeGainLineTime <= kTradeGainHold) return;
    const std::string line = std::move(t.tradeGainLine);
    // A moved-from string has no guaranteed content, so it is cleared explicitly; otherwise the
    // next frame could show the line again.
    t.tradeGainLine.clear();
    game.addChatLine(7, "", line, 0, 0);
}

// Sends one made-up pair of trade result lines, built from real pet and item records so that their
// link tokens can be seen in the chat.
void tradeChatTestHook(Game& game) {
    TradeState& t = *game.marketState;
    if (t.tradeChatTestDone || !testHooks().tradeChattest) return;
    if (game.screenState != kScreenMap || game.gameTime <= kTradeHookStart) return;
    const json& items = tradeItemsOf(game.inventory);
    // Returns before the done flag is set, so the hook tries again on later frames until the bag
    // has items.
    if (!items.is_array() || items.empty()) return;
    t.tradeChatTestDone = true;
    const std::string partner = "Parceiro";
    std::string gains;
    const json& pets = game.petsState->pets;
    if (pets.is_array() && !pets.empty()) {
        const json& pet = pets[0];
        const json& data = jsonMember(pet, "data");
        const std::string token = petLinkTokenFromJson(data.is_object() ? data : pet);
        if (!token.empty()) gains = token + ", ";
    }
    gains += "1500 Ouro";
    std::string losses;
    // Takes the first item that yields a link token; when none does, the loss line names coins
    // alone.
    for (const json& item : items) {
        losses = itemLinkTokenFromJson(item);
        if (!losses.empty()) break;
    }
    losses = losses.empty() ? std::string("200 Prata") : losses + ", 200 Prata";
    logTradeResult(game, "Troca: voce RECEBEU de " + partner + ": " + gains);
    logTradeResult(game, "Troca: voce ENVIOU para " + partner + ": " + losses);
    SDL_Log("TROCA chat teste: enviado");
}

// Plays one side of a trade over many frames: it asks the partner once, then tradeTestStep moves
// from filling the offer to locking it to logging the partner's lock. Each call does at most one
// stage and returns, so the game keeps running in between.
void tradeTestHook(Game& game) {
    TradeState& t = *game.marketState;
    const char* value = testHooks().tradeTest.get();
    if (!value || game.screenState != kScreenMap || game.gameTime <= kTradeHookStart) return;
    if (!t.tradeTestAsked) {
        t.tradeTestAsked = true;
        // Text that is not a number gives 0 and sends no request. The later steps still run if a
        // trade gets opened in another way.
        const long long id = std::atoll(value);
        if (id >= 1) tradeRequest(game, id, "");
        return;
    }
    const json& items = tradeItemsOf(game.inventory);
    if (!t.tradeOpen || !items.is_array() || items.empty()) return;
    if (t.tradeTestStep == 0) {
        // The timer starts on the first frame that sees the open trade with items in the bag: seen
        // at 12.0, the offer is filled from 14.5 and locked from 17.0.
        if (t.tradeTestAt <= 0.0) t.tradeTestAt = game.gameTime + kTradeHookStep;
        if (game.gameTime < t.tradeTestAt) return;
        t.tradeTestStep = 1;
        t.tradeTestAt = game.gameTime + kTradeHookStep;
        for (const json& item : items) {
            const std::int64_t id = jsonId(item, "instanceId");
            // Bound items and records without a usable instance id are passed over; the loop ends
            // after the first item that qualifies.
            if (id < 1 || tradeItemBound(item)) continue;
            const int slot = jsonInt(item, "slotId");
            // Two taps, as the window's hint asks of the player. The log between them tells
            // whether the first tap opened the item's tip and how many items were offered by then.
            game.bagTapItem(id, slot);
            SDL_Log("TROCA teste: 1 toque -> ficha=%d vagas=%zu", game.inventoryState->bagTipItem == id ? 1 : 0,
                    t.tradeItems.size());
            game.bagTapItem(id, slot);
            break;
        }
        const json& pets = game.petsState->pets;
        if (pets.is_array() && !pets.empty()) {
            // The pet at index 0 gets the same two taps, through the bag's action path.
            game.bagItemAction("pet", "0");
            game.bagItemAction("pet", "0");
        }
        setValueById(t.tradeDoc, "c-gold", "1500");
        SDL_Log("TROCA teste: cid %lld oferta itens=%zu mascotes=%zu petList=%zu",
                static_cast<long long>(game.player.id), t.tradeItems.size(), t.tradePets.size(),
                pets.is_array() ? pets.size() : std::size_t{0});
    } else if (t.tradeTestStep == 1 && game.gameTime >= t.tradeTestAt) {
        t.tradeTestStep = 2;
        game.tradeAction("lock", "");
        SDL_Log("TROCA teste: travar");
    } else if (t.tradeTestStep == 2 && t.tradePartnerLocked) {
        // This step has no time limit: it waits for the partner's lock for as long as the trade
        // stays open.
        t.tradeTestStep = 3;
        const json& list = jsonMember(t.tradePartnerOffer, "itemList");
        SDL_Log("TROCA teste: parceiro travou itens=%zu", list.is_array() || list.is_object() ? list.size() : 0);
    }
}

// One side's 15 cells: ten items, then five pets.
std::string tradeGridRml(const std::vector<const json*>& items, const std::vector<const json*>& pets,
                         bool withActions) {
    std::string out;
    for (int i = 0; i < 10; ++i) {
        const json* item = static_cast<std::size_t>(i) < items.size() ? items[static_cast<std::size_t>(i)] : nullptr;
        // The cell index is the item's place in the offer and goes out as data-id with the remove
        // action. An empty cell gets no action and is a plain div.
        out += tradeItemCellRml(item, tradeCellStyle(i / 5, i % 5), withActions && item ? "rm-item" : "", i);
    }
    for (int j = 0; j < 5; ++j) {
        const json* pet = static_cast<std::size_t>(j) < pets.size() ? pets[static_cast<std::size_t>(j)] : nullptr;
        out += tradePetCellRml(pet, tradeCellStyle(2, j), withActions && pet ? "rm-pet" : "", j);
    }
    return out;
}

// Writes the whole window from the trade state. W and H are the screen in dp and Q is the bag's
// scale; the document must be loaded.
void tradeRebuild(Game& game, float W, float H, float Q) {
    TradeState& t = *game.marketState;
    Rml::ElementDocument* doc = t.tradeDoc;
    // The scale is the smaller of two fits, the width left beside the bag and the bag's drawn
    // height, but never below 1. With 400 dp of room and a bag 500 dp high, 400 / 328 = 1.220 wins
    // over 500 / 392 = 1.276.
    const float s = std::max(1.0f, std::min((W - 8.0f - kTradeBagWidth * Q - 24.0f - 6.0f) / kTradeWinWidth,
                                            kTradeBagHeight * Q / kTradeWinHeight));
    if (Rml::Element* win = doc->GetElementById("win")) {
        setPropertyById(doc, "win", "transform", tradeFormat("scale(%.3f)", s));
        // Scaling from the top left corner keeps left and top true for the drawn window;
        // isOverTradeWindow relies on this as well.
        setPropertyById(doc, "win", "transform-origin", "0 0");
        // The factor is also kept as data-scale, because the element's layout size does not
        // include the transform and isOverTradeWindow has to multiply it in.
        const std::string scale = tradeFormat("%.3f", s);
        if (win->GetAttribute("data-scale") != scale) win->SetAttribute("data-scale", scale);
    }
    // 32 is the bag's 8 dp margin plus a 24 dp gap. The upper bound keeps 6 dp free at the right
    // edge; it is itself held at 6 or more because std::clamp requires the low bound not to exceed
    // the high one.
    const float left =
        std::clamp(kTradeBagWidth * Q + 32.0f, 6.0f, std::max(W - kTradeWinWidth * s - 6.0f, 6.0f));
    // Centred by its drawn height, but at least 4 dp from the top on a low screen.
    const float top = std::max(H * 0.5f - kTradeWinHeight * 0.5f * s, 4.0f);
    setPropertyById(doc, "win", "left", tradeFormat("%.1fdp", left));
    setPropertyById(doc, "win", "top", tradeFormat("%.1fdp", top));

    setTextById(doc, "title", "Negociar com " + t.tradePartnerName);
    setTextById(doc, "pa-n", t.tradePartnerName);
    game.setTradeStateBadge("me-st", t.tradeLocked, t.tradeConfirmed);
    game.setTradeStateBadge("pa-st", t.tradePartnerLocked, t.tradePartnerConfirmed);

    std::vector<const json*> myItems, myPets;
    // An item no longer found gives a null pointer that still takes its place, so the cells after
    // it keep indices that match tradeItems.
    for (const std::int64_t id : t.tradeItems) myItems.push_back(game.findBagItem(id));
    for (const json& pet : t.tradePets) myPets.push_back(&pet);
    // The remove actions disappear once our offer is locked, so the cells can no longer be clicked
    // to change it.
    setRmlById(doc, "me-grid", tradeGridRml(myItems, myPets, !t.tradeLocked));

    const json& offer = t.tradePartnerOffer;
    // These lists own copies of the records, and the grids below take pointers into them, so they
    // must stay alive and unchanged until the markup is built.
    const std::vector<json> partnerItems =
        jsonElements(jsonHas(offer, "itemList") ? jsonMember(offer, "itemList") : jsonMember(offer, "items"));
    const std::vector<json> partnerPets = jsonElements(jsonMember(offer, "petList"));
    std::vector<const json*> paItems, paPets;
    for (const json& item : partnerItems) paItems.push_back(&item);
    for (const json& pet : partnerPets) paPets.push_back(&pet);
    setRmlById(doc, "pa-grid", tradeGridRml(paItems, paPets, false));

    // Our typed text stays in the "c-" field, which is hidden after the lock while "v-" shows the
    // amount read from it: "1500" appears as "1.500". The partner's amounts come from the pushed
    // offer, and a missing one shows "0".
    for (const char* key : kTradeCoinKeys) {
        const std::string field = std::string("c-") + key, shown = std::string("v-") + key;
        setPropertyById(doc, field, "display", t.tradeLocked ? "none" : "block");
        setPropertyById(doc, shown, "display", t.tradeLocked ? "block" : "none");
        if (t.tradeLocked) setTextById(doc, shown, tradeAmountText(tradeAmountFromText(getValueById(doc, field))));
        setTextById(doc, std::string("p-") + key,
                    tradeAmountText(clampToInt<std::int64_t>(jsonNumberOr(offer, key, 0.0))));
    }

    setTextById(doc, "b-lock", t.tradeLocked ? "Travada" : t.tradeLockPending ? "Travando..." : "Travar");
    setClassById(doc, "b-lock", "off", t.tradeLocked);
    // Confirming is offered only when both sides are locked and our own confirmation is not out
    // yet.
    const bool ready = t.tradeLocked && t.tradePartnerLocked && !t.tradeConfirmed;
    setClassById(doc, "b-conf", "off", !ready);
    setClassById(doc, "b-conf", "gold", ready);

    std::string hint;
    // The later stages are tested first, since the conditions of the earlier ones can hold for
    // them too.
    if (t.tradeConfirmed) hint = "Esperando " + t.tradePartnerName + " confirmar.";
    else if (t.tradeLocked && t.tradePartnerLocked) hint = "Os dois travaram. Confira a oferta e confirme com a senha.";
    else if (t.tradeLocked) hint = "Oferta travada. Esperando " + t.tradePartnerName + " travar.";
    else hint = "Toque 2 vezes (ou arraste) um item ou mascote da Bolsa para a vaga. Digite o valor das moedas.";
    setTextById(doc, "hint", hint);

    setPropertyById(doc, "veil", "display", t.tradePassOpen ? "block" : "none");
    setPropertyById(doc, "modal", "display", t.tradePassOpen ? "block" : "none");
    if (t.tradePassOpen)
        setTextById(doc, "m-text",
                    "Informe a senha de segurança para confirmar a troca com " + t.tradePartnerName + ".");
}

}  // namespace

// Confirmed takes precedence over locked, so the text and the two classes agree: with both flags
// set the badge reads "CONFIRMOU" and carries "conf" without "trav".
void Game::setTradeStateBadge(const std::string& elementId, bool locked, bool confirmed) {
    Rml::ElementDocument* doc = marketState->tradeDoc;
    setTextById(doc, elementId, confirmed ? "CONFIRMOU" : locked ? "TRAVADA" : "MONTANDO");
    setClassById(doc, elementId, "trav", locked && !confirmed);
    setClassById(doc, elementId, "conf", confirmed);
}

// Takes the point in the same pixel coordinates as the element offsets. The edges count as inside,
// and without an open, loaded window the answer is false.
bool Game::isOverTradeWindow(float x, float y) {
    const TradeState& t = *marketState;
    if (!t.tradeOpen || !t.tradeDoc) return false;
    Rml::Element* win = t.tradeDoc->GetElementById("win");
    if (!win) return false;
    const Rml::Vector2f at = win->GetAbsoluteOffset();
    // Layout width times scale gives the drawn width: 328 at 1.22 covers about 400. Before the
    // first rebuild has set the attribute, 1 is used.
    const float k = win->GetAttribute("data-scale", 1.0f);
    return x >= at.x && x <= at.x + win->GetOffsetWidth() * k && y >= at.y && y <= at.y + win->GetOffsetHeight() * k;
}

// Runs once a frame. The held chat line and the hooks come before the document check, so they work
// with no trade window loaded.
void syncTrade(Game& game) {
    tradeReleaseGainLine(game);
    tradeChatTestHook(game);
    tradeTestHook(game);

    TradeState& t = *game.marketState;
    Rml::ElementDocument* doc = t.tradeDoc;
    if (!doc || !game.ui) return;
    const bool inBattle = game.battle->battleOpen;
    const bool shown = t.tradeOpen && game.screenState == kScreenMap && !inBattle;
    // Visibility is changed only when it differs from the wanted state, and either change asks for
    // a rebuild.
    if (shown != game.ui->isDocumentVisible(doc)) {
        if (shown) game.ui->showWindow(doc);
        else game.ui->hideDocument(doc);
        t.tradeDirty = true;
    }
    // The window has already been hidden above when a battle ends the trade; the return keeps the
    // rest of the frame from working on the closed trade.
    if (t.tradeOpen && inBattle) {
        game.closeTrade(true);
        return;
    }
    // Leaves tradeDirty set, so changes made while the window is hidden are drawn when it returns.
    if (!shown) return;

    BagState& bag = *game.inventoryState;
    // The bag is needed to fill the offer, so one closed during the trade is opened again on the
    // next frame.
    if (!bag.bagOpen) {
        game.openBag();
        t.tradeOpenedBag = true;
        // A bag closed and opened again is back in its own place: move it aside anew.
        t.tradeBagPlaced = false;
    }
    // The floor of 0.5 keeps the divisions below away from zero. A 1920 pixel width at ratio 1.5
    // gives W = 1280 dp.
    const float N = std::max(game.ui->dpRatio(), 0.5f);
    const float W = game.renderer ? static_cast<float>(game.renderer->pixelWidth()) / N : 0.0f;
    const float H = game.renderer ? static_cast<float>(game.renderer->pixelHeight()) / N : 0.0f;
    const float Q = game.bagScale();
    if (bag.bagDocument && !t.tradeBagPlaced) {
        // The offset is counted from a centred bag. With W = 1280 and a drawn width of 400 its own
        // left edge is 440, so -432 brings it to 8 dp. Doing this once leaves a later move of the
        // bag alone.
        applyDocOffsetIfPresent(bag.bagDocument, {8.0f - (W * 0.5f - Q * kTradeBagWidth * 0.5f), 0.0f});
        t.tradeBagPlaced = true;
    }
    if (!t.tradeDirty) return;
    // Cleared before the rebuild, so a change flagged while it runs is kept for the next frame.
    t.tradeDirty = false;
    tradeRebuild(game, W, H, Q);
}

// True means that the step belonged to the trade, even if it had no effect; false leaves it to
// other handlers.
bool tradeScriptStep(Game& game, const std::string& step) {
    TradeState& t = *game.marketState;
    const bool ours = step.rfind("tradeset:", 0) == 0 || step.rfind("trade:", 0) == 0;
    if (!ours) return false;
    // Like a click, a step reaches only a window that is there.
    if (!t.tradeOpen) {
        SDL_Log("OPEN %s: nenhuma troca aberta", step.c_str());
        return true;
    }
    if (step.rfind("tradeset:", 0) == 0) {
        const std::string rest = step.substr(9);
        // "tradeset:c-gold=1500" puts 1500 into the field "c-gold". The first "=" splits, so the
        // value may contain more; without one the step does nothing.
        const std::size_t eq = rest.find('=');
        if (eq != std::string::npos) setValueById(t.tradeDoc, rest.substr(0, eq), rest.substr(eq + 1));
        return true;
    }
    if (step.rfind("trade:", 0) == 0) {
        const std::string rest = step.substr(6);
        const std::size_t colon = rest.find(':');
        // "trade:rm-item:2" runs "rm-item" with "2". Without a second colon substr takes the whole
        // rest and the argument is empty.
        game.tradeAction(rest.substr(0, colon), colon == std::string::npos ? std::string() : rest.substr(colon + 1));
        return true;
    }
    return false;
}

}  // namespace qz
