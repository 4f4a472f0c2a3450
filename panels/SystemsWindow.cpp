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

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/WindowDrag.h"
#include "game/Game.h"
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
#include "util/Format.h"

namespace qz {

namespace {

constexpr float kWindowWidth = 405.5f;
constexpr float kWindowHeight = 297.5f;
constexpr float kGridLeft = 98.0f, kGridRight = 403.0f, kGridTop = 72.0f, kGridBottom = 261.0f;
constexpr float kGridHeight = 189.0f;
constexpr float kDragThreshold = 6.0f;

// Result slot of one fetch of the enabled list; the fetch thread and the
// main thread each hold a reference, so it outlives whichever ends last.
struct SysFetch {
    std::mutex mutex;
    bool done = false;
    std::string body;  // the reply body when the status was 200
};

// The outstanding fetch (empty when none). Replacing it abandons the older
// one: its thread still finishes into its own slot, which nobody reads.
std::shared_ptr<SysFetch> currentFetch;

bool enabledHolds(const nlohmann::json& enabled, const std::string& key) {
    for (const auto& v : enabled)
        if (v.is_string() && v.get_ref<const std::string&>() == key) return true;
    return false;
}

struct CategoryRow {
    std::string id;
    std::string label;
    std::size_t count;
};

}  // namespace

bool systemsFetchPending() { return currentFetch != nullptr; }

void Game::openSystems() {
    if (!systemsState->systemsDoc && ui) {
        systemsState->systemsDoc = ui->loadDocument("systems.rml");
        if (systemsState->systemsDoc) {
            bindActions(systemsState->systemsDoc, "",
                        [this](const std::string& act, const std::string& id) { openFeatureByKey(act, id); });
            bindChange(systemsState->systemsDoc, "srch", [this](const std::string& value) {
                if (value == systemsState->systemsSearch) return;
                systemsState->systemsSearch = value;
                systemsState->systemsScroll = 0.0f;
                systemsState->systemsDirty = true;
            });
        }
    }
    if (!systemsState->systemsDoc) return;
    systemsState->systemsOpen = true;
    systemsState->systemsDirty = true;
    systemsState->systemsScroll = 0.0f;

    auto slot = std::make_shared<SysFetch>();
    currentFetch = slot;
    std::thread([slot, base = serverUrl] {
        HttpResponse reply = httpGet(base, "/api/system-panel", 10);
        std::lock_guard<std::mutex> lock(slot->mutex);
        slot->done = true;
        if (reply.status == 200) slot->body = std::move(reply.body);
    }).detach();
}

void Game::pollSystemsFetch() {
    if (!currentFetch) return;
    std::string body;
    bool done = false;
    {
        std::lock_guard<std::mutex> lock(currentFetch->mutex);
        done = currentFetch->done;
        if (done) body = currentFetch->body;
    }
    if (!done) return;
    currentFetch.reset();
    json reply = json::parse(body, nullptr, false);
    if (reply.is_object()) applyEnabledKeys("qz:syspanel", reply);
}

void Game::applyEnabledKeys(const std::string& name, const json& payload) {
    if (name != "qz:syspanel" || !payload.is_object()) return;
    auto ok = payload.find("ok");
    if (ok != payload.end() && ok->is_boolean() && !ok->get<bool>()) return;
    auto keys = payload.find("enabledKeys");
    if (keys == payload.end() || !keys->is_array()) return;
    systemsState->enabledSystems = *keys;
    systemsState->systemsDirty = true;
}

void Game::syncSystemsMenu() {
    syncFavBar();
    if (petsState->petListRefreshAt > 0.0 && gameTime >= petsState->petListRefreshAt && screenState == kScreenMap) {
        petsState->petListRefreshAt = 0.0;
        if (net) net->rpc("initViewPetMngP", json::array({nullptr}));
    }
    runScriptedSequence();
    pollSystemsFetch();
    renderSystemsWindow();
}

void Game::renderSystemsWindow() {
    if (!systemsState->systemsDoc || !ui) return;
    const bool shown = screenState == kScreenMap && systemsState->systemsOpen;
    if (shown != ui->isDocumentVisible(systemsState->systemsDoc)) {
        if (shown)
            ui->showDocument(systemsState->systemsDoc);
        else
            ui->hideDocument(systemsState->systemsDoc);
        systemsState->systemsDirty = true;
    }
    if (!shown || !systemsState->systemsDirty) return;
    systemsState->systemsDirty = false;

    // Enabled entries (E) in catalogue order, then the pinned ones (F).
    const bool listed = systemsState->enabledSystems.is_array();
    std::vector<const SystemEntry*> enabled;
    for (const SystemEntry& e : systemCatalogue()) {
        const std::string key = e.key;
        if (key == "fairy" && playerLevel < 70) continue;
        if (!listed || systemAlwaysEnabled(key) || enabledHolds(systemsState->enabledSystems, key)) enabled.push_back(&e);
    }
    std::vector<const SystemEntry*> favourites;
    for (const std::string& key : systemsState->systemFavourites) {
        auto it = std::find_if(enabled.begin(), enabled.end(), [&](const SystemEntry* e) { return key == e->key; });
        if (it != enabled.end()) favourites.push_back(*it);
    }

    std::vector<CategoryRow> rows = {{"all", "Todos", enabled.size()}, {"favs", "Favoritos", favourites.size()}};
    for (const SystemCategory& c : systemCategories()) {
        const std::size_t n = static_cast<std::size_t>(std::count_if(
            enabled.begin(), enabled.end(), [&](const SystemEntry* e) { return systemCategoryOf(e->key) == c.id; }));
        if (n > 0) rows.push_back({c.id, c.label, n});
    }
    if (std::none_of(rows.begin(), rows.end(), [&](const CategoryRow& r) { return r.id == systemsState->systemsCategory; }))
        systemsState->systemsCategory = "all";

    const std::string search = foldSearchText(systemsState->systemsSearch);
    std::vector<const SystemEntry*> shownList;
    if (!search.empty()) {
        for (const SystemEntry* e : enabled)
            if (foldSearchText(systemDisplayLabel(*e)).find(search) != std::string::npos) shownList.push_back(e);
    } else if (systemsState->systemsCategory == "all") {
        shownList = enabled;
    } else if (systemsState->systemsCategory == "favs") {
        shownList = favourites;
    } else {
        for (const SystemEntry* e : enabled)
            if (systemCategoryOf(e->key) == systemsState->systemsCategory) shownList.push_back(e);
    }

    std::string cats;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool on = rows[i].id == systemsState->systemsCategory && systemsState->systemsSearch.empty();
        cats += "<button class=\"cat hit" + std::string(on ? " on" : "") + "\" data-act=\"cat\" data-id=\"" +
                escapeRml(rows[i].id) + "\" style=\"top:" + formatDp(static_cast<float>(i) * 24.0f + 3.0f) +
                ";\"><span class=\"l\">" + escapeRml(rows[i].label) + "</span><span class=\"c\">" +
                std::to_string(rows[i].count) + "</span></button>";
    }
    setRmlById(systemsState->systemsDoc, "cats", cats);

