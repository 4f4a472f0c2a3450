// The market window: opening, the actions of its document, the requests for
// its data, which entries a page lists, and the per-frame driver that also
// runs the recharge and NPC-shop views.
#include <algorithm>
#include <cstdlib>

#include <SDL.h>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "character/CharacterState.h"
#include "game/Game.h"
#include "inventory/InventoryState.h"
#include "market/MarketCatalogue.h"
#include "market/MarketState.h"
#include "market/MarketViews.h"
#include "net/NetThread.h"
#include "rml/Rml.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Must match isBundle in MarketViews.cpp, or an entry would be listed as one kind and drawn as the
// other.
bool isBundleEntry(const MarketEntry& e) { return e.bundleCount >= 1; }

// Picks the page that the next rebuild shows (the banner entry, the cards).
MarketPageView choosePage(Game& game) {
    MarketState& m = *game.marketState;
    const std::vector<MarketEntry>& entries = m.catalogue.marketEntries;
    MarketPageView view;
    std::vector<int> list = game.marketList(m.marketTab);
    // A tab without entries falls back to "all" and changes the stored tab too, so the tab row
    // matches the cards. During a search the empty result is kept, so that the player sees that
    // nothing matched.
    if (list.empty() && m.marketTab != "all" && !entries.empty() && m.marketSearch.empty()) {
        m.marketTab = "all";
        m.shopPage = 0;
        list = game.marketList("all");
    }
    std::vector<int> candidates;
    // Only the "destaque" tab without a search has a banner; elsewhere featured entries appear as
    // ordinary cards.
    if (m.marketTab == "destaque" && m.marketSearch.empty())
        for (const int i : list)
            if (entries[static_cast<std::size_t>(i)].featured) candidates.push_back(i);
    const int n = static_cast<int>(candidates.size());
    if (n > 0) {
        // The step counter grows or falls without limit, and % keeps its sign, so n is added
        // before the second %. Step -1 with 3 candidates gives -1 + 3 = 2, the last one.
        view.bannerPosition = ((m.marketBannerStep % n) + n) % n;
        view.banner = candidates[static_cast<std::size_t>(view.bannerPosition)];
        view.bannerCount = n;
        // Taken out of the list so that the banner's entry does not appear a second time as a
        // card; the other candidates stay.
        list.erase(std::remove(list.begin(), list.end(), view.banner), list.end());
    }
    // The grid has four rows of four, and the banner takes up one row. Changing these numbers
    // means checking the positions in writeCard.
    const int perPage = view.banner >= 0 ? 12 : 16;
    // Rounds up: 25 entries at 12 per page give 36 / 12 = 3 pages. An empty list gives 0, which is
    // raised to 1 for display.
    const int pages = (static_cast<int>(list.size()) + perPage - 1) / perPage;
    view.pages = std::max(pages, 1);
    // The page buttons change shopPage without checking it, and a search may shorten the list, so
    // the page is brought into range here, before it is used below and by the view.
    m.shopPage = std::clamp(m.shopPage, 0, std::max(pages - 1, 0));
    const std::size_t first = static_cast<std::size_t>(m.shopPage) * static_cast<std::size_t>(perPage);
    for (std::size_t i = first; i < list.size() && i < first + static_cast<std::size_t>(perPage); ++i)
        view.cards.push_back(list[i]);
    return view;
}

void rebuildMarket(Game& game) {
    MarketState& m = *game.marketState;
    // Must come before the markup is built, since it may also change the tab and the page that the
    // view reads from the state.
    const MarketPageView view = choosePage(game);
    setRmlById(m.marketDoc, "dyn", marketViewRml(game, view));
    // shopSelected is -1 when no tip is wanted, and an index kept from a longer catalogue may lie
    // past the end; both hide the tip.
    const bool tip = m.shopSelected >= 0 && m.shopSelected < static_cast<int>(m.catalogue.marketEntries.size());
    setPropertyById(m.marketDoc, "tip", "display", tip ? "block" : "none");
    if (tip) {
        setRmlById(m.marketDoc, "tip-in",
                   game.marketTipRml(m.catalogue.marketEntries[static_cast<std::size_t>(m.shopSelected)]));
        placeShopTip(m.marketDoc, m.shopSelected);
    }
}

