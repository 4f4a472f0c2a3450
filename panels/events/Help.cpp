// The help panel's data, calls and actions: the day's activity state and
// the help document, each replaced whole by every accepted reply or push;
// the chest claim behind its confirmation; the task travel; drag scrolling
// of the long content.
#include "panels/events/Help.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "panels/PanelText.h"
#include "panels/SysPanel.h"
#include "util/Json.h"

namespace qz {

namespace {

using json = nlohmann::json;

// Keeps two JSON documents, the help text and the day's activity, and turns clicks and drags into
// requests, window changes or travel. RPC replies arrive in rpc and pushes in event; an accepted
// one replaces the kept document and sets dirty, which lets the next render rebuild the markup.
// Clicks enter at action, which hands chests to askChest and tasks to goToTask. A drag is measured
// in pointer against the viewport and content height that the last rebuild stored.
constexpr double kExchangeLevel = 40.0;

// The service's names of some panels, as the client registers them.
std::string clientPanelKey(const std::string& service) {
    // Left is the name found in a task's go.panel, right the key given to openWindow. A name
    // without an entry passes through unchanged, so "market" stays "market".
    static const std::pair<const char*, const char*> kAliases[] = {
        {"hmtxls", "training-formation"}, {"farm", "harvest"}, {"boss-daily", "monster-log"},
        {"fairy", "elfo"},                {"astrologic", "nature-power"}, {"wawa", "guess"},
    };
    for (const auto& [from, to] : kAliases)
        if (service == from) return to;
    return service;
}

// The state a push carries: the payload, or the last element of an array.
const json* pushedState(const json& payload) {
    // An empty array gives null, which the caller must test before reading the state.
    if (payload.is_array()) return payload.empty() ? nullptr : &payload.back();
    return &payload;
}

// A service number as an int: truncated, and held inside the int range
// (NaN counts as 0), so no conversion is undefined.
int clampedHelpInt(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(value, -2147483648.0, 2147483647.0));
}

std::int64_t clampedInt64(double value) {
    if (std::isnan(value)) return 0;
    // The bound stays a little under 2^63, because the largest int64 rounds up to 2^63 as a double
    // and converting that back would overflow.
    return static_cast<std::int64_t>(std::clamp(value, -9.2e18, 9.2e18));
}

float clampedFloat(double value) {
    if (std::isnan(value)) return 0.0f;
    // A double beyond the float range has no defined conversion, so the value is held just inside
    // it first.
    return static_cast<float>(std::clamp(value, -3.0e38, 3.0e38));
}

// The number of a click's id as atoi reads it (leading digits, 0 for none),
// held inside the int range instead of overflowing.
int taskNumber(const std::string& id) {
    return clampedHelpInt(std::strtod(id.c_str(), nullptr));
}

}  // namespace

Help::~Help() = default;

void Help::requestState() {
    requestApi("/api/bootstrap/help", "qz:help");
    sendRpc("getDailyActivityState", json::array({nullptr}));
}

void Help::opened() {
    sendRpc("getDailyActivityState", json::array({nullptr}));
    requestApi("/api/bootstrap/help", "qz:help");
    scroll = 0.0f;
}

void Help::event(const std::string& name, const json& payload) {
    if (name == "qz:help") {
        const json* doc = jsonFind(payload, "help");
        if (doc && doc->is_object()) {
            helpDoc = *doc;
            dirty = true;
        } else {
            SDL_Log("ajuda: documento de ajuda sem objeto \"help\"; o anterior fica");
        }
        return;
    }
    if (name == "onGetDailyActivityState" || name == "onClaimDailyActivityMilestone") {
        const json* state = pushedState(payload);
        if (state && state->is_object()) {
            daily = *state;
            dirty = true;
        } else {
            SDL_Log("ajuda: %s sem estado de atividade; o anterior fica", name.c_str());
        }
    }
}

void Help::rpc(const std::string& method, bool ok, const json& result) {
    if (method != "getDailyActivityState" && method != "claimDailyActivityMilestone") return;
    const json& value = unwrapResult(result);
    // A reply counts as a state when it carries "milestones", whichever of the two calls it
    // answers. Anything else leaves the kept state alone.
    if (ok && value.is_object() && value.contains("milestones")) {
        daily = value;
        dirty = true;
        return;
    }
    // A failed state request stays silent; the message below belongs to a claim the player
    // confirmed.
    if (method != "claimDailyActivityMilestone") return;
    // A missing "ok" counts as true, so a claim can be refused either by the call failing or by an
    // explicit false in its result.
    if (!ok || !jsonBool(value, "ok", true)) {
        const std::string message = jsonStr(value, "message");
        say(message.empty() ? "Falha ao coletar o bau de atividade." : message);
    }
}