    std::string favs = "<span class=\"lb\">Favoritos</span>";
    if (favourites.empty()) {
        favs += "<span class=\"em\">Toque na estrela de um sistema para fixá-lo aqui.</span>";
    } else {
        for (std::size_t i = 0; i < favourites.size(); ++i) {
            favs += "<button class=\"fv hit\" data-act=\"sys\" data-id=\"" + escapeRml(favourites[i]->key) +
                    "\" style=\"left:" + formatDp(static_cast<float>(i) * 27.0f + 40.0f) +
                    ";\"><div class=\"ic\"></div><img src=\"" + escapeRml(favourites[i]->icon) + "\"/></button>";
        }
    }
    setRmlById(systemsState->systemsDoc, "favs", favs);

    setPropertyById(systemsState->systemsDoc, "ph", "display", systemsState->systemsSearch.empty() ? "block" : "none");
    setPropertyById(systemsState->systemsDoc, "empty", "display", shownList.empty() ? "block" : "none");

    const int rowCount = (static_cast<int>(shownList.size()) + 3) / 4;
    const float limit = static_cast<float>(rowCount) * 60.0f + 6.0f - kGridHeight;
    systemsState->systemsScroll = limit > 0.0f ? std::clamp(systemsState->systemsScroll, 0.0f, limit) : 0.0f;

