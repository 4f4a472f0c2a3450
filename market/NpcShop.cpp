// An NPC's shop: the market's catalogue built from the shop's own document,
// shown in its own window beside the bag; the events that bring shop data;
// the window's actions and list drag; and the per-frame hook of the NPC side
// of the game (dialog view, tap hooks, script, travel watch).
#include "game/Game.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "app/ui/HeldPointer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/WindowDrag.h"
#include "character/CharacterState.h"
#include "inventory/BagGeometry.h"
#include "inventory/InventoryState.h"
#include "market/MarketCatalogue.h"
#include "market/MarketState.h"
#include "market/NpcShopView.h"
#include "net/NetThread.h"
#include "quests/QuestsState.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "util/Numeric.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Design size of the panel, dp, and the item list's area inside it.
constexpr float kShopWidth = 448.8f;
constexpr float kShopHeight = 242.2f;
constexpr float kListLeft = 5.9f, kListRight = 442.8f, kListTop = 24.4f, kListBottom = 189.4f;
// A press that moves farther than this is a drag, not a click.
constexpr float kDragSlop = 6.0f;
constexpr int kMaxQty = 99999;

}  // namespace

float Game::npcShopScale() {
    const float ratio = std::max(ui ? ui->dpRatio() : 1.0f, 0.0001f);
    const float w = renderer ? static_cast<float>(renderer->windowWidth) : 0.0f;
    const float h = renderer ? static_cast<float>(renderer->windowHeight) : 0.0f;
    if (mobile || !inventoryState->bagOpen) return readableShopScale(w, h, ratio, kNpcShopSmallestTextDp);
    return shopScaleBeside(w, h, ratio, besideBagLeftDp(bagScale()), kNpcShopSmallestTextDp);
}

void Game::openNpcShop(int shopId, const std::string& title) {
    if (shopId <= 0) return;
    NpcShopState& s = marketState->npcShop;
    if (!s.npcShopWindow) {
        if (!ui) return;
        s.npcShopWindow = ui->loadDocument("npcshop.rml");
        if (!s.npcShopWindow) return;  // the next open tries again
        s.npcShopZoom = 0.0f;          // a fresh document is drawn at its authored size
        bindActions(s.npcShopWindow, "", [this](const std::string& act, const std::string& id) {
            npcShopAction(act, id);
        });
        if (!s.pointerRoute) {
            s.pointerRoute = std::make_shared<HeldPointer>();
            s.pointerRoute->handle = [this](int phase, float x, float y) { npcShopPointer(phase, x, y); };
            s.pointerRoute->held = [this] { return marketState->npcShop.npcShopDragArmed; };
        }
        routeHeldPointer(s.npcShopWindow, s.pointerRoute);
        bindChange(s.npcShopWindow, "qty", [this](const std::string& value) {
            // Only a value that starts with digits and is above 0 counts.
            const long long typed = std::atoll(value.c_str());
            if (typed > 0) marketState->npcShop.npcShopQty = static_cast<int>(std::min<long long>(typed, kMaxQty));
        });
    }
    // The windows that share the screen area close; the server has answered
    // the last NPC click with a window.
    marketState->marketOpen = false;
    questsState->npcOpen = false;
    questsState->npcClickAnswered = true;

    marketState->npcShopMode = true;
    marketState->npcShopId = shopId;
    s.npcShopTitle = title.empty() ? "loja global" : title;
    marketState->catalogue.npcShopDoc = nullptr;
    marketState->catalogue.marketEntries.clear();
    marketState->catalogue.fromNpcShop = true;
    marketState->shopPage = 0;
    marketState->shopSelected = -1;
    s.npcShopScroll = 0.0f;
    s.npcShopDirty = true;
    setValueById(s.npcShopWindow, "qty", std::to_string(s.npcShopQty));
    if (net) {
        net->apiRequest("/api/bootstrap/shop", "qz:shop", json{{"shopId", shopId}});
        net->apiRequest("/api/bootstrap/inventory", "qz:inventory", nullptr);
    }
    s.npcShopPlacedBag = false;
    if (!mobile && !inventoryState->bagOpen) {
        openBag();
        s.npcShopOpenedBag = true;
    }
}