// One command of the market's automation hook, when one is due.
void runMarketScript(Game& game) {
    MarketState& m = *game.marketState;
    // Nothing is taken from the script while the catalogue is empty, so its commands wait for the
    // data.
    if (m.marketScript.empty() || m.catalogue.marketEntries.empty() || !m.marketScriptPace.due(game.gameTime)) return;
    std::string command = std::move(m.marketScript);
    // A moved-from string has no guaranteed content, so it is cleared; otherwise the last command
    // might run again.
    m.marketScript.clear();
    if (const std::size_t semi = command.find(';'); semi != std::string::npos) {
        // "tab:pet;page:next" runs "tab:pet" now and stores "page:next" for later. The rest is
        // stored before the command runs, and the pause is set only when a ";" follows.
        m.marketScript = command.substr(semi + 1);
        m.marketScriptPace.ran(game.gameTime, kShopScriptStepSeconds);
        command.resize(semi);
    }
    // The prefix picks the receiver: "m:" the shared dialog, "b:" the buy dialog, and without one
    // the market itself.
    const bool modal = command.rfind("m:", 0) == 0, buy = command.rfind("b:", 0) == 0;
    if (modal || buy) command.erase(0, 2);
    // Only the first colon separates, so "find:a:b" searches for "a:b". A command without a colon
    // has an empty id.
    const std::size_t colon = command.find(':');
    const std::string act = command.substr(0, colon);
    const std::string id = colon == std::string::npos ? std::string() : command.substr(colon + 1);
    SDL_Log("[loja] roteiro: %s%s %s", modal ? "m:" : (buy ? "b:" : ""), act.c_str(), id.c_str());
    if (modal) {
        // The shared dialog's callback, called through a copy: it may close
        // or replace the dialog while it runs.
        const auto answer = game.characterState->modalAction;
        if (answer) answer(act, id);
    } else if (buy) {
        game.marketBuyAction(act, id);
    } else if (act == "buyname") {
        // Buys the first entry in catalogue order whose name contains the text. Unlike the search,
        // this comparison is exact about case and accents.
        const std::vector<MarketEntry>& entries = m.catalogue.marketEntries;
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].name.find(id) != std::string::npos) {
                game.marketBuySlot(static_cast<int>(i));
                break;
            }
    } else if (act == "find") {
        // The text goes into both the state and the visible field, so the two agree before the
        // search action reads the state.
        m.marketSearch = id;
        setValueById(m.marketDoc, "q", id);
        game.marketAction("search", "");
    } else {
        game.marketAction(act, id);
    }
}

}  // namespace

void Game::openMarket() {
    MarketState& m = *marketState;
    // The document is loaded and its handlers bound on the first opening only; binding again would
    // run each action twice. The handlers capture this, so they depend on the Game outliving them.
    if (!m.marketDoc && ui) {
        m.marketDoc = ui->loadDocument("market.rml");
        bindActions(m.marketDoc, "", [this](const std::string& act, const std::string& id) { marketAction(act, id); });
        // Typing stores the text and returns to the first page but does not mark the window dirty;
        // the cards follow at the next rebuild, for example after Enter.
        bindChange(m.marketDoc, "q", [this](const std::string& value) {
            marketState->marketSearch = value;
            marketState->shopPage = 0;
        });
        bindEnter(m.marketDoc, "q", [this] { marketAction("search", ""); });
    }
    // The market and the NPC shop share one catalogue. After a visit to an NPC it has to be
    // rebuilt, or the market would list that shop's items.
    if (m.npcShopMode) {
        m.npcShopMode = false;
        buildMarketEntries();
    }
    m.marketOpen = true;
    m.marketDirty = true;
    // The selection is a catalogue index and may mean another entry after a rebuild, so the window
    // opens without a tip.
    m.shopSelected = -1;
    setValueById(m.marketDoc, "q", m.marketSearch);
    marketRequestData(true);
}

void Game::openMarketTab(const std::string& key) {
    openMarket();
    // An empty key opens the window on the tab used last. The tab is set after openMarket, and the
    // page and tip are reset because they belonged to the previous list.
    if (key.empty()) return;
    MarketState& m = *marketState;
    m.marketTab = key;
    m.shopPage = 0;
    m.shopSelected = -1;
    m.marketDirty = true;
}

// Only sends the requests and returns without waiting, so the window first shows what the
// catalogue already holds. Without a connection it does nothing.
void Game::marketRequestData(bool withConfigs) {
    if (!net) return;
    net->apiRequest("/api/bootstrap/shop", "qz:shop", json{{"shopId", 0}});
    if (withConfigs) {
        sendRpc("getLimitShopConfig", json::array({nullptr}));
        net->rpc("getVipShopConfig", json::array({nullptr}));
    }
    net->apiRequest("/api/bootstrap/inventory", "qz:inventory", nullptr);
}

void Game::marketAction(const std::string& act, const std::string& id) {
    MarketState& m = *marketState;
    // Set for every action, known or not. The markup is not touched here; syncMarket rebuilds it
    // once, however many actions came before.
    m.marketDirty = true;
    if (act == "close") {
        // Only the flag changes; syncMarket compares it with the document's visibility and hides
        // the window.
        m.marketOpen = false;
    } else if (act == "tip-close") {
        m.shopSelected = -1;
    } else if (act == "tab") {
        m.marketTab = id;
        m.shopPage = 0;
        m.shopSelected = -1;
        m.marketBannerStep = 0;
    } else if (act == "banner") {
        // No wrapping here: choosePage reduces the step to the number of candidates, which is not
        // known at this point.
        m.marketBannerStep += id == "next" ? 1 : -1;
        m.shopSelected = -1;
    } else if (act == "side" && id == "search") {
        if (m.marketDoc)
            if (Rml::Element* q = m.marketDoc->GetElementById("q")) q->Focus();
        if (!m.marketSearch.empty()) {
            m.marketTab = "search";
            m.shopPage = 0;
        }
    } else if (act == "side") {
        m.marketTab = id;
        m.shopPage = 0;
        m.shopSelected = -1;
    } else if (act == "search") {
        m.marketTab = m.marketSearch.empty() ? "destaque" : "search";
        m.shopPage = 0;
        m.shopSelected = -1;
    } else if (act == "page") {
        // May go below 0 or past the end for a moment; choosePage clamps it at the next rebuild.
        m.shopPage += id == "next" ? 1 : -1;
        m.shopSelected = -1;
    } else if (act == "recharge") {
        openRecharge();
    } else if (act == "card") {
        const int index = std::atoi(id.c_str());
        // A second click on the same card closes its tip.
        m.shopSelected = m.shopSelected == index ? -1 : index;
    } else if (act == "buy") {
        marketBuySlot(std::atoi(id.c_str()));
    }
}

