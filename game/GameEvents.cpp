// The one door for everything the network thread reports: the dump hook, the
// handlers that see every event, the panels, then one handler by name.
#include "game/Game.h"
#include "battle/Battle.h"

#include <SDL.h>

#include <string>
#include <string_view>
#include <unordered_map>

#include "app/ui/UiHelpers.h"
#include "game/GameHelpers.h"
#include "net/NetThread.h"
#include "world/WorldState.h"
#include "world/World.h"
#include "util/Json.h"
#include "util/Escape.h"
#include "util/TestHooks.h"

namespace qz {

using json = nlohmann::json;

namespace {

void dumpEvent(const std::string& cacheDir, const NetEvent& event) {
    const char* filter = testHooks().dumpEv.get();
    if (!filter || event.name.find(filter) == std::string::npos) return;
    // Strict serialisation: text that is not UTF-8 throws and ends the event.
    const std::string text = event.data.dump(1, ' ', false, nlohmann::json::error_handler_t::strict);
    // A pushed name comes from the server: it names a file in the cache
    // directory and never a path out of it.
    std::string name = event.name;
    for (char& c : name)
        if (c == '/' || c == '\\' || c == '\0') c = '_';
    const std::string path = cacheDir + "ev_" + std::to_string(Game::dumpCounter) + "_" + name + ".json";
    SDL_RWops* out = SDL_RWFromFile(path.c_str(), "wb");
    if (out) {
        SDL_RWwrite(out, text.data(), 1, text.size());
        SDL_RWclose(out);
    }
    ++Game::dumpCounter;
}

using EventHandler = void (*)(Game&, const nlohmann::json&);

// Announcement banners the event frame queues before the panels see the event.
void onAlchemyPrizeHighlight(Game& game, const nlohmann::json& data) { queueAnnouncement(game, data); }

void onBanAnnounce(Game& game, const nlohmann::json& data) {
    const nlohmann::json& v = (data.is_array() && !data.empty()) ? data[0] : data;
    if (v.is_object()) {
        nlohmann::json copy = v;
        copy["ban"] = true;
        queueAnnouncement(game, copy);
    }
}

void onSystemMidMsgOrNote(Game& game, const nlohmann::json& data) {
    if (data.is_array() && !data.empty() && data[0].is_string() && !data[0].get_ref<const std::string&>().empty())
        queueAnnouncement(game, nlohmann::json{{"message", data[0]}});
}

const std::unordered_map<std::string_view, EventHandler> kAnnouncements = {
    {"onAlchemyPrizeHighlight", onAlchemyPrizeHighlight},
    {"onBanAnnounce", onBanAnnounce},
    {"onSystemMidMsgOrNote", onSystemMidMsgOrNote},
};

// The network thread's own reports, when no family handler took the event.
void qzRpcResult(Game& game, const nlohmann::json& data) { game.onRpcResult(data); }

void qzNetSlow(Game&, const nlohmann::json& data) {
    if (data.is_object()) {
        const long long ms = data.value("ms", 0LL);
        SDL_Log("REDE lenta: %s em %lld ms", jsonString(data, "method").c_str(), ms);
    }
}

void qzRpcNetFail(Game& game, const nlohmann::json& data) {
    if (data.is_object()) game.onRpcNetFail(jsonString(data, "method"));
}

void qzBattleState(Game& game, const nlohmann::json& data) { battleEnvelope(game, data); }

const std::unordered_map<std::string_view, EventHandler> kCoreEvents = {
    {"qz:rpcResult", qzRpcResult},
    {"qz:netSlow", qzNetSlow},
    {"qz:rpcNetFail", qzRpcNetFail},
    {"qz:battleState", qzBattleState},
};

}  // namespace

void Game::handleEvent(const NetEvent& event) {
    const std::string& name = event.name;
    const json& data = event.data;

    // 1. Dump.
    dumpEvent(cacheDir, event);

    // 2. Timer of the long buff that asks for encounters.
    if (name == "onAddLongBuff" || name == "upLongBuff") {
        if (const json* rec = firstRecord(data)) {
            const std::int64_t bid = rec->contains("bid") ? jsonAsId((*rec)["bid"])
                                                          : (rec->contains("id") ? jsonAsId((*rec)["id"]) : 0);
            if (bid == 80044) {
                const float left = jsonFloat(*rec, "timeLeft", 0.0f, kJsonDecimalText);
                world->encounterBuffEnd = left > 0.0f ? gameTime + left : 0.0;
            }
        }
    }

    // 3. Handlers that see every event.
    mountListEvent(name, data);
    levelUpEvent(event, data);
    battleEvent(*this, event, data);
    skillsEvent(*this, event, data);
    npcShopEvent(event, data);
    applyEnabledKeys(name, data);

    // 4. Announcements.
    if (const auto it = kAnnouncements.find(name); it != kAnnouncements.end()) it->second(*this, data);

    // 5. Every created panel.
    sysPanelsEvent(event, data);

    // 6. Alert box.
    if (name == "onAlertBox" && data.is_array() && !data.empty() && data[0].is_string()) {
        buttonModal(escapeRml(data[0].get<std::string>()), {{"cancel", "OK"}},
                    [this](const std::string&, const std::string&) { modalClose(); }, 300.0f, "", "");
    }

    // 7.
    tradeEvent(event, data);
    messengerEvent(event, data);
    groupEvent(name, data);

    // 8. Exactly one handler by name.
    if (handleLoginEvent(name, data)) return;
    if (handleWorldEvent(name, data)) return;
    if (handlePlayerPush(name, data)) return;
    if (handleInventoryEvent(name, data)) return;
    if (handleScenePush(name, data)) return;
    if (const auto it = kCoreEvents.find(name); it != kCoreEvents.end()) it->second(*this, data);
}

void Game::onRpcResult(const json& data) {
    if (!data.is_object()) return;
    const std::string method = jsonString(data, "method");
    const bool ok = data.value("ok", false);
    const json result = data.contains("result") ? data["result"] : json();

    applyServerClientPrefs(method, ok, result);
    if (method == "syncMyLongBuffs") {
        json list;
        if (result.is_object() && result.contains("buffs")) list = result["buffs"];
        else if (result.is_object() && result.contains("result") && result["result"].is_object())
            list = result["result"].contains("buffs") ? result["result"]["buffs"] : json();
        if (list.is_array()) {
            for (const json& b : list) {
                if (!b.is_object()) continue;
                json copy = b;
                copy["removable"] = true;
                readBuffList(copy);
            }
        }
    }
    bagRpcResult(method, ok, result);
    characterRpcResult(method, ok, result);
    levelUpRpcResult(method, ok, result);
    petRpcResult(method, ok, result);
    marketRpcResult(method, ok, result);
    questRpcResult(method, ok, result);
    santNavigateResult(method, ok, result);
    battleRpcResult(*this, method, ok, result);
    casinoRpcResult(method, ok, result);
    sysPanelsRpcResult(method, ok, result);
    onMoveRpcResult(method, ok, result);
    skillLearnResult(*this, method, ok, result);
    tradeRpcResult(method, ok, result);
    applyDayPhase(*this, method, ok, result);
    applyWeather(*this, method, ok, result);
    if (method == "syncMyLongBuffs") readLongBuffs(*this, ok, result);
}

}  // namespace qz
