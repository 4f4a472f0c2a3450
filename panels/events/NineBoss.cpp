// The nine-floor challenge's state, calls and clicks: the state replaced
// whole by every answer that holds "f", the challenge that waits for its
// battle (and closes the panel when it begins), and the two kinds of claim.
#include "panels/events/NineBoss.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "panels/PanelText.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

// A click's id as a decimal integer: leading blanks skipped, an optional
// sign, the digits up to the first other character (none gives 0), held in
// the int range.
int idNumber(const std::string& id) {
    std::size_t at = 0;
    while (at < id.size() && std::isspace(static_cast<unsigned char>(id[at]))) ++at;
    bool negative = false;
    if (at < id.size() && (id[at] == '+' || id[at] == '-')) negative = id[at++] == '-';
    long long value = 0;
    for (; at < id.size() && std::isdigit(static_cast<unsigned char>(id[at])); ++at)
        value = std::min<long long>(value * 10 + (id[at] - '0'), 1LL << 40);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

NineBoss::~NineBoss() = default;

int NineBoss::highestFloor() const {
    const double f = jsonNumOr(data, "f", 0.0);
    if (!std::isfinite(f)) return f > 0 ? 9 : 0;
    return static_cast<int>(std::clamp(std::trunc(f), 0.0, 9.0));
}

const json* NineBoss::dfEntry(std::size_t i) const {
    if (!data.is_object()) return nullptr;
    auto it = data.find("df");
    if (it == data.end() || !it->is_array() || i >= it->size()) return nullptr;
    return &(*it)[i];
}

bool NineBoss::awardReceived() const {
    const json* v = dfEntry(1);
    return v && v->is_number() && jsonAsDouble(*v) != 0.0;
}

std::string NineBoss::beatenToday() const {
    const json* v = dfEntry(2);
    if (!v) return {};
    if (v->is_string()) return jsonAsString(*v);
    if (v->is_number()) return jsonStr(json{{"v", *v}}, "v");
    return {};
}

bool NineBoss::awardClaimable() const {
    const json* claimed = dfEntry(1);
    const json* best = dfEntry(3);
    return claimed && best && claimed->is_number() && best->is_number() && jsonAsDouble(*best) > jsonAsDouble(*claimed);
}

void NineBoss::opened() {
    busy = false;
    sendRpc("initNineFloorPanel", json::array({nullptr}));
}

void NineBoss::action(const std::string& act, const std::string& id) {
    const int n = idNumber(id);
    if (act == "close") {
        open = false;
    } else if (act == "tab") {
        tab = std::clamp(n, 0, 9);
        dirty = true;
    } else if (act == "atk") {
        if (busy || n < 1 || n > highestFloor() + 1) return;
        busy = true;
        // Grey the challenge buttons at once: until the answer they would
        // look as if a click could still start another battle.
        dirty = true;
        sendRpc("attachThisFloorBoss", json::array({nullptr, n}));
    } else if (act == "claim") {
        sendRpc("getNineBossAward", json::array({nullptr, n, 2}));
    } else if (act == "direct") {
        goldConfirm(kDirectClaimGold, [this] { sendRpc("getNineBossAward", json::array({nullptr, 10, 1})); });
    }
}

void NineBoss::rpc(const std::string& method, bool ok, const json& result) {
    if (method == "initNineFloorPanel" || method == "getNineBossAward") {
        if (!ok) {
            if (method == "getNineBossAward") say("O servidor recusou a ação.");
            return;
        }
        json state = unwrapResultCopy(result);
        if (state.is_object() && state.contains("f")) {
            data = std::move(state);
            dirty = true;
        }
    } else if (method == "attachThisFloorBoss") {
        if (!ok || !jsonAsBool(result, true)) busy = false;
        dirty = true;
    }
}

void NineBoss::event(const std::string& name, const json& payload) {
    (void)payload;
    if (!busy) return;
    if (name == "onBattleStart" || name == "onBattlePlayList" || name == "onCmdReady") {
        busy = false;
        open = false;
    }
}

}  // namespace qz
