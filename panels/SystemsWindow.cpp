// The systems window: a game-owned document of icon tiles, one per enabled
// game system, with categories, a search field, a favourites strip, badges
// and a star per tile. The list of enabled systems comes from the game
// service through a detached one-shot fetch each time the window opens.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "panels/SystemsWindow.h"
#include "app/render/Renderer.h"
#include "app/ui/HeldPointer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/WindowDrag.h"
#include "game/Game.h"
#include "game/HarnessDoor.h"
#include "battle/Battle.h"
#include "panels/pets/PetsState.h"
#include "panels/SystemsState.h"
#include "panels/vip/VipState.h"
#include "social/SocialState.h"
#include "net/HttpClient.h"
#include "net/NetThread.h"
#include "panels/SystemsCatalogue.h"
#include "rml/Rml.h"
#include "util/Escape.h"
#include "util/Json.h"
#include "util/Format.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Keeps the window's contents in systemsState and redraws from it: actions, typing, drags and an
// arriving list only change that state and raise systemsDirty, and renderSystemsWindow rebuilds
// the markup on the next frame that shows the window. Opening loads the document once and starts a
// fetch whose thread writes only to its own slot; pollSystemsFetch picks the result up on a later
// frame. Pointer phases reach systemsListDrag through the held-pointer route, and its dragging
// flag tells openFeatureByKey to ignore the click that ends a drag. systemsTileSpot repeats the
// layout arithmetic of the renderer, so the two have to change together.
constexpr float kWindowWidth = 405.5f;
constexpr float kWindowHeight = 297.5f;
// Edges of the grid in dp from the window's top left corner. kGridHeight must stay equal to
// kGridBottom - kGridTop (261 - 72 = 189), since the scroll limit uses the height while the press
// test uses the edges.
constexpr float kGridLeft = 98.0f, kGridRight = 403.0f, kGridTop = 72.0f, kGridBottom = 261.0f;
constexpr float kGridHeight = 189.0f;
constexpr float kDragThreshold = 6.0f;

// Result slot of one fetch of the enabled list; the fetch thread and the
// main thread each hold a reference, so it outlives whichever ends last.
struct SysFetch {
    // Guards done and body, which the fetch thread writes and the main thread polls.
    std::mutex mutex;
    bool done = false;
    std::string body;  // the reply body when the status was 200
};

// The outstanding fetch (empty when none). Replacing it abandons the older
// one: its thread still finishes into its own slot, which nobody reads.
std::shared_ptr<SysFetch> currentFetch;

// A linear scan that passes over elements that are not strings, so a mixed array from the service
// does no harm.
bool enabledHolds(const nlohmann::json& enabled, const std::string& key) {
    for (const auto& v : enabled)
        if (v.is_string() && jsonAsString(v) == key) return true;
    return false;
}

struct CategoryRow {
    std::string id;
    std::string label;
    std::size_t count;
};

// Enabled entries in catalogue order.
std::vector<const SystemEntry*> enabledEntries(const Game& game) {
    // Until the service has sent a list, enabledSystems is null and every catalogue entry counts
    // as enabled, so the window has tiles before the reply or without one. An empty array is still
    // a list: then only the always-enabled systems remain.
    const bool listed = game.systemsState->enabledSystems.is_array();
    std::vector<const SystemEntry*> enabled;
    for (const SystemEntry& e : systemCatalogue()) {
        const std::string key = e.key;
        // The level rule comes before the list, so below level 70 this entry stays out even when
        // the service names it.
        if (key == "fairy" && game.playerLevel < 70) continue;
        // Stores a pointer to the catalogue's own entry, so the result is usable only while the
        // catalogue stays in place.
        if (!listed || systemAlwaysEnabled(key) || enabledHolds(game.systemsState->enabledSystems, key)) enabled.push_back(&e);
    }
    return enabled;
}

