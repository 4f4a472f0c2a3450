// What the answers to the battle's remote calls change, and the battle-state
// resync that repairs the client's picture when it may be wrong.
#include <SDL.h>

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/Battle.h"
#include "battle/BattleState.h"
#include "character/CharacterState.h"
#include "game/Game.h"
#include "net/NetThread.h"
#include "util/Json.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

using json = nlohmann::json;

constexpr double kResendDelay = 0.6;
constexpr double kReviveReload = 0.3;

// Whether the service took the command: always in a battle with another
// player character, and once the round has come or the battle is over.
bool commandAccepted(const BattleMembers& b) {
    // Any other player-type combatant, on either side, settles the answer before the round counter
    // is looked at, so commandResult schedules no resend in such a fight.
    for (const auto& [position, c] : b.combatants) {
        if (c.type == kCombatantPlayer && position != kOwnPosition) return true;
    }
    // With cmdSentSeq 4, a battleSeq of 5 means a play list arrived since the send; a battleSeq
    // still at 4 in a running battle means nothing shows that the command was taken.
    return b.battleSeq != b.cmdSentSeq || !b.inBattle || b.battleEnded;
}

// A good answer alone does not prove that the command counted, so it is checked against the battle
// state. The first doubtful answer in a round schedules one resend; a second one, or a failed
// call, gives the choice back to the player.
void commandResult(Game& game, bool ok) {
    BattleMembers& b = *game.battle;
    b.cmdSent = false;
    bool refused = false;
    if (ok) {
        if (commandAccepted(b)) {
            b.battleDirty = true;
            return;
        }
        // Allows one resend per round: with battleSeq 4 and cmdRetrySeq -1 the resend is scheduled
        // and cmdRetrySeq becomes 4, so the next doubtful answer in that round falls through to
        // the refusal. A null cmdQueue leaves nothing to resend.
        if (b.cmdRetrySeq != b.battleSeq && !b.cmdQueue.is_null()) {
            b.cmdRetrySeq = b.battleSeq;
            b.cmdRetry = true;
            b.cmdSendAt = game.gameTime + kResendDelay;
            // A played round comes with the poll, not with this answer: only
            // a poll answered after it can tell that the service did not act.
            // Resent earlier, on a slow link, the command meets the next
            // turn, is refused, and the fight is repaired for nothing.
            b.cmdRetryAwaitsPoll = true;
            b.battleDirty = true;
            return;
        }
        refused = true;
    }
    // alreadyActed reads this flag, so while it stayed set the hotbar would keep saying that the
    // player has acted.
    b.cmdQueued = false;
    // Only a failed call switches the automatic battle off; a refused command leaves it on. The
    // early return keeps the general toast from following the message passed here.
    if (!ok && game.battle->autoBattle.autoBattleOn) {
        game.setAutoBattle(false, "Auto combate desligado: falha ao enviar o comando.");
        b.battleDirty = true;
        return;
    }
    game.showToast(ok ? "O servidor recusou o comando. Escolha de novo."
                      : "Falha ao enviar o comando. Escolha de novo.");
    if (ok && refused) game.requestBattleState(true, "command-refused");
    b.battleDirty = true;
}

void duelResult(Game& game, bool ok, const json& result) {
    const std::string& say = game.characterState->lastSayText;
    if (testHooks().actorTest.get()) {
        // The replace handler keeps dump from throwing on invalid UTF-8 in the result.
        std::string text = result.dump(-1, ' ', false, json::error_handler_t::replace);
        if (text.size() > 300) text.resize(300);
        SDL_Log("MENU resposta pvp ok=%d %s say=%s", ok ? 1 : 0, text.c_str(), say.c_str());
    }
    // Text already in lastSayText wins over whatever the result holds.
    if (!say.empty()) {
        game.showToast(say);
        return;
    }
    // A bare false shows no toast at all; other results go on to their message or the default
    // text.
    if (result.is_boolean() && !jsonAsBool(result)) return;
    const std::string message = jsonString(result, "message");
    game.showToast(!message.empty() ? message : "PvP solicitado contra " + game.battle->combatWindows.lastTargetName + ".");
}

}  // namespace

void Game::battleRpcResult(const std::string& method, bool ok, const json& rawResult) {
    // Binds a reference to the inner value, or to the whole answer when there is no wrapper. The
    // contains test must come first, because operator[] on a const json object must not be given a
    // missing key.
    const json& result = rawResult.is_object() && rawResult.contains("_result") ? rawResult["_result"] : rawResult;
    BattleMembers& b = *battle;
    if (method == "battleUpdateCmd") {
        commandResult(*this, ok);
    } else if (method == "battlePlayEnd") {
        // The outcome of the call is not looked at: a failed one closes the screen too. An answer
        // that finds the screen closed already does nothing.
        if (b.battleOpen && b.playEndSent) closeBattle();
    } else if (method == "reliveUseItem" || method == "reliveUseGold" || method == "toSafe") {
        // The busy flag is released and the inventory reloaded on failure as well as on success.
        b.reviveBusy = false;
        if (!ok) showToast("Falha ao reviver.");
        scheduleInventoryReload(kReviveReload);
    } else if (method == "watchBattle" || method == "replayWatch" || method == "stopWatchBattle") {
        spectateRpcResult(method, ok, result);
    } else if (method == "assassinate") {
        duelResult(*this, ok, result);
    }
}

void Game::requestBattleState(bool repair, const std::string& reason) {
    BattleMembers& b = *battle;
    // One request at a time: further calls are dropped until battleEnvelope clears resyncPending.
    if (b.resyncPending || !net) return;
    b.resyncPending = true;
    b.resyncAt = gameTime;
    // The reply may close the battle only for these two reasons. With another reason the request
    // still carries the repair flag, but battleEnvelope ignores the events.
    b.resyncRepair = repair && (reason == "missing-combatants" || reason == "command-refused");
    net->apiRequest("/api/bootstrap/battle-state", "qz:battleState",
                    json{{"repair", repair},
                         {"reason", reason},
                         {"clientBattleActive", b.inBattle || b.battlePhase == 5},
                         {"clientBattleFinished", b.battleEnded},
                         {"clientCommandReady", b.cmdReady}});
}

void Game::battleEnvelope(const json& reply) {
    BattleMembers& b = *battle;
    b.resyncPending = false;
    if (!b.resyncRepair) return;
    b.resyncRepair = false;
    const json& events = jsonMember(jsonMember(reply, "envelope"), "events");
    bool running = false;
    bool finished = false;
    // If events is not an array, both flags stay false and the battle is closed below.
    if (events.is_array()) {
        for (const json& event : events) {
            const std::string name = jsonString(event, "name");
            if (name == "onBattleStart" || name == "onBattlePlayList" || name == "onCmdReady") {
                running = true;
            } else if (name == "onSetCharState") {
                const json& args = jsonMember(event, "args");
                const json& first = args.is_array() && !args.empty() ? args[0] : jsonMember(args, "");
                double state = 0.0;
                // The state comes from an object's field or from a bare number; anything else
                // leaves 0, which counts as neither running nor finished.
                if (first.is_object()) state = jsonNumOr(first, "state", 0.0);
                else if (first.is_number()) state = jsonAsNumber(first, 0.0);
                if (state == 5.0) running = true;
                else if (state > 0.0) finished = true;
            }
        }
    }
    // A finished state outweighs every sign of a running battle, whatever the order of events:
    // onBattleStart together with a state of 3 still closes it.
    if (!running || finished) {
        SDL_Log("[batalha] o servico nao relata batalha em curso; a batalha foi fechada");
        closeBattle();
    }
}

}  // namespace qz
