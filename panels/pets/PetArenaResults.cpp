// The pet arena's answers: the results of its calls and the service's
// pushes, which replace its documents, start a replay, confirm a team and
// report fights and purchases.
#include <SDL.h>

#include <string>

#include "game/BadData.h"
#include "panels/GameLinks.h"
#include "panels/PanelText.h"
#include "panels/pets/PetArena.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;

namespace {

// A value that is not an object counts as empty too.
bool emptyObject(const json& value) { return !value.is_object() || value.empty(); }

// The payload of a push: the last element of a non-empty array, else the
// data itself (the system message takes the first element instead).
const json& pushPayload(const json& data, bool first) {
    // Returns a reference into data, or data itself, so the result is valid only as long as data
    // is.
    if (data.is_array() && !data.empty()) return first ? data.front() : data.back();
    return data;
}

// Pushes that carry one answer object; anything else is logged and dropped.
bool wantsObject(const std::string& name) {
    static const char* const kNames[] = {"onGetPetRankAward", "onClearArenaCD",     "addArenaNum",
                                         "onReplayPetFight",  "onSavePetArenaTeam", "onPetArenaFight"};
    for (const char* n : kNames)
        if (name == n) return true;
    return false;
}

}  // namespace

// Only a result of exactly 1 counts as a win. The rank is zero-based, so a rank of 4 is reported
// as #5, and without a rank that part is left out.
std::string PetArena::fightMessage(const json& p) {
    const bool won = jsonNumOr(p, "result", 0) == 1;
    std::string name = jsonStr(p, "g_name");
    if (name.empty()) name = "oponente";
    const double pnt = jsonNumOr(p, "pnt", 0);
    std::string out = std::string(won ? "Vitória" : "Derrota") + " contra " + name + " — " +
                      (pnt >= 0 ? "+" : "") + fmtNumber(pnt) + " pts";
    if (jsonHas(p, "rank")) out += " • subiu para a posição #" + fmtNumber(jsonNumOr(p, "rank", 0) + 1);
    return out;
}

// Handles the direct answer to a call. Several calls also have a push in event() that carries the
// outcome, so some branches here only refresh or report a failure.
void PetArena::rpc(const std::string& method, bool ok, const json& result) {
    if (method == "getPetArenaHistory") {
        // The history is a list, so it is read before the common path below turns the reply into
        // an object.
        const json& raw = result.is_object() && result.contains("_result") ? result["_result"] : result;
        if (!ok || !raw.is_array()) return;
        // A list wrapped in another is unwrapped: [[f1, f2]] becomes [f1, f2], while [f1] and []
        // stay as they are.
        historyData = raw.size() == 1 && raw[0].is_array() ? raw[0] : raw;
        historyLoaded = true;
        dirty = true;
        return;
    }
    const json reply = jsonAsObject(unwrapResult(result));
    // Replaces a document only for a successful, non-empty reply, so a failure keeps what is on
    // display. The result tells the caller whether it was stored.
    const auto store = [&](json& doc) {
        if (!ok || emptyObject(reply)) return false;
        doc = reply;
        dirty = true;
        return true;
    };
    if (method == "getPetArenaData") {
        if (!ok) return;
        if (!emptyObject(reply)) arenaData = reply;
        // Set even when the reply is empty: the question has been answered, though the old data
        // stays.
        arenaLoaded = true;
        dirty = true;
    } else if (method == "getPetArenaTeam") {
        if (store(teamData)) teamLoaded = true;
    } else if (method == "getPetArenaRank") {
        store(rankData);
    } else if (method == "getLastPetArenaRank") {
        store(lastRankData);
    } else if (method == "getPetArenaSysMsg") {
        if (!ok) return;
        // Unlike the documents that go through store, this one is replaced by an empty reply as
        // well, which clears the messages.
        sysMsgData = reply;
        dirty = true;
    } else if (method == "getPetArenaShop") {
        store(shopData);
    } else if (method == "getPetRankAward" || method == "clearArenaCD" || method == "addPetFightNum") {
        refreshHome();
    } else if (method == "petArenaFight" || method == "buyPetArenaItem") {
        const std::string message = jsonStr(reply, "message");
        if (!message.empty()) say(message);
        if (method == "buyPetArenaItem") requestApi("/api/bootstrap/inventory", "qz:inventory");
        refreshHome();
    } else if (method == "replayPetFight") {
        // Other windows ask for replays too; their answers are theirs.
        if (!replyIsOwn) return;
        // A reply without "flag" counts as accepted.
        if (ok && jsonBool(reply, "flag", true)) {
            // The fight follows as its own push and is shown in the arena as
            // it stands; a fight that came before this answer (in the same
            // reply) is already shown and stays.
            return;
        }
        // The request is withdrawn, so a fight pushed later is not taken for its answer. The
        // pending watch is cleared only while no battle is being watched.
        replayAsked = false;
        if (game && !watchingBattle(*game)) setWatchPending(*game, false);
        const std::string message = jsonStr(reply, "message");
        say(message.empty() ? "Replay indisponível." : message);
    } else if (method == "savePetArenaTeam") {
        const bool failed = !ok || !jsonBool(reply, "ok", true);
        // Success and replies with an error text stay silent here, since event() announces both
        // for onSavePetArenaTeam. Only a failure without that text is reported from this branch.
        if (!failed || !jsonStr(reply, "error").empty()) return;
        const std::string message = jsonStr(reply, "message");
        say(message.empty() ? "Não foi possível registrar a equipe." : message);
    }
}

