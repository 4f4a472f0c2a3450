// Watching another player's battle or a stored replay: the requests that
// start, switch and stop watching, and what their answers show.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "battle/BattleState.h"
#include "battle/WorldBattleCalls.h"
#include "game/Game.h"
#include "net/NetThread.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

using json = nlohmann::json;

// The hook is read once, at the first call, and keeps that value for the rest of the run.
bool actorTestOn() {
    static const bool on = testHooks().actorTest.get() != nullptr;
    return on;
}

// The service's "message" when it is a non-empty text, else `fallback`.
std::string messageOr(const json& result, const std::string& fallback) {
    const json* m = jsonFind(result, "message");
    return m && m->is_string() && !jsonAsString(*m).empty() ? jsonAsString(*m) : fallback;
}

// Strict on the type: a number 1 or the text "true" does not count as set.
bool flagSet(const json& result) {
    const json* f = jsonFind(result, "flag");
    return f && f->is_boolean() && jsonAsBool(*f);
}

}  // namespace

void Game::watchReplay(std::int64_t replayId) {
    if (replayId <= 0 || !net) return;
    BattleMembers& b = *battle;
    // A battle of the player's own blocks the replay, but one that is merely watched does not, so
    // a viewer can go straight to another replay.
    if (!b.battleOpen || b.spectating) {
        b.watchPending = true;
        net->rpc("replayWatch", json::array({nullptr, replayId, "auto", 0}));
    } else {
        showToast("Termine sua batalha antes de ver o replay.");
    }
}

void Game::spectateAction(const std::string& act, const std::string& id) {
    BattleMembers& b = *battle;
    if (act == "spect-leave") {
        // Closes the battle only while spectating, so this action cannot end a battle the player
        // is fighting. The stop request goes out even when no battle is open, which also covers a
        // watch still waiting to start.
        if (b.battleOpen && b.spectating) closeBattle();
        b.watchPending = false;
        if (net) net->rpc("stopWatchBattle", json::array({nullptr}));
    } else if (act == "wb-watch") {
        // Text that is no number parses as 0 and is dropped by the `cid > 0` test below. Switching
        // works only from a live battle, not from a replay, and not to the player already watched.
        const std::int64_t cid = std::strtoll(id.c_str(), nullptr, 10);
        if (b.spectating && !b.replaying && cid > 0 && cid != b.spectatorTargetCid && net)
            net->rpc("watchBattle", json::array({nullptr, cid}));
    } else if (act == "wb-side") {
        // Here `id` carries the side to view the replay from, not a player; asking for the side
        // already shown sends nothing.
        if (b.replaying && b.replayId > 0 && id != b.replaySide && net)
            net->rpc("replayWatch", json::array({nullptr, b.replayId, id, -1}));
    }
}

// Returns true when the method is one of the three watch requests, whether it succeeded or failed,
// and false for any other method.
bool Game::spectateRpcResult(const std::string& method, bool ok, const json& result) {
    BattleMembers& b = *battle;
    if (method == "watchBattle") {
        if (actorTestOn()) {
            // The `replace` handler keeps invalid UTF-8 in the answer from throwing during the
            // dump; the log line takes at most 300 bytes of it.
            const std::string dump = result.dump(-1, ' ', false, json::error_handler_t::replace).substr(0, 300);
            SDL_Log("MENU resposta watch ok=%d %s", ok ? 1 : 0, dump.c_str());
        }
        // The name of the last chosen target stands in when the answer brings no "targetName", and
        // it names the player in the failure text.
        const std::string& chosen = b.combatWindows.lastTargetName;
        if (ok && result.is_object() && flagSet(result)) {
            const json* target = jsonFind(result, "targetName");
            const std::string name = target && target->is_string() ? jsonAsString(*target) : chosen;
            showToast("Assistindo a batalha de " + name + ". Use 'Sair' para voltar.");
        } else {
            b.watchPending = false;
            showToast(messageOr(result, chosen + " nao esta em batalha."));
        }
        return true;
    }
    if (method == "replayWatch") {
        if (ok && result.is_object() && flagSet(result)) return true;
        // While something is already being watched, a failed request, such as a side switch,
        // leaves the pending flag as it is.
        if (!b.spectating) b.watchPending = false;
        showToast(messageOr(result, "Nao foi possivel abrir o replay."));
        return true;
    }
    if (method == "stopWatchBattle") {
        // spectateAction has usually closed the battle already; this catches a watched battle that
        // is still open when the answer arrives.
        if (b.battleOpen && b.spectating) closeBattle();
        b.watchPending = false;
        return true;
    }
    return false;
}

}  // namespace qz
