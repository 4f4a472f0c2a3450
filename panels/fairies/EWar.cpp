// The fairy war panel's state: the war data document, the sprite lists of
// both pages and the sprite shown, the clicks, the upgrade calls and what
// their answers and the war push do.
#include "panels/fairies/EWar.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "panels/PanelText.h"
#include "util/Json.h"

namespace qz {
namespace {

using json = nlohmann::json;

// Reads the number a button's id begins with: "-1" gives -1, text without a leading number gives
// 0. The clamp keeps an oversized number within int before the cast.
int leadingInt(const std::string& text) {
    return static_cast<int>(std::clamp<long long>(std::strtoll(text.c_str(), nullptr, 10), INT_MIN, INT_MAX));
}

// Unlike spriteSlot, the order falls back on "id" when an entry names no slot; an entry with none
// of the keys counts as 0.
bool spriteOrder(const json& a, const json& b) {
    return firstNumber(a, {"slot", "claIndex", "_claIndex", "id"}, 0) < firstNumber(b, {"slot", "claIndex", "_claIndex", "id"}, 0);
}

}  // namespace

double firstNumber(const json& value, std::initializer_list<const char*> keys, double fallback) {
    if (!value.is_object()) return fallback;
    for (const char* key : keys) {
        auto it = value.find(key);
        // The first key that is present and not null ends the search, whatever it holds. {"slot":
        // null, "claIndex": 3} is read from "claIndex".
        if (it != value.end() && !it->is_null()) return jsonNumOr(value, key, fallback);
    }
    return fallback;
}

int spriteSlot(const json& entry, int fallback) {
    const double v = firstNumber(entry, {"slot", "claIndex", "_claIndex"}, fallback);
    // Clamped before the cast, since converting a double outside the int range is undefined. A
    // fraction is dropped: 2.9 becomes 2.
    return static_cast<int>(std::clamp(v, double(INT_MIN), double(INT_MAX)));
}

EWar::EWar() = default;
EWar::~EWar() = default;

void EWar::opened() { requestData(); }

void EWar::requestData() { sendRpc("getSpWarData", json::array({nullptr})); }

std::vector<json> EWar::spriteList(bool war) const {
    auto pick = [&](const char* key) {
        auto it = data.find(key);
        return it == data.end() ? json::array() : *it;
    };
    json list = pick(war ? "warList" : "battleList");
    // The "Data" list stands in when the "List" one is absent, empty or not an array.
    if (!list.is_array() || list.empty()) list = pick(war ? "warData" : "battleData");
    std::vector<json> out;
    if (!list.is_array()) return out;
    for (const json& e : list) {
        json object = jsonAsObject(e);
        if (!object.empty()) out.push_back(std::move(object));
    }
    // Stable, so entries with equal keys keep the order in which the service sent them.
    std::stable_sort(out.begin(), out.end(), spriteOrder);
    return out;
}

// Not a plain lookup: when no entry has selectedSlot, it picks one and stores that entry's slot.
// The choice goes to the page's active sprite, then the first entry marked "selected", then the
// front of the list.
json EWar::selectedSprite(const std::vector<json>& list) {
    if (list.empty()) return json::object();
    for (const json& e : list)
        if (spriteSlot(e, 0) == selectedSlot) return e;
    const json* chosen = nullptr;
    const double active = jsonNumOr(data, warMode ? "warSprite" : "battleSprite", 0);
    // Entries without an id read as 0, so an absent active id must not be compared with them.
    if (active > 0)
        for (const json& e : list)
            if (firstNumber(e, {"id", "recordId"}, 0) == active) {
                chosen = &e;
                break;
            }
    if (!chosen)
        for (const json& e : list) {
            if (jsonBool(e, "selected")) {
                chosen = &e;
                break;
            }
        }
    if (!chosen) chosen = &list.front();
    selectedSlot = spriteSlot(*chosen, 1);
    return *chosen;
}

void EWar::adoptData(const json& value) {
    // An empty document is ignored, so the last good one stays on show.
    if (!value.is_object() || value.empty()) return;
    data = value;
    dirty = true;
}

void EWar::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
    } else if (act == "kind") {
        warMode = id == "war";
        // Slot numbers repeat on both pages. Clearing the old one keeps it from matching on the
        // new page, so selectedSprite chooses afresh; for an empty list the slot ends as 1.
        selectedSlot = 0;
        selectedSlot = spriteSlot(selectedSprite(spriteList(warMode)), 1);
        dirty = true;
    } else if (act == "slot") {
        selectedSlot = leadingInt(id);
        dirty = true;
    } else if (act == "nav") {
        const std::vector<json> list = spriteList(warMode);
        if (list.empty()) return;
        const int n = static_cast<int>(list.size());
        int current = 0;
        for (int i = 0; i < n; ++i)
            if (spriteSlot(list[static_cast<std::size_t>(i)], 0) == selectedSlot) current = i;
        // Widened to long long because adding a large step to the position could overflow int.
        const long long step = static_cast<long long>(current) + leadingInt(id);
        // In C++ the remainder keeps the sign, hence the added n. With five sprites, -1 from
        // position 0 gives -1, then 4, the last one; +1 from position 4 gives 0.
        const int next = static_cast<int>(((step % n) + n) % n);
        selectedSlot = spriteSlot(list[static_cast<std::size_t>(next)], next + 1);
        dirty = true;
    } else if (act == "refresh") {
        requestData();
    } else if (act == "level" || act == "gold") {
        const std::vector<json> list = spriteList(warMode);
        if (list.empty()) return;
        int slot = spriteSlot(selectedSprite(list), 1);
        if (slot <= 0) slot = 1;
        // The four names this can build are the ones rpc accepts as upgrade answers.
        sendRpc(std::string(warMode ? "addWarSprite" : "addBattleSprite") + (act == "gold" ? "Gold" : ""),
                json::array({nullptr, slot}));
    } else if (act == "source") {
        say(warMode ? "Fonte — Joias: 1. Obtida em Labirintos de elite; 2. Radamanthis (painel de Boss); 3. Pacote da loja VIP."
                    : "Fonte — Gema da Coragem: 1. Vitória em Boss / Log (Radamanthis); 2. Painel de Boss; 3. Pacote da loja VIP.");
    }
}

void EWar::rpc(const std::string& method, bool ok, const json& result) {
    const json& value = unwrapResult(result);
    if (method == "getSpWarData") {
        if (ok) adoptData(jsonAsObject(value));
        return;
    }
    if (method != "addBattleSprite" && method != "addBattleSpriteGold" && method != "addWarSprite" &&
        method != "addWarSpriteGold")
        return;
    const std::string message = value.is_object() ? jsonStr(value, "message") : std::string();
    if (!message.empty()) say(message);
    else if (!ok || !jsonAsBool(value, true)) say("Servidor recusou a evolucao.");
    // An answer that carries the sprite lists replaces the document; a bare
    // message must not blank the view until the data comes again.
    const json answer = jsonAsObject(value);
    if (answer.contains("battleList") || answer.contains("warList") || answer.contains("battleData") ||
        answer.contains("warData"))
        adoptData(answer);
    // Asked again after a refusal too, so the panel returns to the service's own figures. The data
    // reply returns early above, so this does not loop.
    requestData();
}

void EWar::event(const std::string& name, const json& payload) {
    if (name != "onGetWarInfo") return;
    // For an array payload the document is taken from its last element.
    const json& value = payload.is_array() && !payload.empty() ? payload.back() : payload;
    adoptData(jsonAsObject(value));
}

}  // namespace qz