std::vector<int> Game::marketList(const std::string& tab) {
    const MarketState& m = *marketState;
    const std::vector<MarketEntry>& entries = m.catalogue.marketEntries;
    // The search text and the entries are both folded, so "pocao" also finds "Poção".
    const std::string search = foldAccents(m.marketSearch);
    // Entries with sellType 5 are never listed, so a featured one among them must not count here.
    const bool anyFeatured = std::any_of(entries.begin(), entries.end(),
                                         [](const MarketEntry& e) { return e.featured && e.sellType != 5; });
    std::vector<int> out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const MarketEntry& e = entries[i];
        if (e.sellType == 5) continue;
        bool show = false;
        if (isBundleEntry(e)) {
            // Bundles appear only under "destaque", "promo" and a search with text; "all" and the
            // category tabs leave them out. Their placement decides between the first two.
            show = (tab == "destaque" && e.placement != "promo") || (tab == "promo" && e.placement == "promo") ||
                   (tab == "search" && !search.empty());
        } else if (tab == "all") {
            show = true;
        } else if (tab == "destaque") {
            // When nothing is featured, the tab lists every entry that is not a bundle.
            show = e.featured || !anyFeatured;
        } else if (tab == "promo") {
            show = e.sellType == 2 || e.promoActive;
        } else if (tab == "new") {
            show = e.sellType == 4;
        } else if (tab == "limit") {
            show = e.source == 1 || e.sellType == 3 || e.stock > 0.0;
        } else if (tab == "search") {
            show = !search.empty();
        } else {
            // The remaining keys, such as "pet" or "gem", are category names, so they must be
            // spelled exactly as in MarketEntry::category.
            show = e.category == tab;
        }
        // The search text narrows every tab, not just "search". It may match the name or part of
        // either number: "12" finds item 312. Bundles are also searched by their contents.
        if (show && !search.empty()) {
            std::string match = e.name + " " + std::to_string(e.itemId) + " " + std::to_string(e.shopSlotId);
            if (isBundleEntry(e)) match += " " + e.bundleText;
            show = foldAccents(match).find(search) != std::string::npos;
        }
        if (show) out.push_back(static_cast<int>(i));
    }
    return out;
}

void Game::syncMarket() {
    // These two run before the early return below, so they work even if the market has never been
    // opened.
    syncRecharge();
    syncNpcShop();
    MarketState& m = *marketState;
    if (!m.marketDoc || !ui) {
        // Without a document the request to open is dropped, so the flag does not claim a window
        // that cannot be shown.
        m.marketOpen = false;
        return;
    }
    const bool inMap = screenState == kScreenMap;
    // Leaving the map hides the window but keeps marketOpen, so it comes back with the map.
    const bool visible = inMap && m.marketOpen;
    // Compares with the document's real state, so showing or hiding is done only on a change and
    // not every frame.
    if (visible != ui->isDocumentVisible(m.marketDoc)) {
        if (visible) ui->showWindow(m.marketDoc);
        else ui->hideDocument(m.marketDoc);
        m.marketDirty = true;
    }
    if (visible && renderer) {
        // The cards' second line is the smallest text the view writes.
        constexpr float kSmallestTextDp = 5.3f;
        applyWinZoom(m.marketDoc,
                     readableShopScale(static_cast<float>(renderer->windowWidth),
                                       static_cast<float>(renderer->windowHeight), ui->dpRatio(), kSmallestTextDp),
                     m.marketLastScale);
    }
    // The buy dialog is a document of its own and would stay on screen outside the map. This must
    // come before the return for a hidden market.
    if (m.buyDoc && !inMap && ui->isDocumentVisible(m.buyDoc)) ui->hideDocument(m.buyDoc);
    if (!visible) return;
    // Runs before the dirty check, so what a command changes is drawn in the same frame.
    runMarketScript(*this);
    shopHoverTip(m.marketDoc);
    // An applied inventory brings new balances, which the window shows.
    if (inventoryState->marketBagRefresh) {
        inventoryState->marketBagRefresh = false;
        m.marketDirty = true;
    }
    if (m.marketDirty) {
        // Cleared before the rebuild, so a request made while rebuilding is kept for the next
        // frame.
        m.marketDirty = false;
        rebuildMarket(*this);
    }
}

}  // namespace qz