void Game::npcShopEvent(const std::string& name, const json& data) {
    MarketState& m = *marketState;
    if (name == "qz:shop") {
        const json& shop = jsonMember(data, "shop");
        if (!shop.is_object()) {
            SDL_Log("[loja] documento de loja invalido");
            return;
        }
        const int id = clampToInt<int>(jsonDouble(shop, "shopId"));
        if (id == 0) {
            m.catalogue.globalShopDoc = shop;
            if (!m.npcShopMode) buildMarketEntries();
        } else if (id == m.npcShopId) {
            m.catalogue.npcShopDoc = shop;
            if (m.npcShopMode) {
                buildMarketEntries();
                m.npcShop.npcShopDirty = true;
            }
        } else {
            SDL_Log("[loja] documento da loja %d ignorado: a loja aberta e %d", id, m.npcShopId);
        }
        return;
    }
    if (name != "onShop" && name != "onOpenShop" && name != "npcFuncInit" && name != "onGetLimitShopConfig") return;
    if (!data.is_array() || data.empty()) {
        SDL_Log("[loja] %s sem argumentos", name.c_str());
        return;
    }
    const json& first = data[0];
    if (name == "npcFuncInit") {
        if (first.is_object()) npcDialog(first);
        else SDL_Log("[loja] npcFuncInit sem objeto do NPC");
    } else if (name == "onGetLimitShopConfig") {
        m.catalogue.limitShopConfig = first;
        m.marketNotice.clear();
        buildMarketEntries();
    } else {
        openNpcShop(first.is_number() ? clampToInt<int>(jsonAsDouble(first)) : 0, m.travel.npcGoalName);
    }
}

void Game::npcShopAction(const std::string& act, const std::string& id) {
    MarketState& m = *marketState;
    NpcShopState& s = m.npcShop;
    s.npcShopDirty = true;
    if (act == "close") {
        m.npcShopMode = false;
        buildMarketEntries();  // back to the market's own sources
    } else if (act == "tip-close") {
        m.shopSelected = -1;
    } else if (act == "page") {
        m.shopPage += id == "next" ? 1 : -1;
        s.npcShopScroll = 0.0f;
        m.shopSelected = -1;
    } else if (act == "reload") {
        if (net) net->apiRequest("/api/bootstrap/shop", "qz:shop", json{{"shopId", m.npcShopId}});
    } else if (act == "card") {
        if (s.npcShopDragging) return;
        const int index = std::atoi(id.c_str());
        m.shopSelected = m.shopSelected == index ? -1 : index;
    } else if (act == "buy") {
        if (s.npcShopDragging) return;
        marketBuySlot(std::atoi(id.c_str()));
    }
}

void Game::npcShopPointer(int phase, float x, float y) {
    MarketState& m = *marketState;
    NpcShopState& s = m.npcShop;
    if (!m.npcShopMode || !s.npcShopWindow || isModalOpen() || !ui || !renderer) {
        s.npcShopDragArmed = false;
        return;
    }
    const float r = std::max(ui->dpRatio(), 0.0001f);
    const WindowOffset drag = windowDragOffset(s.npcShopWindow);
    const float W = static_cast<float>(renderer->windowWidth) / r;
    const float H = static_cast<float>(renderer->windowHeight) / r;
    const float scale = std::max(s.npcShopZoom, 0.0001f);
    // The point in the panel's design space (the panel is centred).
    const float lx = (x / r - (W * 0.5f + drag.x)) / scale + kShopWidth * 0.5f;
    const float ly = (y / r - (H * 0.5f + drag.y)) / scale + kShopHeight * 0.5f;
    if (phase == 0) {
        s.npcShopDragArmed = lx >= kListLeft && lx <= kListRight && ly >= kListTop && ly <= kListBottom;
        s.npcShopDragStartScroll = s.npcShopScroll;
        s.npcShopDragStartY = ly;
        s.npcShopDragging = false;
        return;
    }
    if (!s.npcShopDragArmed) return;
    const float d = ly - s.npcShopDragStartY;
    if (std::fabs(d) > kDragSlop) s.npcShopDragging = true;
    if (s.npcShopDragging) {
        s.npcShopScroll = std::clamp(s.npcShopDragStartScroll - d, 0.0f, s.npcShopScrollMax);
        s.npcShopDirty = true;
    }
    if (phase == 2) s.npcShopDragArmed = false;
}