// The pinned ones among them, in the order they were pinned.
std::vector<const SystemEntry*> favouriteEntries(const Game& game, const std::vector<const SystemEntry*>& enabled) {
    std::vector<const SystemEntry*> favourites;
    for (const std::string& key : game.systemsState->systemFavourites) {
        // A pinned key that is not enabled at the moment is left out here but stays in
        // systemFavourites, so it returns once its system is enabled again.
        auto it = std::find_if(enabled.begin(), enabled.end(), [&](const SystemEntry* e) { return key == e->key; });
        if (it != enabled.end()) favourites.push_back(*it);
    }
    return favourites;
}

// The tiles of the grid, in order: the search's matches, else the category's.
std::vector<const SystemEntry*> shownEntries(const Game& game, const std::vector<const SystemEntry*>& enabled,
                                             const std::vector<const SystemEntry*>& favourites) {
    // The query and the labels go through the same folding, so they are compared in the same form.
    const std::string search = foldSearchText(game.systemsState->systemsSearch);
    std::vector<const SystemEntry*> shownList;
    // A search looks through every enabled entry, whatever category is selected. A query that
    // folds to nothing falls through to the category.
    if (!search.empty()) {
        for (const SystemEntry* e : enabled)
            if (foldSearchText(systemDisplayLabel(*e)).find(search) != std::string::npos) shownList.push_back(e);
    } else if (game.systemsState->systemsCategory == "all") {
        shownList = enabled;
    } else if (game.systemsState->systemsCategory == "favs") {
        shownList = favourites;
    } else {
        for (const SystemEntry* e : enabled)
            if (systemCategoryOf(e->key) == game.systemsState->systemsCategory) shownList.push_back(e);
    }
    return shownList;
}

}  // namespace

// Stays true after the thread has finished, until pollSystemsFetch has taken the result.
bool systemsFetchPending() { return currentFetch != nullptr; }

// Builds the document and its listeners on the first opening only; each opening resets the scroll,
// marks the contents dirty and starts a new fetch. The category and search text are kept from the
// last time.
void Game::openSystems() {
    if (!systemsState->systemsDoc && ui) {
        systemsState->systemsDoc = ui->loadDocument("systems.rml");
        if (systemsState->systemsDoc) {
            bindActions(systemsState->systemsDoc, "",
                        [this](const std::string& act, const std::string& id) { openFeatureByKey(*this, act, id); });
            bindChange(systemsState->systemsDoc, "srch", [this](const std::string& value) {
                // Stops a change event that only echoes the stored text, such as one from clearing
                // the field in openFeatureByKey, from resetting the scroll and redrawing.
                if (value == systemsState->systemsSearch) return;
                systemsState->systemsSearch = value;
                // The matches form a new list, so an offset from the old one would start it
                // partway down.
                systemsState->systemsScroll = 0.0f;
                systemsState->systemsDirty = true;
            });
            // The window takes the pointer (the map beneath must not walk),
            // which keeps its presses, moves and releases from the game's
            // pointer chain: the window hands them to the grid's drag
            // itself. Its press is what ends the last drag (the wheel's
            // among them), so that the next tile click opens its system.
            if (!systemsState->gridPointerRoute) {
                auto route = std::make_shared<HeldPointer>();
                route->handle = [this](int phase, float x, float y) { systemsListDrag(*this, phase, x, y); };
                // The route counts as held for exactly as long as a press that began in the grid
                // is armed.
                route->held = [this] { return systemsState->systemsDragArmed; };
                systemsState->gridPointerRoute = std::move(route);
            }
            routeHeldPointer(systemsState->systemsDoc, systemsState->gridPointerRoute);
        }
    }
    if (!systemsState->systemsDoc) return;
    systemsState->systemsOpen = true;
    systemsState->systemsDirty = true;
    systemsState->systemsScroll = 0.0f;

    auto slot = std::make_shared<SysFetch>();
    // Set before the thread starts; from here on a result of an earlier opening can no longer
    // reach the game.
    currentFetch = slot;
    // The thread gets its own copies of the slot pointer and the server address and touches
    // nothing of the Game, which makes detaching it possible.
    std::thread([slot, base = serverUrl] {
        // The request blocks, so it runs before the lock is taken; otherwise the main thread's
        // poll would wait for the network.
        HttpResponse reply = httpGet(base, "/api/system-panel", 10);
        std::lock_guard<std::mutex> lock(slot->mutex);
        // Set for failed replies too, so that the poll lets go of the slot. Their body stays
        // empty.
        slot->done = true;
        if (reply.status == 200) slot->body = std::move(reply.body);
    }).detach();
}

