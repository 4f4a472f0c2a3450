// Events and remote-call results on their way to the panels. Every event
// reaches every created panel; a few first open or preload the panel that
// will show them. A result goes to the panels waiting for its method, or to
// all when none waits.
#include "panels/SysPanel.h"
#include "panels/WindowGuard.h"
#include "panels/WingColourConfirm.h"

#include "game/Game.h"
#include "game/StartState.h"
#include "panels/farm/FarmState.h"
#include "panels/vip/VipState.h"
#include "quests/QuestsState.h"
#include "net/NetThread.h"
#include "util/Json.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace qz {
namespace {

using json = nlohmann::json;

// The record of a push: the payload itself, or the first element of a
// non-empty array.
const json& mainObject(const json& payload) {
    // An empty array is returned as it is, so callers that need a record still test is_object().
    // The reference points into the payload and lives no longer than it does.
    return payload.is_array() && !payload.empty() ? payload.front() : payload;
}

// The last element of a non-empty array, else the payload.
const json& lastOrSelf(const json& payload) {
    return payload.is_array() && !payload.empty() ? payload.back() : payload;
}

// Empty for a non-object or a missing key, so callers need no check of their own. A number becomes
// integer text: 12 gives "12".
std::string textOf(const json& object, const char* key) {
    if (!object.is_object()) return {};
    auto it = object.find(key);
    if (it == object.end()) return {};
    if (it->is_number()) return std::to_string(jsonAsInt64(*it));
    return jsonAsString(*it);
}

// True once the key has a slot, even when the panel is closed or its factory returned null. Events
// tested with this therefore do not reopen a panel the player has closed.
bool hasEntry(const Game& game, const char* key) {
    return game.sysPanels.count(key) != 0;
}

// Unlike hasEntry, false for a closed panel, so events tested with this bring it back up.
bool isOpen(const Game& game, const char* key) {
    auto it = game.sysPanels.find(key);
    return it != game.sysPanels.end() && it->second && it->second->open;
}

// Starts or ends a player's gathering activity shown in the scene.
void trackActivity(Game& game, const json& payload, const char* flag, std::map<std::int64_t, double>& since) {
    const json& record = mainObject(payload);
    const auto id = jsonInt64(record, "id", 0, kJsonLoose);
    // A record without an id reads as 0 and is dropped here, before it can touch the map.
    if (id <= 0) return;
    // A missing flag reads as 0 and ends the activity. With id 7 and the flag at 1 when gameTime
    // is 40, since[7] becomes 40; a repeated start overwrites that time.
    if (jsonDouble(record, flag, 0.0, kJsonLoose) != 0.0)
        since[id] = game.gameTime;
    else
        since.erase(id);
}

}  // namespace

// The two pushes differ in layout: without rmb the payload is [cost, args], with rmb it is [args].
// So [30, X] yields a message with 30 and args X, while [X] with rmb yields args X. A payload too
// short, or no array, leaves args null.
WingColourConfirm readWingColourConfirm(const json& payload, bool rmb) {
    WingColourConfirm c;
    c.rmb = rmb;
    const bool isArray = payload.is_array();
    const json first = isArray && !payload.empty() ? payload[0] : json();
    const std::size_t argIndex = rmb ? 0 : 1;
    c.args = isArray && payload.size() > argIndex ? payload[argIndex] : json();
    if (rmb) {
        c.message =
            "Asas para manchas Requer Consumo 1a Ares Wings Dyeing Voucher, OK continue É isso?(Não altere "
            "AsasOperação durante este Quarto)";
    } else {
        const std::int64_t cost = jsonAsInt64(first);
        c.message = "Asas para manchas precisa Consumo" + std::to_string(cost) +
                    "Cinco Choi Yu, OK continue É isso?(Não altere AsasOperação durante este Quarto)";
    }
    return c;
}