    std::string grid;
    for (std::size_t i = 0; i < shownList.size(); ++i) {
        const SystemEntry& e = *shownList[i];
        const float x = static_cast<float>(i % 4) * 75.0f + 3.0f;
        const float y = static_cast<float>(i / 4) * 60.0f + 3.0f - systemsState->systemsScroll;
        // Tiles outside the visible band stay out of the markup.
        if (y + 58.0f < -6.0f || y > 195.0f) continue;
        const std::string key = escapeRml(e.key);
        const bool pinned =
            std::find(systemsState->systemFavourites.begin(), systemsState->systemFavourites.end(), e.key) != systemsState->systemFavourites.end();
        grid += "<button class=\"tl hit\" data-act=\"sys\" data-id=\"" + key + "\" style=\"left:" + formatDp(x) +
                "; top:" + formatDp(y) + ";\"><div class=\"ic\"></div><img src=\"" + escapeRml(e.icon) +
                "\"/><div class=\"n\">" + escapeRml(systemDisplayLabel(e)) + "</div>" +
                systemBadgeRml(e.key, socialState->mailUnread, gameTime, vipState->timeCardHintUntil) + "</button>";
        grid += "<button class=\"st hit\" data-act=\"fav\" data-id=\"" + key + "\" style=\"left:" + formatDp(x + 59.0f) +
                "; top:" + formatDp(y + 2.0f) + ";\"><img src=\"img/" + std::string(pinned ? "star-on" : "star-off") +
                ".png\" style=\"left:0; top:0; width:12dp; height:12dp;\"/></button>";
    }
    setRmlById(systemsState->systemsDoc, "grid", grid);
}

void Game::openFeatureByKey(const std::string& act, const std::string& id) {
    systemsState->systemsDirty = true;
    if (act == "close") {
        systemsState->systemsOpen = false;
    } else if (act == "cat") {
        systemsState->systemsCategory = id;
        systemsState->systemsSearch.clear();
        systemsState->systemsScroll = 0.0f;
        setValueById(systemsState->systemsDoc, "srch", "");
    } else if (act == "fav") {
        if (systemsState->systemsDragging) return;
        auto it = std::find(systemsState->systemFavourites.begin(), systemsState->systemFavourites.end(), id);
        if (it != systemsState->systemFavourites.end()) {
            systemsState->systemFavourites.erase(it);
        } else {
            systemsState->systemFavourites.push_back(id);
            if (systemsState->systemFavourites.size() > 8) systemsState->systemFavourites.erase(systemsState->systemFavourites.begin());
        }
        saveSettings();
    } else if (act == "sys") {
        if (systemsState->systemsDragging) return;
        if (id == "casino") {
            systemsState->systemsOpen = false;
            openCasino(false);
        } else if (id == "battle") {
            systemsState->systemsOpen = false;
            openCombat(*this);
        } else if (id == "palace") {
            systemsState->systemsOpen = false;
            openCharacter();
        } else if (id == "world-boss") {
            systemsState->systemsOpen = false;
            preloadSysPanel("world-boss");
            if (net) net->rpc("canEnterWbMap", json::array({nullptr, player.id}));
        } else {
            if (id == "time-cards") vipState->timeCardHintUntil = 0.0;
            if (id == "mail") socialState->mailHintUntil = 0.0;
            if (openSysPanel(id))
                systemsState->systemsOpen = false;
            else
                showToast("Este sistema ainda nao chegou ao app.");
        }
    }
}

void Game::systemsListDrag(int phase, float x, float y) {
    if (!systemsState->systemsOpen || !systemsState->systemsDoc || isModalOpen()) {
        systemsState->systemsDragArmed = false;
        return;
    }
    const float r = ui ? ui->dpRatio() : 1.0f;
    const float w = renderer ? static_cast<float>(renderer->pixelWidth()) : 0.0f;
    const float h = renderer ? static_cast<float>(renderer->pixelHeight()) : 0.0f;
    const WindowOffset offset = windowDragOffset(systemsState->systemsDoc);
    const float wx = x / r - (w / r - kWindowWidth) * 0.5f - offset.x;
    const float wy = y / r - (h / r - kWindowHeight) * 0.5f - offset.y;
    if (phase == 0) {
        systemsState->systemsDragArmed = wx >= kGridLeft && wx <= kGridRight && wy >= kGridTop && wy <= kGridBottom;
        systemsState->systemsPressY = wy;
        systemsState->systemsScrollAtPress = systemsState->systemsScroll;
        systemsState->systemsDragging = false;
        return;
    }
    if (!systemsState->systemsDragArmed) return;
    if (std::abs(wy - systemsState->systemsPressY) > kDragThreshold) systemsState->systemsDragging = true;
    if (systemsState->systemsDragging) {
        systemsState->systemsScroll = systemsState->systemsScrollAtPress - (wy - systemsState->systemsPressY);
        systemsState->systemsDirty = true;
    }
    if (phase == 2) systemsState->systemsDragArmed = false;
}

}  // namespace qz