// Called each frame from syncSystemsMenu; returns at once while the reply is outstanding and
// handles a finished one exactly once.
void pollSystemsFetch(Game& game) {
    if (!currentFetch) return;
    std::string body;
    bool done = false;
    {
        // The inner block releases the lock before currentFetch.reset() below, which may destroy
        // the slot and its mutex.
        std::lock_guard<std::mutex> lock(currentFetch->mutex);
        done = currentFetch->done;
        if (done) body = currentFetch->body;
    }
    if (!done) return;
    currentFetch.reset();
    std::string why;
    json reply = jsonParse(body, &why);
    // An empty body means there was no usable reply and passes without a log line; only text that
    // fails to parse is reported.
    if (reply.is_discarded() && !body.empty())
        SDL_Log("UI: resposta de /api/system-panel recusada: %s (%zu bytes)", why.c_str(), body.size());
    if (reply.is_object()) game.applyEnabledKeys("qz:syspanel", reply);
}

// Takes the list only from an object payload under the expected name. A missing "ok" counts as
// true. On any refusal the previous list stays in force.
void Game::applyEnabledKeys(const std::string& name, const json& payload) {
    if (name != "qz:syspanel" || !payload.is_object()) return;
    if (!jsonBool(payload, "ok", true)) return;
    auto keys = payload.find("enabledKeys");
    if (keys == payload.end() || !keys->is_array()) return;
    systemsState->enabledSystems = *keys;
    systemsState->systemsDirty = true;
}

// The order matters for the last two calls: polling before rendering lets a list that has just
// arrived show in the same frame.
void syncSystemsMenu(Game& game) {
    syncFavBar(game);
    // A one-shot timer in game time, where 0 means none is set. If it comes due off the map it
    // waits until the map is shown, and it is cleared before the request so that it fires once.
    if (game.petsState->petListRefreshAt > 0.0 && game.gameTime >= game.petsState->petListRefreshAt && game.screenState == kScreenMap) {
        game.petsState->petListRefreshAt = 0.0;
        if (game.net) game.net->rpc("initViewPetMngP", json::array({nullptr}));
    }
    callHarness(game, HarnessPoint::SystemsWindow);
    pollSystemsFetch(game);
    renderSystemsWindow(game);
}