// The closure owns args, because the answer comes after the payload is gone. The game pointer is
// bare, so the Game must outlive the dialog. An act other than the three tested does nothing.
std::function<void(const std::string&, const std::string&)> wingColourHandler(Game* game, WingColourConfirm confirm) {
    return [game, rmb = confirm.rmb, args = std::move(confirm.args)](const std::string& act, const std::string&) {
        if (act == "go") {
            game->modalClose();
            if (game->net)
                game->net->rpc(rmb ? "changeRMBWingColor" : "changeWingColor", json::array({nullptr, args}));
        } else if (act == "cancel" || act == "outside") {
            game->modalClose();
        }
    };
}

// The branches run before the walk at the end, so a panel created by one of them receives the very
// event that created it.
void Game::sysPanelsEvent(const NetEvent& event, const json& payload) {
    const std::string& name = event.name;
    if (name == "onLinkedPet") {
        showLinkedPet(lastOrSelf(payload));
    } else if (name == "onMonsterCard") {
        showMonsterCard(lastOrSelf(payload));
    } else if (name == "onTimeCardHint") {
        // The hint lasts 1800 seconds of game time from the latest push, whether or not the panel
        // is opened.
        vipState->timeCardHintUntil = gameTime + 1800.0;
        const json& record = mainObject(payload);
        if (jsonIsTrue(record, "welcome")) openSysPanel("time-cards");
    } else if (name == "onPackageChoice") {
        packageChoiceOpen(mainObject(payload));
    } else if (name == "onHMTXLPetFight" || name == "onHMTXLSMSG") {
        // Preloading creates the panel without setting its open flag, so it can take in the event
        // unseen.
        if (!hasEntry(*this, "training-formation")) preloadSysPanel("training-formation");
    } else if (name == "onWeddingInvite" || name == "onMarriageProposal") {
        if (!hasEntry(*this, "marriage")) openSysPanel("marriage");
    } else if (name == "onBrotherhoodOath") {
        if (!hasEntry(*this, "brotherhood")) openSysPanel("brotherhood");
    } else if (name == "onConcurso") {
        const std::string ev = textOf(mainObject(payload), "ev");
        if (!isOpen(*this, "questioning")) {
            if (ev == "q")
                openSysPanel("questioning");
            else if (ev == "reg")
                showToast("Concurso de Perguntas: inscrições abertas até as 20:07! Abra C. Respostas na janela "
                          "Sistemas.");
        }
    } else if (name == "onCompeticao") {
        const json& record = mainObject(payload);
        if (record.is_object() && textOf(record, "ev") == "reg" && !hasEntry(*this, "competicao"))
            showToast("Competição (Papel de Ouro): inscrições abertas até as 19:10! Abra Competição na janela "
                      "Sistemas.");
    } else if (name == "inviteByLeader" || name == "showPVPGroupResultAlert") {
        if (!hasEntry(*this, "brave-battlefield")) preloadSysPanel("brave-battlefield");
    } else if (name == "onScenePickaxe") {
        trackActivity(*this, payload, "mining", farmState->miningSince);
    } else if (name == "onSceneHerb") {
        trackActivity(*this, payload, "herb", farmState->herbSince);
    } else if (name == "onSceneFishing") {
        trackActivity(*this, payload, "fishing", farmState->fishingSince);
    } else if (name == "onGathering") {
        auto it = sysPanels.find("gather");
        // Only a missing or null panel is opened; one that exists but is closed stays closed and
        // just gets the event.
        if (it == sysPanels.end() || !it->second) openSysPanel("gather");
    } else if (name == "productInit") {
        if (!isOpen(*this, "mining")) openSysPanel("mining");
    } else if (name == "onHarvestStart") {
        if (!isOpen(*this, "harvest")) openSysPanel("harvest");
    } else if (name == "initWbView" || name == "onUpdateWbResult" ||
               (name == "onStartWb" && payload.is_array() && !payload.empty() &&
                jsonAsBool(payload[0]))) {
        // onStartWb gets here only when its payload is an array whose first element reads as true;
        // the other two names need no such test.
        if (!hasEntry(*this, "world-boss")) preloadSysPanel("world-boss");
    } else if (name == "onRoletaOpen") {
        if (!isOpen(*this, "roleta")) openSysPanel("roleta");
    } else if (name == "showColorPanel") {
        questsState->npcClickAnswered = true;
        openSysPanel("dye");
    } else if (name == "sureChangeWingColor" || name == "sureChangeRMBWingColor") {
        WingColourConfirm confirm = readWingColourConfirm(payload, name == "sureChangeRMBWingColor");
        // Copied out first because argument evaluation order is unspecified: confirm could be
        // moved from before its message was read.
        const std::string message = confirm.message;
        confirmModal("", message, "SIM", "NÃO", wingColourHandler(this, std::move(confirm)), "");
    } else if (name == "showWingColorPanel") {
        openSysPanel("wing-color");
    } else if (name == "onChangeCharColor") {
        const json& record = mainObject(payload);
        if (record.is_object()) {
            const int hue = jsonInt(record, "dyeHue", 0, kJsonLoose);
            // With a visualRes the hue is stored under that resource; without one it becomes the
            // body's hue. A missing dyeHue stores 0.
            const std::string res = textOf(record, "visualRes");
            if (!res.empty())
                player.visualDyes[res] = hue;
            else
                player.bodyDyeHue = hue;
        }
    } else if (name == "onCrossContentionOpenSinglePanel" || name == "onCrossContentionOpenPointPanel") {
        openSysPanel("castle-war");
    }

    // Entries are only ever added, so a panel opened from inside event() does
    // not disturb the walk; one that sorts later still gets this event.
    for (auto& [key, panel] : sysPanels)
        if (panel) guardWindow(*this, key, [&, p = panel.get()] { p->event(name, payload); });
}