void PetArena::event(const std::string& name, const json& data) {
    if (name == "onGetEnemies") {
        arenaData = jsonAsObject(pushPayload(data, false));
        arenaLoaded = true;
        dirty = true;
        // The first record with a "rid" supplies the id for the message request; the break keeps
        // it to one request per push.
        for (const auto& [key, value] : arenaData.items()) {
            const json record = jsonAsObject(value);
            if (!jsonHas(record, "rid")) continue;
            sendRpc("getPetArenaSysMsg", json::array({nullptr, jsonNumOr(record, "rid", 0), -1}));
            break;
        }
        return;
    }
    // Pushes that simply replace a document share one path, and null means the name is none of
    // them.
    json* doc = name == "onPetArenaSysMsg"     ? &sysMsgData
                : name == "onPetArenaRank"     ? &rankData
                : name == "onLastPetArenaRank" ? &lastRankData
                : name == "onGetPetArenaTeam"  ? &teamData
                : name == "onGetPetArenaShop"  ? &shopData
                                               : nullptr;
    if (doc) {
        *doc = jsonAsObject(pushPayload(data, name == "onPetArenaSysMsg"));
        if (doc == &teamData) teamLoaded = true;
        dirty = true;
        return;
    }
    if (name == "onPetArenaHistory") {
        const json& p = pushPayload(data, false);
        // The last element is used if it is a list, else the first one if that is a list: [[f1,
        // f2], 5] yields [f1, f2]. Any other shape empties the history, and with historyLoaded set
        // the notice about no fights appears.
        if (p.is_array())
            historyData = p;
        else if (data.is_array() && !data.empty() && data.front().is_array())
            historyData = data.front();
        else
            historyData = json::array();
        historyLoaded = true;
        dirty = true;
        return;
    }
    if (!wantsObject(name)) return;
    const json& p = pushPayload(data, false);
    if (!p.is_object()) {
        SDL_Log("arena: %s sem objeto, ignorado", name.c_str());
        return;
    }
    if (name == "onGetPetRankAward" || name == "onClearArenaCD") {
        const std::string error = jsonStr(p, "error");
        if (jsonFlag(p, "ok"))
            say(name == "onClearArenaCD"
                    ? std::string("Recarga cancelada.")
                    : "Prêmio do ranking da Arena: +" + fmtNumber(jsonNumOr(p, "amount", 0)) + " pontos.");
        else if (!error.empty())
            say(error);
        refreshHome();
    } else if (name == "addArenaNum") {
        if (!jsonFlag(p, "f")) {
            say("Pontos insuficientes ou limite máximo atingido.");
        } else if (const auto limit = shownCount(jsonNumOr(p, "max", 0))) {
            say("Limite de hoje: " + std::to_string(*limit) + " lutas.");
        } else {
            SDL_Log("arena: limite de lutas fora do alcance (%s)", jsonMember(p, "max").dump().c_str());
            say(kBadDataText);
        }
        refreshHome();
    } else if (name == "onReplayPetFight") {
        // A push without a log changes nothing, so a replay that was asked for stays pending.
        if (!p.contains("log")) return;
        // Kept before the flag is cleared, because the branches below still need to know whether
        // this fight was requested. An unrequested one never opens a closed arena, but it does
        // play in an open one.
        const bool asked = replayAsked;
        replayAsked = false;
        // The arena plays the fight itself: the watch request is answered.
        if (asked && game && !watchingBattle(*game)) setWatchPending(*game, false);
        if (!open) {
            if (!asked) {
                SDL_Log("arena: luta recebida sem pedido com a arena fechada, ignorada");
                return;
            }
            if (!openWindow("pet-arena")) {
                SDL_Log("arena: a arena não abriu para o replay");
                return;
            }
            SDL_Log("arena: reaberta para o replay pedido");
        }
        loadFight(p);
    } else if (name == "onSavePetArenaTeam") {
        if (jsonFlag(p, "ok")) {
            std::string team = jsonStr(p, "name");
            // A push without a name falls back to the name the panel holds.
            if (team.empty()) team = teamName;
            say("Equipe \"" + team + "\" registrada!");
            setMode(kArenaTeam);
        } else if (const std::string error = jsonStr(p, "error"); !error.empty()) {
            say(error);
        }
    } else if (name == "onPetArenaFight") {
        say(fightMessage(p));
        const double bid = jsonNumOr(p, "bid", 0);
        // Takes the same route as the replay button in the history, with the fight's "bid" as its
        // id; without a positive one there is nothing to ask for.
        if (autoReplay && bid > 0) action("replay", fmtNumber(bid));
    }
}

}  // namespace qz