void renderSystemsWindow(Game& game) {
    if (!game.systemsState->systemsDoc || !game.ui) return;
    // Runs before the visibility and dirty checks, so the held pointer is looked after even in
    // frames that redraw nothing.
    if (game.systemsState->gridPointerRoute)
        keepHeldPointer(game.ui->context(), game.systemsState->systemsDoc, *game.systemsState->gridPointerRoute);
    // systemsOpen survives leaving the map: the window hides on other screens and comes back with
    // the map.
    const bool shown = game.screenState == kScreenMap && game.systemsState->systemsOpen;
    if (shown != game.ui->isDocumentVisible(game.systemsState->systemsDoc)) {
        if (shown)
            game.ui->showWindow(game.systemsState->systemsDoc);
        else
            game.ui->hideDocument(game.systemsState->systemsDoc);
        game.systemsState->systemsDirty = true;
    }
    // While the window is hidden the flag stays raised, so changes made meanwhile are drawn when
    // it shows again.
    if (!shown || !game.systemsState->systemsDirty) return;
    game.systemsState->systemsDirty = false;

    const std::vector<const SystemEntry*> enabled = enabledEntries(game);
    const std::vector<const SystemEntry*> favourites = favouriteEntries(game, enabled);

    // These two rows are present even with a count of zero; the catalogue's categories below
    // appear only when they hold an enabled entry.
    std::vector<CategoryRow> rows = {{"all", "Todos", enabled.size()}, {"favs", "Favoritos", favourites.size()}};
    for (const SystemCategory& c : systemCategories()) {
        const std::size_t n = static_cast<std::size_t>(std::count_if(
            enabled.begin(), enabled.end(), [&](const SystemEntry* e) { return systemCategoryOf(e->key) == c.id; }));
        if (n > 0) rows.push_back({c.id, c.label, n});
    }
    // A new enabled list can empty the selected category and drop its row. Falling back to "all"
    // has to happen before shownEntries, which filters by this value.
    if (std::none_of(rows.begin(), rows.end(), [&](const CategoryRow& r) { return r.id == game.systemsState->systemsCategory; }))
        game.systemsState->systemsCategory = "all";

    const std::vector<const SystemEntry*> shownList = shownEntries(game, enabled, favourites);

    std::string cats;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A search ignores the category, so no row is highlighted while there is search text.
        const bool on = rows[i].id == game.systemsState->systemsCategory && game.systemsState->systemsSearch.empty();
        cats += "<button class=\"cat hit" + std::string(on ? " on" : "") + "\" data-act=\"cat\" data-id=\"" +
                escapeRml(rows[i].id) + "\" style=\"top:" + formatDp(static_cast<float>(i) * 24.0f + 3.0f) +
                ";\"><span class=\"l\">" + escapeRml(rows[i].label) + "</span><span class=\"c\">" +
                std::to_string(rows[i].count) + "</span></button>";
    }
    setRmlById(game.systemsState->systemsDoc, "cats", cats);

    std::string favs = "<span class=\"lb\">Favoritos</span>";
    if (favourites.empty()) {
        favs += "<span class=\"em\">Toque na estrela de um sistema para fixá-lo aqui.</span>";
    } else {
        // Icons start at 40 dp and step by 27, so the eighth and last possible one sits at 7 * 27
        // + 40 = 229 dp.
        for (std::size_t i = 0; i < favourites.size(); ++i) {
            favs += "<button class=\"fv hit\" data-act=\"sys\" data-id=\"" + escapeRml(favourites[i]->key) +
                    "\" style=\"left:" + formatDp(static_cast<float>(i) * 27.0f + 40.0f) +
                    ";\"><div class=\"ic\"></div><img src=\"" + escapeRml(favourites[i]->icon) + "\"/></button>";
        }
    }
    setRmlById(game.systemsState->systemsDoc, "favs", favs);

    setPropertyById(game.systemsState->systemsDoc, "ph", "display", game.systemsState->systemsSearch.empty() ? "block" : "none");
    setPropertyById(game.systemsState->systemsDoc, "empty", "display", shownList.empty() ? "block" : "none");

    // Rounds up to whole rows of four: 13 tiles give 16 / 4 = 4 rows.
    const int rowCount = (static_cast<int>(shownList.size()) + 3) / 4;
    // How far the content exceeds the grid: 4 rows make 4 * 60 + 6 - 189 = 57 dp of scroll, while
    // 3 rows give -3 and so none.
    const float limit = static_cast<float>(rowCount) * 60.0f + 6.0f - kGridHeight;
    // Drags store an unclamped offset, and the list may have shrunk since, so the range is
    // enforced here before tiles are placed.
    game.systemsState->systemsScroll = limit > 0.0f ? std::clamp(game.systemsState->systemsScroll, 0.0f, limit) : 0.0f;

    std::string grid;
    for (std::size_t i = 0; i < shownList.size(); ++i) {
        const SystemEntry& e = *shownList[i];
        const float x = static_cast<float>(i % 4) * 75.0f + 3.0f;
        // With no scroll, row 3 starts at 183 dp and is kept while row 4 at 243 is skipped; row 0
        // drops out once the scroll passes 67. The few dp of margin on both sides keep tiles at
        // the edge in the markup.
        const float y = static_cast<float>(i / 4) * 60.0f + 3.0f - game.systemsState->systemsScroll;
        // Tiles outside the visible band stay out of the markup.
        if (y + 58.0f < -6.0f || y > 195.0f) continue;
        const std::string key = escapeRml(e.key);
        const bool pinned =
            std::find(game.systemsState->systemFavourites.begin(), game.systemsState->systemFavourites.end(), e.key) != game.systemsState->systemFavourites.end();
        grid += "<button class=\"tl hit\" data-act=\"sys\" data-id=\"" + key + "\" style=\"left:" + formatDp(x) +
                "; top:" + formatDp(y) + ";\"><div class=\"ic\"></div><img src=\"" + escapeRml(e.icon) +
                "\"/><div class=\"n\">" + escapeRml(systemDisplayLabel(e)) + "</div>" +
                systemBadgeRml(e.key, game.socialState->mailBadgeCount, game.gameTime, game.vipState->timeCardHintUntil) + "</button>";
        // The star is a button of its own beside the tile's, not inside it, so a click on it
        // carries "fav" instead of "sys".
        grid += "<button class=\"st hit\" data-act=\"fav\" data-id=\"" + key + "\" style=\"left:" + formatDp(x + 59.0f) +
                "; top:" + formatDp(y + 2.0f) + ";\"><img src=\"img/" + std::string(pinned ? "star-on" : "star-off") +
                ".png\" style=\"left:0; top:0; width:12dp; height:12dp;\"/></button>";
    }
    setRmlById(game.systemsState->systemsDoc, "grid", grid);
}

