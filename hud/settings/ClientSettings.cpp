// The client settings document: HUD toggles, graphics, frame-rate cap, game
// speed, volumes, battle zoom, two button positions, the boolean preferences
// and the player's HUD layouts. It is kept as "hud.json" in the cache
// directory and mirrored to the game service ("getClientPrefs" on entering
// the world, "saveClientPrefs" 1.5 s after a local change). The file and the
// service's answer are read by the same rules: every key is checked and
// clamped, and a key of the wrong type counts as absent (with a log line), so
// one bad value never costs the player the rest of the settings.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/Game.h"
#include "hud/Hud.h"
#include "hud/HudGeometry.h"
#include "hud/HudState.h"
#include "net/NetThread.h"
#include "panels/SystemsState.h"
#include "util/Files.h"
#include "util/Json.h"
#include "util/PrivateFile.h"
#include "world/WorldState.h"
#include "hud/settings/Settings.h"
#include "world/scene/HudEditing.h"

namespace qz {

using json = nlohmann::json;

namespace {

// Far more than any settings document the program writes.
constexpr std::size_t kMaxSettingsFileBytes = std::size_t{4} << 20;
constexpr std::size_t kMaxPinnedSystems = 8;
// The battle-only blocks 100..106 by their keys in the document.
constexpr const char* kBattleKeys[7] = {"bt-cmd", "bt-timer", "bt-speed", "bt-target", "bt-auto", "bt-pmagic", "bt-swap"};
// The normal blocks that also have a place in the battle layout.
constexpr int kBattleSharedBlocks[3] = {6, 8, 9};

bool isMobileWord(const std::string& platform) { return platform == "ios" || platform == "android"; }

void logWrongType(const char* key, const json& value) {
    SDL_Log("[config] chave %s com tipo invalido (%s), ignorada", key, value.type_name());
}

// The member when present with the wanted kind; null when absent, and null
// with a log line when present with another kind.
const json* typed(const json& doc, const char* key, bool (json::*kind)() const noexcept) {
    const json* v = jsonFind(doc, key);
    if (!v) return nullptr;
    if (!((*v).*kind)()) {
        logWrongType(key, *v);
        return nullptr;
    }
    return v;
}

// A flag: a boolean, or a number (another service keeps flags as 0 and 1).
bool isFlagValue(const json& value) { return value.is_boolean() || value.is_number(); }

bool readBool(const json& doc, const char* key, bool fallback) {
    const json* v = jsonFind(doc, key);
    if (!v) return fallback;
    if (!isFlagValue(*v)) {
        logWrongType(key, *v);
        return fallback;
    }
    return jsonAsBool(*v, fallback, JsonTruth::Numeric);
}

// A number, or a text that is a whole decimal number (another service writes
// its numbers as text): null when absent, and null with a log line otherwise.
const json* numberMember(const json& doc, const char* key) {
    const json* v = jsonFind(doc, key);
    if (!v || v->is_number()) return v;
    if (v->is_string()) {
        const std::string text = jsonAsString(*v);
        char* end = nullptr;
        const double d = text.empty() ? 0.0 : std::strtod(text.c_str(), &end);
        if (!text.empty() && end && *end == '\0' && std::isfinite(d)) return v;
    }
    logWrongType(key, *v);
    return nullptr;
}

double numberOf(const json& value, double fallback) { return jsonAsDouble(value, fallback, kJsonDecimalText); }

// A number truncated toward zero and clamped (the clamp first, so that a huge
// value never overflows the conversion).
int readInt(const json& doc, const char* key, int fallback, int lo, int hi) {
    const json* v = numberMember(doc, key);
    if (!v) return std::clamp(fallback, lo, hi);
    const double d = numberOf(*v, fallback);
    return static_cast<int>(std::trunc(std::clamp(d, static_cast<double>(lo), static_cast<double>(hi))));
}

double readNumber(const json& doc, const char* key, double fallback) {
    const json* v = numberMember(doc, key);
    return v ? numberOf(*v, fallback) : fallback;
}

// A position: exactly two numbers, each clamped to 0..1; anything else is skipped.
bool readPosition(const json& doc, const char* key, std::pair<float, float>& out) {
    const json* v = jsonFind(doc, key);
    if (!v || !v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) return false;
    out = {static_cast<float>(std::clamp(jsonAsDouble((*v)[0]), 0.0, 1.0)),
           static_cast<float>(std::clamp(jsonAsDouble((*v)[1]), 0.0, 1.0))};
    return true;
}

HudLayoutItem readItem(const json& obj) {
    HudLayoutItem item;
    item.dx = static_cast<float>(std::clamp(readNumber(obj, "dx", 0.0), -1e5, 1e5));
    item.dy = static_cast<float>(std::clamp(readNumber(obj, "dy", 0.0), -1e5, 1e5));
    item.scale = static_cast<float>(std::clamp(readNumber(obj, "scale", 1.0), 0.5, 1.6));
    item.hidden = readBool(obj, "hidden", false);
    item.mirror = readBool(obj, "mirror", false);
    item.horiz = readBool(obj, "horiz", false);
    return item;
}

json itemJson(const HudLayoutItem& item) {
    return {{"dx", item.dx},         {"dy", item.dy},         {"scale", item.scale},
            {"hidden", item.hidden}, {"mirror", item.mirror}, {"horiz", item.horiz}};
}

// One layout object; `number` is its place in the list (from 1) for the default name.
HudLayout readLayout(const json& obj, std::size_t number) {
    HudLayout layout;
    const json* name = typed(obj, "name", &json::is_string);
    layout.name = name ? jsonAsString(*name) : std::string();
    if (layout.name.empty()) layout.name = "Layout " + std::to_string(number);
    const json* blocks = jsonFind(obj, "blocks");
    if (blocks && blocks->is_object())
        for (int i = 0; i < kHudBlockCount; ++i) {
            const json* item = jsonFind(*blocks, hudBlockTable[static_cast<std::size_t>(i)].elementId);
            if (item && item->is_object()) layout.items[static_cast<std::size_t>(i)] = readItem(*item);
        }
    const json* battle = jsonFind(obj, "battle");
    if (!battle)  // an older layout: the battle keeps the map places of these blocks
        for (int i : kBattleSharedBlocks)
            layout.items[static_cast<std::size_t>(hudLayoutItemIndex(i, true))] = layout.items[static_cast<std::size_t>(i)];
    if (battle && battle->is_object()) {
        for (int i : kBattleSharedBlocks) {
            const json* item = jsonFind(*battle, hudBlockTable[static_cast<std::size_t>(i)].elementId);
            if (item && item->is_object())
                layout.items[static_cast<std::size_t>(hudLayoutItemIndex(i, true))] = readItem(*item);
        }
        for (int k = 0; k < 7; ++k) {
            const json* item = jsonFind(*battle, kBattleKeys[k]);
            if (!item || !item->is_object()) continue;
            HudLayoutItem read = readItem(*item);
            read.mirror = false;  // the battle blocks are never mirrored
            layout.items[static_cast<std::size_t>(hudLayoutItemIndex(100 + k, true))] = read;
        }
    }
    return layout;
}

json layoutJson(const HudLayout& layout) {
    json blocks = json::object();
    for (int i = 0; i < kHudBlockCount; ++i)
        blocks[hudBlockTable[static_cast<std::size_t>(i)].elementId] = itemJson(layout.items[static_cast<std::size_t>(i)]);
    json battle = json::object();
    for (int i : kBattleSharedBlocks)
        battle[hudBlockTable[static_cast<std::size_t>(i)].elementId] =
            itemJson(layout.items[static_cast<std::size_t>(hudLayoutItemIndex(i, true))]);
    for (int k = 0; k < 7; ++k)
        battle[kBattleKeys[k]] = itemJson(layout.items[static_cast<std::size_t>(hudLayoutItemIndex(100 + k, true))]);
    return {{"name", layout.name}, {"blocks", std::move(blocks)}, {"battle", std::move(battle)}};
}

std::string settingsPath(const Game& game) { return game.cacheDir + "hud.json"; }

}  // namespace

bool isDesktopPlatform(const std::string& platform) {
    return platform == "windows" || platform == "mac" || platform == "linux";
}

Game::json Game::settingsJson() {
    const HudLayoutState& s = world->layout;
    json doc = json::object();
    doc["showPing"] = s.showPing;
    doc["showFps"] = s.showFps;
    doc["sideCollapsed"] = s.sideCollapsed;
    doc["favBarCollapsed"] = s.favBarCollapsed;
    doc["sysFavs"] = systemsState->systemFavourites;
    doc["hbLocked"] = s.hbLocked;
    doc["hbRows"] = s.hbRows;
    doc["guideCollapsed"] = s.guideCollapsed;
    doc["bagGoldPaper"] = s.bagGoldPaper;
    doc["bagSilverPaper"] = s.bagSilverPaper;
    doc["securityPasswordDefault"] = s.securityPasswordDefault;
    doc["guideClosed"] = s.guideClosed;
    doc["chatSize"] = hud->chat.chatSize;
    doc["quality"] = quality;
    doc["fxLevel"] = fxLevel;
    doc["fps"] = fpsCap;
    // The frame-rate cap is the player's own choice on these platforms: the
    // markers keep the next reading from capping it again.
    if (isMobileWord(platform)) doc["fpsMob"] = 1;
    if (isDesktopPlatform(platform) || fpsChosen) doc["fpsPc"] = 1;
    doc["speed"] = speed;
    doc["battleZoom"] = battleZoom;
    doc["battleZoomDef"] = 70;
    doc["musicVol"] = musicVolume;
    doc["sfxVol"] = sfxVolume;
    doc["sfx"] = sfxOn;
    if (s.tempBagPlaced)
        doc["tempBagPos"] = json::array({static_cast<double>(s.tempBagPos.first), static_cast<double>(s.tempBagPos.second)});
    if (hud->mailPos.first >= 0.0f && hud->mailPos.second >= 0.0f)
        doc["mailPos"] = json::array({static_cast<double>(hud->mailPos.first), static_cast<double>(hud->mailPos.second)});
    json opt = json::object();
    for (const auto& [name, on] : prefs) opt[name] = on;
    doc["opt"] = std::move(opt);
    json layouts = json::array();
    for (const HudLayout& layout : hud->hudLayouts) layouts.push_back(layoutJson(layout));
    doc["hudLayouts"] = std::move(layouts);
    // Quest-guide offsets written by this program are measured from the right edge.
    doc["guideRight"] = true;
    doc["hudActive"] = hud->hudActive;
    return doc;
}

void Game::applySettingsJson(const json& doc) {
    if (!doc.is_object()) return;
    HudLayoutState& s = world->layout;
    // 1. The plain keys.
    s.showPing = readBool(doc, "showPing", true);
    s.showFps = readBool(doc, "showFps", true);
    s.sideCollapsed = readBool(doc, "sideCollapsed", false);
    s.favBarCollapsed = readBool(doc, "favBarCollapsed", false);
    std::vector<std::string>& favs = systemsState->systemFavourites;
    favs.clear();
    if (const json* list = jsonFind(doc, "sysFavs"); list && list->is_array())
        for (const json& key : *list)
            if (key.is_string() && favs.size() < kMaxPinnedSystems) favs.push_back(jsonAsString(key));
    s.hbLocked = readBool(doc, "hbLocked", false);
    s.hbRows = readInt(doc, "hbRows", 1, -1000, 1000) == 3 ? 3 : 1;
    s.guideCollapsed = readBool(doc, "guideCollapsed", false);
    s.bagGoldPaper = readBool(doc, "bagGoldPaper", true);
    s.bagSilverPaper = readBool(doc, "bagSilverPaper", true);
    s.securityPasswordDefault = jsonString(doc, "securityPasswordDefault", kSecurityPasswordDefault);
    s.guideClosed = readBool(doc, "guideClosed", false);
    hud->chat.chatSize = readInt(doc, "chatSize", 1, 0, 4);
    quality = readInt(doc, "quality", quality, 0, 2);
    fxLevel = readInt(doc, "fxLevel", 2, 0, 2);
    const bool mobilePlatform = isMobileWord(platform), desktopPlatform = isDesktopPlatform(platform);
    fpsCap = readInt(doc, "fps", mobilePlatform || desktopPlatform ? 60 : 120, 20, 120);
    // 2. Frame-rate caps: without the player's own choice a desktop runs at
    // most 60 frames, and a small machine at medium quality.
    if (doc.contains("fpsPc")) {
        fpsChosen = true;
    } else if (desktopPlatform) {
        fpsCap = std::min(fpsCap, 60);
        if (isLowEndDesktop() && quality > 1) quality = 1;
    }
    if (mobilePlatform && !doc.contains("fpsMob")) fpsCap = std::min(fpsCap, 60);
    speed = readInt(doc, "speed", 1, 1, 10);
    int zoom = readInt(doc, "battleZoom", 70, -1000, 1000);
    zoom = std::clamp(zoom / 5 * 5, 50, 130);
    if (zoom == 100 && !doc.contains("battleZoomDef")) zoom = 70;  // the old default, before the zoom was a choice
    battleZoom = zoom;
    musicVolume = readInt(doc, "musicVol", 45, 0, 100);
    sfxVolume = readInt(doc, "sfxVol", 70, 0, 100);
    sfxOn = readBool(doc, "sfx", true);
    // 3. Button positions.
    if (readPosition(doc, "tempBagPos", s.tempBagPos)) s.tempBagPlaced = true;
    if (readPosition(doc, "mailPos", hud->mailPos)) s.mailPlaced = true;
    // 4. Preferences the game knows, boolean values only.
    if (const json* opt = jsonFind(doc, "opt"); opt && opt->is_object())
        for (const auto& [name, value] : opt->items()) {
            auto flag = prefs.find(name);
            if (flag != prefs.end() && isFlagValue(value)) flag->second = jsonAsBool(value, false, JsonTruth::Numeric);
        }
    // 5-7. Layouts.
    hud->hudLayouts.clear();
    if (const json* list = jsonFind(doc, "hudLayouts"); list && list->is_array())
        for (const json& obj : *list) {
            if (static_cast<int>(hud->hudLayouts.size()) >= kMaxHudLayouts) break;
            if (obj.is_object()) hud->hudLayouts.push_back(readLayout(obj, hud->hudLayouts.size() + 1));
        }
    if (!doc.contains("guideRight"))  // guide offsets of an older file measured another way
        for (HudLayout& layout : hud->hudLayouts) layout.items[3].dx = layout.items[3].dy = 0.0f;
    hud->hudActive = readInt(doc, "hudActive", -1, -1, static_cast<int>(hud->hudLayouts.size()) - 1);
    hud->mailPlacePending = true;
    hud->hudLayoutDirty = true;
}

void Game::applyServerClientPrefs(const std::string& method, bool ok, const json& result) {
    if (method != "getClientPrefs" && method != "saveClientPrefs") return;
    SettingsState& s = hud->settings;
    const json* r = &result;
    if (r->is_object() && !r->contains("ok") && !r->contains("prefs") && r->contains("result")) r = &(*r)["result"];
    const bool success = ok && r->is_object() && jsonBool(*r, "ok", true);
    if (method == "saveClientPrefs") {
        if (!success) {
            SDL_Log("[config] copia das configuracoes no servidor falhou, nova tentativa em 10 s");
            s.uploadPending = true;
            s.uploadDueAt = gameTime + 10.0;
        }
        return;
    }
    if (!success) {
        SDL_Log("[config] configuracoes do servidor indisponiveis, usando as locais");
        return;  // uploads stay off until the next entry into the world
    }
    s.prefsReceived = true;
    const json& prefsDoc = jsonMember(*r, "prefs");
    if (prefsDoc.is_object() && !prefsDoc.empty()) {
        applySettingsJson(prefsDoc);
        writeSettingsFile(*this);
        world->layout.hudRefreshPending = true;
        world->layout.hudEditorDirty = true;
        hud->hudLayoutDirty = true;
        hud->hudDirty = true;
        s.editorViewDirty = true;
    } else {
        // The service has nothing yet: the local settings go up at once.
        s.uploadPending = true;
        s.uploadDueAt = gameTime;
    }
}

void sendClientPrefs(Game& game) {
    SettingsState& s = game.hud->settings;
    if (!s.uploadPending || !s.prefsReceived || s.uploadDueAt > game.gameTime || !game.net) return;
    s.uploadPending = false;
    game.net->rpc("saveClientPrefs", json::array({nullptr, game.settingsJson()}));
}

void Game::loadSettings() { loadSettingsFile(*this); }

void loadSettingsFile(Game& game) {
    const std::string path = settingsPath(game);
    std::string text;
    const FileRead got = readRegularFile(path, text, {.maxBytes = kMaxSettingsFileBytes});
    if (got.status == FileReadStatus::Missing) {
        SDL_Log("Configuracoes: %s ausente, usando os valores padrao", path.c_str());
        return;
    }
    std::string why = got.reason;
    json doc;
    if (got.ok()) {
        std::string error;
        doc = jsonParse(text, &error);
        if (doc.is_discarded())
            why = error.empty() ? "JSON invalido" : error;
        else if (!doc.is_object())
            why = "nao e um objeto JSON";
    }
    // A file that cannot be used is set aside, so the next save does not
    // write over what the player had.
    if (!why.empty()) {
        SDL_Log("Configuracoes: %s invalido (%s), usando os valores padrao", path.c_str(), why.c_str());
        setFileAside(path, why);
        return;
    }
    try {
        game.applySettingsJson(doc);
    } catch (const std::exception& e) {
        SDL_Log("Configuracoes: %s com valor invalido (%s)", path.c_str(), e.what());
        setFileAside(path, e.what());
    }
}

bool writeSettingsFile(Game& game) {
    const std::string path = settingsPath(game);
    const std::string temp = path + ".tmp";
    const std::string text = game.settingsJson().dump(-1, ' ', false, json::error_handler_t::replace);
    // Written beside the file, readable by the user only, and renamed over
    // it, so a crash mid-write never leaves a truncated settings file behind.
    std::string why;
    bool ok = writePrivateFile(temp, text, &why);
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        why = "rename falhou";
    }
    if (!ok) {
        std::remove(temp.c_str());
        SDL_Log("Configuracoes: falha ao gravar %s (%s)", path.c_str(), why.c_str());
    }
    return ok;
}

void Game::saveSettings() {
    writeSettingsFile(*this);
    // One upload for a burst of changes: each save moves it 1.5 s on.
    hud->settings.uploadPending = true;
    hud->settings.uploadDueAt = gameTime + 1.5;
}

}  // namespace qz