bool Help::exchangeOpen() const {
    // The service's own flag wins over the level; the level test serves only while the state lacks
    // that flag, and without a game it answers no.
    if (const json* unlocked = jsonFind(daily, "exchangeUnlocked"))
        return jsonAsBool(*unlocked);
    return game && game->playerLevel >= kExchangeLevel;
}

void Help::openOrSay(const std::string& key) {
    // The panel closes itself only after the other window has opened, so a key that fails leaves
    // the player here with the message.
    if (openWindow(key)) open = false;
    else say("Este painel ainda nao chegou ao app.");
}

void Help::action(const std::string& act, const std::string& id) {
    if (act == "close") {
        open = false;
        return;
    }
    // Closing and changing tab are handled before the drag test below, so they still work when
    // drag.moved is set.
    if (act == "tab") {
        mode = id;
        scroll = 0.0f;
        return;
    }
    // The release that ends a drag of the content is not a click.
    if (drag.moved) return;
    if (act == "claim") {
        askChest(taskNumber(id));
    } else if (act == "cat") {
        category = id;
        scroll = 0.0f;
    } else if (act == "task") {
        goToTask(taskNumber(id));
    } else if (act == "go") {
        if (!id.empty()) openOrSay(id);
    } else if (act == "card" || act == "foot") {
        if (id == "refresh") {
            requestState();
        } else if (id == "exchange") {
            if (exchangeOpen()) {
                if (game) game->openSysPanel("activity-exchange");
            } else {
                say("A troca de ativos abre no nivel " + fmtNumber(jsonNumOr(daily, "exchangeMinLevel", kExchangeLevel)) +
                    ".");
            }
        } else if (id == "open-market") {
            if (openWindow("market")) open = false;
        } else if (id == "open-notice") {
            mode = "notice";
            scroll = 0.0f;
        } else if (id == "claim-daily") {
            say("Brinde diario consultado pelo painel de ajuda.");
        }
    }
}

void Help::askChest(int index) {
    confirmBox(std::string("Coletar o Baú ") + gradeName(index) + "?",
               "Você só abre um baú por dia. Os outros ficam fechados até amanhã, mesmo que você junte mais pontos.",
               "Coletar",
               [this, index](bool yes) {
                   // The index sent is the one taken from the click, not looked up again, so a
                   // state arriving while the box is open does not change which chest is claimed.
                   if (yes) sendRpc("claimDailyActivityMilestone", json::array({index}));
               },
               false, "Cancelar");
}

void Help::goToTask(int id) {
    const json tasks = jsonArrayOrEmpty(jsonMember(daily, "tasks"));
    for (const json& task : tasks) {
        // The id goes through the same clamp as the clicked one, so both sides compare as equal
        // ints. The first match ends the search; a task without an id reads as 0.
        if (clampedHelpInt(jsonNumOr(task, "id", 0.0)) != id) continue;
        const json& go = jsonObjectAt(task, "go");
        const std::string panel = jsonStr(go, "panel");
        // A panel name takes precedence over a map target. With neither, the click does nothing.
        if (!panel.empty()) {
            openOrSay(clientPanelKey(panel));
        } else if (jsonNumOr(go, "mapId", 0.0) > 0.0) {
            open = false;
            if (game)
                game->questGoToNpc(clampedHelpInt(jsonNumOr(go, "mapId", 0.0)), clampedInt64(jsonNumOr(go, "npcId", 0.0)),
                                   clampedFloat(jsonNumOr(go, "x", 0.0)), clampedFloat(jsonNumOr(go, "y", 0.0)));
        }
        return;
    }
}

void Help::pointer(int phase, float x, float y) {
    // The viewport is kept in design units while the pointer, the scroll and contentHeight are in
    // dp, so it is scaled first: a height of 322.6 becomes 245.4 dp.
    const float vx = viewport.x * kDesignScale, vy = viewport.y * kDesignScale;
    const float vw = viewport.w * kDesignScale, vh = viewport.h * kDesignScale;
    if (phase == 0) {
        drag.press(y, scroll, x >= vx && x <= vx + vw && y >= vy && y <= vy + vh);
        return;
    }
    // The last argument is the furthest scroll, content height less visible height. It is negative
    // for short content; showView clamps the scroll again on the rebuild that dirty asks for.
    if (drag.move(y, scroll, contentHeight - vh)) dirty = true;
    if (phase == 2) drag.release();
}

}  // namespace qz