// Changes state only; the window itself is shown, hidden or redrawn by the next
// renderSystemsWindow. The dirty flag is raised first, so the early returns below still lead to a
// redraw.
void openFeatureByKey(Game& game, const std::string& act, const std::string& id) {
    game.systemsState->systemsDirty = true;
    if (act == "close") {
        game.systemsState->systemsOpen = false;
    } else if (act == "cat") {
        game.systemsState->systemsCategory = id;
        // The stored text is cleared before the field, so that the change listener finds both
        // equal and returns.
        game.systemsState->systemsSearch.clear();
        game.systemsState->systemsScroll = 0.0f;
        setValueById(game.systemsState->systemsDoc, "srch", "");
    } else if (act == "fav") {
        // systemsDragging outlives the release, which is how the click at the end of a drag is
        // told from a real one; the next press clears it.
        if (game.systemsState->systemsDragging) return;
        auto it = std::find(game.systemsState->systemFavourites.begin(), game.systemsState->systemFavourites.end(), id);
        if (it != game.systemsState->systemFavourites.end()) {
            game.systemsState->systemFavourites.erase(it);
        } else {
            game.systemsState->systemFavourites.push_back(id);
            // A ninth pin pushes out the oldest, which is at the front.
            if (game.systemsState->systemFavourites.size() > 8) game.systemsState->systemFavourites.erase(game.systemsState->systemFavourites.begin());
        }
        game.saveSettings();
    } else if (act == "sys") {
        if (game.systemsState->systemsDragging) return;
        // These ids lead to screens with their own opening calls; the other ids go through
        // openSysPanel.
        if (id == "casino") {
            game.systemsState->systemsOpen = false;
            game.openCasino(false);
        } else if (id == "battle") {
            game.systemsState->systemsOpen = false;
            game.openCombat();
        } else if (id == "palace") {
            game.systemsState->systemsOpen = false;
            game.openCharacter();
        } else if (id == "world-boss") {
            game.systemsState->systemsOpen = false;
            game.preloadSysPanel("world-boss");
            if (game.net) game.net->rpc("canEnterWbMap", json::array({nullptr, game.player.id}));
        } else {
            if (id == "time-cards") game.vipState->timeCardHintUntil = 0.0;
            if (id == "mail") game.socialState->mailGlowUntil = 0.0;
            // The window closes only if a panel opened; otherwise it stays behind the message.
            if (game.openSysPanel(id))
                game.systemsState->systemsOpen = false;
            else
                game.showToast("Este sistema ainda nao chegou ao app.");
        }
    }
}