void Game::npcShopScriptTick() {
    MarketState& m = *marketState;
    NpcShopState& s = m.npcShop;
    const bool shopReady = m.npcShopMode && !m.catalogue.marketEntries.empty();
    // The script is free to run while the NPC shop or dialog is open, or the
    // market is (whose own frame runs it, later in this one).
    const bool marketReady = screenState == kScreenMap && m.marketOpen && m.marketDoc && !m.catalogue.marketEntries.empty();
    m.marketScriptPace.frameAt(gameTime, shopReady || questsState->npcOpen || marketReady);
    if (m.marketScript.empty() || !m.marketScriptPace.due(gameTime) || !(shopReady || questsState->npcOpen)) return;
    std::string command = m.marketScript;
    m.marketScript.clear();
    if (const std::size_t semi = command.find(';'); semi != std::string::npos) {
        m.marketScript = command.substr(semi + 1);
        m.marketScriptPace.ran(gameTime, kShopScriptStepSeconds);
        command.resize(semi);
    }
    const bool modal = command.rfind("m:", 0) == 0;
    if (modal) command.erase(0, 2);
    const std::size_t colon = command.find(':');
    const std::string act = command.substr(0, colon);
    const std::string id = colon == std::string::npos ? std::string() : command.substr(colon + 1);
    SDL_Log("[loja] roteiro: %s%s %s", modal ? "m:" : "", act.c_str(), id.c_str());
    if (modal) {
        const auto action = characterState->modalAction;  // the answer may replace the callback
        if (action) action(act, id);
        return;
    }
    if (questsState->npcOpen) {
        npcAction(act, id);
    } else if (act == "buy") {
        marketBuySlot(std::atoi(id.c_str()));
    } else if (act == "card") {
        m.shopSelected = std::atoi(id.c_str());
        s.npcShopDirty = true;
    } else if (act == "scroll") {
        s.npcShopScroll = static_cast<float>(std::atof(id.c_str()));
        s.npcShopDirty = true;
    }
}

void Game::syncNpcShop() {
    syncNpc();
    npcTapTestTick();
    npcShopScriptTick();
    npcTravelTick();
    MarketState& m = *marketState;
    NpcShopState& s = m.npcShop;
    Rml::ElementDocument* doc = s.npcShopWindow;
    if (!doc || !ui || !renderer) return;
    if (s.pointerRoute) keepHeldPointer(ui->context(), doc, *s.pointerRoute);
    InventoryState& bag = *inventoryState;
    const bool visible = screenState == kScreenMap && m.npcShopMode;
    if (visible != ui->isDocumentVisible(doc)) {
        if (visible) ui->showWindow(doc);
        else ui->hideDocument(doc);
        s.npcShopDirty = true;
    }
    const bool trading = m.tradeOpen;
    if (!visible) {
        m.npcShopMode = false;
        // Leaving the map (or any other path that ends the shop) must not
        // leave the shop's slots in the catalogue: the next market would
        // list them and its buy would index them.
        if (m.catalogue.fromNpcShop) buildMarketEntries();
        // The bag goes back to its place, and closes when the shop opened it;
        // the trade window shares the bag, so it is left alone then.
        if (s.npcShopPlacedBag && bag.bagOpen && bag.bagDocument && !trading)
            applyDocOffsetIfPresent(bag.bagDocument, {0.0f, 0.0f});
        if (s.npcShopOpenedBag && bag.bagOpen && !trading) bagClearSelection();
        s.npcShopOpenedBag = false;
        s.npcShopPlacedBag = false;
        return;
    }
    const float r = std::max(ui->dpRatio(), 0.0001f);
    const float W = static_cast<float>(renderer->windowWidth) / r;
    const float scale = npcShopScale();
    applyWinZoom(doc, scale, s.npcShopZoom);
    if (!bag.bagOpen) {
        // Without the bag the shop stands alone, centred again.
        if (s.npcShopPlacedBag) applyDocOffsetIfPresent(doc, {0.0f, 0.0f});
        s.npcShopOpenedBag = false;
        s.npcShopPlacedBag = false;
    } else if (!mobile && !s.npcShopPlacedBag && bag.bagDocument) {
        // The bag moves to the left edge and the shop stands beside the whole
        // bag window; only a screen too narrow for half its size lets the
        // right edge win.
        const float b = bagScale();
        const float K = scale * kShopWidth;
        applyDocOffsetIfPresent(bag.bagDocument, {bagOffsetBesideDp(W, b), 0.0f});
        const float left = std::clamp(besideBagLeftDp(b), kBesideBagMarginDp,
                                      std::max(W - K - kBesideBagMarginDp, kBesideBagMarginDp));
        applyDocOffsetIfPresent(doc, {K * 0.5f + left - W * 0.5f, 0.0f});
        s.npcShopPlacedBag = true;
        bag.bagDirty = true;
    }
    shopHoverTip(doc);
    if (m.marketDirty) {
        m.marketDirty = false;
        s.npcShopDirty = true;
    }
    if (s.npcShopDirty) {
        s.npcShopDirty = false;
        rebuildNpcShop();
    }
}

}  // namespace qz