// Works in two passes: the first finds out whether a panel waits for the method, the second
// delivers. The answer must be fixed beforehand, since delivery erases the very marks it is read
// from.
void Game::sysPanelsRpcResult(const std::string& method, bool ok, const json& result) {
    if (method == "getLinkedPet" && ok) showLinkedPet(unwrapResultCopy(result));
    if (method == "getMonsterCard" && ok) showMonsterCard(unwrapResultCopy(result));
    bool anyWaiting = false;
    for (const auto& [key, panel] : sysPanels)
        if (panel && panel->rpcCooldown.count(method)) {
            anyWaiting = true;
            break;
        }
    for (auto& [key, panel] : sysPanels) {
        if (!panel) continue;
        if (anyWaiting && !panel->rpcCooldown.count(method)) continue;
        // Erased before rpc() runs, so a mark set by a new call made from inside it survives.
        panel->rpcCooldown.erase(method);
        // Replies carry no sender: a panel owns one while it has a call of
        // that method outstanding, and each reply settles one of its calls.
        bool own = false;
        // With two calls outstanding, the first reply leaves a count of 1 and the second removes
        // the entry. Removal matters: waitStepDone tests whether the map is empty, not the counts.
        if (auto it = panel->callsAwaiting.find(method); it != panel->callsAwaiting.end()) {
            own = true;
            if (--it->second <= 0) panel->callsAwaiting.erase(it);
            panel->pollReportsAwaited = start->pollReports + 1;
        }
        struct OwnReply {
            SysPanel& panel;
            ~OwnReply() { panel.replyIsOwn = false; }  // also when rpc() throws
        } mark{*panel};
        // Set only around this panel's rpc(); a panel reached by its cooldown mark alone, or
        // because none waits, sees false.
        panel->replyIsOwn = own;
        guardWindow(*this, key, [&, p = panel.get()] { p->rpc(method, ok, result); });
    }
}

// Drops the whole count for the method, not one call. A mark left behind would keep drawing later
// results of that method to this panel and away from those not waiting, and a leftover count would
// hold a "wait:" step.
void Game::clearPanelRpcPending(const std::string& method) {
    for (auto& [key, panel] : sysPanels)
        if (panel) {
            panel->rpcCooldown.erase(method);
            panel->callsAwaiting.erase(method);  // the lost call gets no reply
        }
}

}  // namespace qz