// Phase 0 is the press and 2 the release; other phases are handled as moves. Coordinates arrive in
// pixels and are turned into dp within the window.
void systemsListDrag(Game& game, int phase, float x, float y) {
    // Disarming here ends a drag cut short by the window closing or a modal opening, and lets the
    // route give up the pointer.
    if (!game.systemsState->systemsOpen || !game.systemsState->systemsDoc || game.isModalOpen()) {
        game.systemsState->systemsDragArmed = false;
        return;
    }
    const float r = game.ui ? game.ui->dpRatio() : 1.0f;
    const float w = game.renderer ? static_cast<float>(game.renderer->pixelWidth()) : 0.0f;
    const float h = game.renderer ? static_cast<float>(game.renderer->pixelHeight()) : 0.0f;
    const WindowOffset offset = windowDragOffset(game.systemsState->systemsDoc);
    // Converts to dp, then subtracts the centred window's left edge and the distance it was
    // dragged. At ratio 2 on 1920 pixels with no offset, the edge is (960 - 405.5) / 2 = 277.25,
    // so x = 800 gives 122.75, inside the grid.
    const float wx = x / r - (w / r - kWindowWidth) * 0.5f - offset.x;
    const float wy = y / r - (h / r - kWindowHeight) * 0.5f - offset.y;
    if (phase == 0) {
        game.systemsState->systemsDragArmed = wx >= kGridLeft && wx <= kGridRight && wy >= kGridTop && wy <= kGridBottom;
        game.systemsState->systemsPressY = wy;
        game.systemsState->systemsScrollAtPress = game.systemsState->systemsScroll;
        // Cleared by a press anywhere, in the grid or not, so that buttons outside the grid
        // respond after a drag as well.
        game.systemsState->systemsDragging = false;
        return;
    }
    if (!game.systemsState->systemsDragArmed) return;
    // Movement up to 6 dp still counts as a click. Once passed, the drag lasts until the next
    // press, even if the pointer returns to its start.
    if (std::abs(wy - game.systemsState->systemsPressY) > kDragThreshold) game.systemsState->systemsDragging = true;
    if (game.systemsState->systemsDragging) {
        // Measured from the press and not from the last move, so no error builds up: pressed at
        // 200 with scroll 30 and moved to 180, the scroll is 50.
        game.systemsState->systemsScroll = game.systemsState->systemsScrollAtPress - (wy - game.systemsState->systemsPressY);
        game.systemsState->systemsDirty = true;
    }
    if (phase == 2) game.systemsState->systemsDragArmed = false;
}

// Uses the same entry lists as the renderer, so a system hidden by the current search or category
// gives false. spot is written only when the tile is found.
bool systemsTileSpot(const Game& game, const std::string& key, SystemsTileSpot& spot) {
    const SystemsState& st = *game.systemsState;
    if (!st.systemsOpen || !st.systemsDoc || !game.ui || !game.renderer) return false;
    const std::vector<const SystemEntry*> enabled = enabledEntries(game);
    const std::vector<const SystemEntry*> shown = shownEntries(game, enabled, favouriteEntries(game, enabled));
    const auto it = std::find_if(shown.begin(), shown.end(), [&](const SystemEntry* e) { return key == e->key; });
    if (it == shown.end()) return false;
    const int index = static_cast<int>(it - shown.begin());
    const int rowCount = (static_cast<int>(shown.size()) + 3) / 4;
    const float limit = std::max(static_cast<float>(rowCount) * 60.0f + 6.0f - kGridHeight, 0.0f);
    // Puts the tile's row at the top where the range allows. With 13 tiles the last one is in row
    // 3, and 180 is clamped to the limit of 57.
    spot.scrollTo = std::clamp(static_cast<float>(index / 4) * 60.0f, 0.0f, limit);
    spot.scrollNow = st.systemsScroll;
    const float r = game.ui->dpRatio();
    const WindowOffset offset = windowDragOffset(st.systemsDoc);
    // The inverse of the conversion in systemsListDrag: the drag offset is added, giving screen
    // positions in dp and not pixels.
    const float left = (static_cast<float>(game.renderer->pixelWidth()) / r - kWindowWidth) * 0.5f + offset.x;
    const float top = (static_cast<float>(game.renderer->pixelHeight()) / r - kWindowHeight) * 0.5f + offset.y;
    spot.gridX = left + (kGridLeft + kGridRight) * 0.5f;
    spot.gridTop = top + kGridTop;
    spot.gridBottom = top + kGridBottom;
    return true;
}

}  // namespace qz
