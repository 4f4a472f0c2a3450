// The one door for everything the network thread reports: the dump hook, the
// handlers that see every event, the panels, then one handler by name.
#include "game/Game.h"
#include "battle/Battle.h"

#include <SDL.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/ui/UiHelpers.h"
#include "game/GameHelpers.h"
#include "hud/Hud.h"
#include "net/AsciiCase.h"
#include "net/NetThread.h"
#include "world/WorldState.h"
#include "world/World.h"
#include "util/Json.h"
#include "util/PrivateFile.h"
#include "util/Escape.h"
#include "util/TestHooks.h"

namespace qz {

using json = nlohmann::json;

namespace {

// The largest dump written for one event; a larger one is replaced by a
// short document that says so.
constexpr std::size_t kDumpCap = 1024 * 1024;

// A member whose key names a credential (any case, anywhere in the key).
bool isSecretKey(std::string_view key) {
    const std::string lower = asciiLower(key);
    for (const char* word : {"token", "password", "passwd", "senha", "secret", "segredo"})
        if (lower.find(word) != std::string::npos) return true;
    return false;
}

// One value as the JSON library writes it; text that is not UTF-8 throws.
std::string scalarText(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::strict);
}

// The payload as the JSON library's pretty print writes it (one space per
// level, UTF-8 as it stands), with the values of secret members written as
// "***". Walks the value with its own stack, and stops writing at `cap`
// bytes: deep nesting multiplies the indentation, so a modest payload could
// otherwise print to gigabytes. Every string is still checked, so text that
// is not UTF-8 throws wherever it sits. `complete` tells whether all fit.
std::string redactedDump(const json& root, std::size_t cap, bool& complete) {
    std::string out;
    complete = true;
    // Appends what `emit` asks for while it fits; past the cap nothing more.
    auto fits = [&](bool emit, std::size_t size) {
        if (!emit || !complete) return false;
        if (out.size() + size > cap) complete = false;
        return complete;
    };
    auto put = [&](bool emit, std::string_view text) {
        if (fits(emit, text.size())) out.append(text);
    };
    auto putIndent = [&](bool emit, std::size_t depth) {
        if (fits(emit, depth)) out.append(depth, ' ');
    };
    auto putScalar = [&](bool emit, const json& value) {
        if (value.is_string() || (emit && complete)) put(emit, scalarText(value));
    };

    struct Frame {
        const json* container;
        json::const_iterator next;
        std::size_t depth;
        bool emit;
        bool first;
    };
    std::vector<Frame> stack;
    auto open = [&](bool emit, const json& value, std::size_t depth) {
        if (!value.is_structured()) {
            putScalar(emit, value);
        } else if (value.empty()) {
            put(emit, value.is_object() ? "{}" : "[]");
        } else {
            put(emit, value.is_object() ? "{\n" : "[\n");
            stack.push_back(Frame{&value, value.cbegin(), depth, emit, true});
        }
    };

    open(true, root, 0);
    while (!stack.empty()) {
        Frame& top = stack.back();
        const bool emit = top.emit;
        const std::size_t depth = top.depth;
        const bool isObject = top.container->is_object();
        if (top.next == top.container->cend()) {
            put(emit, "\n");
            putIndent(emit, depth);
            put(emit, isObject ? "}" : "]");
            stack.pop_back();
            continue;
        }
        if (!top.first) put(emit, ",\n");
        top.first = false;
        const auto it = top.next++;  // `top` dangles once open() pushes
        putIndent(emit, depth + 1);
        bool childEmit = emit;
        if (isObject) {
            putScalar(emit, json(it.key()));
            put(emit, ": ");
            if (isSecretKey(it.key())) {
                put(emit, "\"***\"");
                childEmit = false;  // still walked: its text must be UTF-8 too
            }
        }
        open(childEmit, it.value(), depth + 1);
    }
    return out;
}

void dumpEvent(const std::string& cacheDir, const NetEvent& event) {
    const char* filter = testHooks().dumpEv.get();
    if (!filter || event.name.find(filter) == std::string::npos) return;
    // Strict serialisation: text that is not UTF-8 throws and ends the event.
    bool complete = true;
    std::string text = redactedDump(event.data, kDumpCap, complete);
    if (!complete) {
        text = json{{"truncado", true},
                    {"motivo", "evento acima de " + std::to_string(kDumpCap) + " bytes"},
                    {"limiteBytes", kDumpCap}}
                   .dump(1);
        SDL_Log("TESTE: evento %s acima de %zu bytes; dump truncado", event.name.c_str(), kDumpCap);
    }
    // A pushed name comes from the server: it names a file in the cache
    // directory and never a path out of it.
    std::string name = event.name;
    for (char& c : name)
        if (c == '/' || c == '\\' || c == '\0') c = '_';
    const std::string path = cacheDir + "ev_" + std::to_string(Game::dumpCounter) + "_" + name + ".json";
    (void)writePrivateFile(path, text);  // a failed write is ignored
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
    if (data.is_array() && !data.empty() && data[0].is_string() && !jsonAsString(data[0]).empty())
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
        const long long ms = jsonInt64(data, "ms", 0, kJsonLoose);
        SDL_Log("REDE lenta: %s em %lld ms", jsonString(data, "method").c_str(), ms);
    }
}

void qzRpcNetFail(Game& game, const nlohmann::json& data) {
    if (data.is_object()) game.onRpcNetFail(jsonString(data, "method"));
}

void qzBattleState(Game& game, const nlohmann::json& data) { game.battleEnvelope(data); }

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

    // 3. Handlers that see every event. A "character" record an event
    // carries (a level-up's) names the character's level, which every
    // window beside the head-up display reads from here.
    if (const json* rec = firstRecord(data); rec && rec->contains("character") && (*rec)["character"].is_object()) {
        const json& c = (*rec)["character"];
        playerLevel = jsonInt(c, "level", jsonInt(c, "lv", playerLevel, kJsonDecimalText), kJsonDecimalText);
    }
    characterPushEvent(name, data);
    levelUpEvent(name, data);
    battleEvent(name, data);
    skillsEvent(name, data);
    npcShopEvent(name, data);
    applyEnabledKeys(name, data);

    // 4. Announcements.
    if (const auto it = kAnnouncements.find(name); it != kAnnouncements.end()) it->second(*this, data);

    // 5. Every created panel.
    sysPanelsEvent(event, data);

    // 6. Alert box.
    if (name == "onAlertBox" && data.is_array() && !data.empty() && data[0].is_string()) {
        buttonModal(escapeRml(jsonAsString(data[0])), {{"cancel", "OK"}},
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
    const bool ok = jsonFlag(data, "ok");
    const json result = jsonMember(data, "result");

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
    tempBagRpcResult(method, ok, result);
    bagRpcResult(method, ok, result);
    characterRpcResult(method, ok, result);
    levelUpRpcResult(method, ok, result);
    petRpcResult(method, ok, result);
    marketRpcResult(method, ok, result);
    questRpcResult(method, ok, result);
    santNavigateResult(method, ok, result);
    battleRpcResult(method, ok, result);
    casinoRpcResult(method, ok, result);
    sysPanelsRpcResult(method, ok, result);
    onMoveRpcResult(method, ok, result);
    skillLearnResult(method, ok, result);
    tradeRpcResult(method, ok, result);
    applyDayPhase(*this, method, ok, result);
    applyWeather(*this, method, ok, result);
    if (method == "syncMyLongBuffs") readLongBuffs(*this, ok, result);
}

}  // namespace qz
