// The service's battle events written into the battle picture. Every field is
// read with a default, so a malformed event ends only its own handling.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "battle/Battle.h"
#include "battle/BattleState.h"
#include "battle/fx/BattleAmbient.h"
#include "character/JsonLookups.h"
#include "game/BadData.h"
#include "game/Game.h"
#include "hud/settings/Settings.h"
#include "net/NetThread.h"
#include "util/Json.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "world/scene/ActorDrawing.h"
#include "world/scene/FrameSheets.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

using json = nlohmann::json;

// The file QZ_BATTLE_DUMP names, or null.
const char* battleDumpPath() {
    const char* path = testHooks().battleDump.get();
    return path && *path ? path : nullptr;
}

void appendDump(const std::string& line) {
    const char* path = battleDumpPath();
    if (!path) return;
    if (FILE* f = std::fopen(path, "a")) {
        std::fputs(line.c_str(), f);
        std::fputc('\n', f);
        std::fclose(f);
    }
}

const json& bodyOf(const json& payload) {
    static const json none;
    return payload.is_array() && !payload.empty() ? payload[0] : none;
}

int readInt(const json& obj, const char* key, int fallback) {
    const double v = jsonNumOr(obj, key, fallback);
    if (!(v == v)) return fallback;
    return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
}

std::int64_t readId(const json& obj, const char* key) {
    const json* v = jsonFind(obj, key);
    if (!v || v->is_null()) return 0;
    if (v->is_number_integer()) return jsonAsInt64(*v);
    const double d = jsonAsNumber(*v, 0.0);
    if (!(d == d)) return 0;
    return static_cast<std::int64_t>(std::clamp(d, -9.2e18, 9.2e18));
}

int valueAsInt(const json& value, int fallback) {
    const double v = jsonAsNumber(value, fallback);
    if (!(v == v)) return fallback;
    return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
}

// A key of a "cList" object read as an integer position or id (text that is
// no number gives 0).
std::int64_t keyNumber(const std::string& key) {
    const double v = jsonAsNumber(json(key), 0.0);
    if (!(v == v)) return 0;
    return static_cast<std::int64_t>(std::clamp(v, -9.2e18, 9.2e18));
}

bool nonZero(const json& obj, const char* key) { return jsonNumOr(obj, key, 0.0) != 0.0; }

using Handler = void (*)(Game&, const json& payload);

void onSetCharState(Game& game, const json& payload) {
    const json& body = bodyOf(payload);
    const std::int64_t cid = readId(body, "cid");
    const int state = readInt(body, "state", 0);
    if (cid > 0 && cid != game.player.id) {
        if (Actor* other = game.actorById(cid); other && other != &game.player) other->inBattle = state == 5;
        return;
    }
    BattleMembers& b = *game.battle;
    if (state == 5) {
        b.battlePhase = 5;
        b.inBattle = true;
        b.battleDirty = true;
    } else if (state > 0 && (b.inBattle || b.battleOpen) && !b.spectating) {
        game.closeBattle();
    }
}

void onKoSkins(Game& game, const json& payload) {
    const json& body = bodyOf(payload);
    const json& source = body.is_object() && body.contains("_result") ? body["_result"] : body;
    const json* theme = jsonFind(source, "activeTheme");
    if (theme && theme->is_string()) game.battle->activeKoTheme = jsonAsString(*theme);
}

// Asks for the battle frames of every player character of the battle.
void prefetchLooks(Game& game) {
    for (const auto& [position, c] : game.battle->combatants) {
        if (c.type != kCombatantPlayer) continue;
        Actor look;
        look.id = c.id;
        std::string fashion;
        const bool own = game.player.id > 0 && (c.cid == game.player.id || c.id == game.player.id);
        if (own) {
            look.classId = game.player.classId;
            look.gender = game.player.gender;
            look.dressResCode = game.player.dressResCode;
            fashion = visibleFashion(game, game.player);
        } else {
            look.classId = c.classId;
            look.gender = c.gender;
            const auto& players = game.world->scenePlayers;
            auto it = players.find(c.id != 0 ? c.id : c.cid);
            if (it != players.end()) look.dressResCode = it->second.dressResCode;
        }
        if (const MotionSet* set = bodyMotionFor(game, look))
            prefetchFashionFrames(game, *set, position < 10 ? 1 : 5, fashion, look.dressResCode);
    }
}

// A watching flag that is neither off nor on (a number other than 0 and 1):
// taken as set, it would show the player's own fight as one watched, no
// command asked for, until the watch gave up as if the service had stopped
// answering.
bool watchingUnread(const json& body) {
    const json* watching = jsonFind(body, "spectator");
    const double flag = watching && !watching->is_null() ? jsonAsNumber(*watching, 0.0) : 0.0;
    return flag != 0.0 && flag != 1.0;
}

// A start that names its field with no text nor number, or gives its
// fighters as anything but an object of them, is no battle the client could
// play: its rounds would carry no end a round could be read by, and the
// screen would stay on a fight nobody can leave. Nor is one whose watching
// flag is unread. Such a start is refused and the player told the data was
// bad; a start that leaves those out opens as ever. During a fight the same
// start goes the usual way (the picture it leaves has no opponent, and the
// client asks the service for the battle), save for an unread watching
// flag: the fight it would turn into a watched one is left, the player told
// of the bad data.
bool malformedStart(const json& body) {
    const json* field = jsonFind(body, "battleFieldId");
    const json* fighters = jsonFind(body, "cList");
    return (field && !field->is_string() && !field->is_number()) || (fighters && !fighters->is_object()) ||
           watchingUnread(body);
}

void onBattleStart(Game& game, const json& payload) {
    const json& body = bodyOf(payload);
    BattleMembers& b = *game.battle;
    if (battleDumpPath()) appendDump("START " + body.dump(-1, ' ', false, json::error_handler_t::replace));
    if (!b.inBattle && malformedStart(body)) {
        SDL_Log("[batalha] inicio malformado recusado");
        game.showToast(kBadDataText);
        return;
    }
    if (b.inBattle && !b.spectating && watchingUnread(body)) {
        SDL_Log("[batalha] inicio malformado durante a luta: luta deixada");
        game.showToast(kBadDataText);
        game.closeBattle();
        return;
    }
    const std::string battleId = jsonText(body, "battleFieldId");
    const json& list = jsonMember(body, "cList");
    if (testHooks().battleLog)
        SDL_Log("BATALHA comeca %s com %zu combatentes", battleId.c_str(), list.is_object() ? list.size() : 0);

    game.resetBattle();
    b.inBattle = true;
    b.battlePhase = 5;

    if (const char* dir = testHooks().ambientShotEvery.get()) {
        static int shots = 0;  // across battles of the process
        b.battleShotDir = dir;
        b.battleShotCount = ++shots;
        b.battleShotArmedAt = -2.0;
    }

    const bool spectator = nonZero(body, "spectator");
    if (!b.watchPending || spectator) {
        b.watchPending = spectator;
        b.spectating = spectator;
        b.spectatorSeenAt = game.gameTime;
        // A watched battle has no intro.
        b.introStartAt = spectator ? -1.0 : -2.0;
    } else {
        if (game.net) game.net->rpc("stopWatchBattle", json::array({nullptr}));
        b.watchPending = false;
        b.spectating = false;
        b.spectatorSeenAt = game.gameTime;
        b.introStartAt = -2.0;
    }
    b.cmdReady = !spectator;
    b.spectatorCount = readInt(body, "spectatorCount", 0);
    if (spectator) {
        b.spectatorTargetCid = readId(body, "spectatorTargetCid");
        const json& players = jsonMember(body, "spectatorPlayers");
        b.spectatorPlayers = players.is_array() ? players : json::array();
        const json& replay = jsonMember(body, "replay");
        const bool replaying = (replay.is_number() && jsonAsNumber(replay, 0.0) != 0.0) ||
                               (replay.is_boolean() && jsonAsBool(replay));
        b.replaying = replaying;
        if (replaying) {
            b.replayId = readId(body, "replayId");
            b.replaySide = jsonText(body, "replaySide");
            b.replayRound = readInt(body, "replayRound", 0);
            b.replayRounds = readInt(body, "replayRounds", 0);
            b.replaySideAName = jsonText(body, "replaySideAName");
            b.replaySideBName = jsonText(body, "replaySideBName");
        }
    }
    b.battleId = battleId;
    seedBattleAmbient(b.overlay, battleId);

    if (list.is_object()) {
        for (const auto& [key, entry] : list.items()) {
            const int position = jsonHas(entry, "battleId") ? readInt(entry, "battleId", 0)
                                                            : static_cast<int>(std::clamp<std::int64_t>(
                                                                  keyNumber(key), -2147483648LL, 2147483647LL));
            if (position < 0 || position >= kBattlePositions) {
                SDL_Log("[batalha] combatente em posicao invalida %d ignorado", position);
                continue;
            }
            b.combatants[position] = game.readCombatant(position, entry);
        }
    }
    prefetchLooks(game);

    if (testHooks().fakeBuff.get()) {
        const json fake = json::array({json{{"buffId", 1}, {"iconCode", "1"}, {"rounds", 3}}});
        for (int position : {0, kOwnPosition}) {
            if (auto it = b.combatants.find(position); it != b.combatants.end()) it->second.buffs = fake;
        }
    }

    game.player.setPath({});
    if (b.battleId != b.bannerBattleId) {
        b.bannerBattleId = b.battleId;
        b.startBannerUntil = game.gameTime + 1.0;
    }
    closeAllWindows(game, true);
    if (!b.battleOpen) {
        game.playBattleStartSfx();
        ++b.battlesOpened;
    }
    b.battleOpen = true;
    b.battleDirty = true;
}

void onRevivePopup(Game& game, const json& payload) {
    const json& body = bodyOf(payload);
    BattleMembers& b = *game.battle;
    b.reviveOpen = true;
    b.reviveBusy = false;
    b.reviveHasDoll = nonZero(body, "hasDoll");
    b.reviveGoldCost = readInt(body, "goldCost", 18);
    b.reviveCanPayGold = jsonNumOr(body, "gold", 0.0) >= b.reviveGoldCost;
    b.reviveDollTimed = nonZero(body, "dollTimed");
    b.reviveDollCount = readId(body, "dollCount");
    b.reviveGold = readId(body, "gold");
    b.reviveKiller = jsonString(body, "killerName");
    b.reviveKey.clear();
}

void onCharDead(Game& game, const json& payload) {
    const json& body = bodyOf(payload);
    std::int64_t cid = readId(body, "cid");
    if (!jsonHas(body, "cid")) cid = readId(body, "id");
    const bool dead = nonZero(body, "dead");
    if (cid < 1 || cid == game.player.id) {
        game.player.dead = dead;
        return;
    }
    auto& players = game.world->scenePlayers;
    if (auto it = players.find(cid); it != players.end()) it->second.dead = dead;
}

constexpr std::size_t kMaxGuildNames = 600;

void onBattleCards(Game& game, const json& payload) {
    const json& body = bodyOf(payload);
    const json& cards = body.is_object() && jsonMember(body, "cards").is_object() ? body["cards"] : json::object();
    BattleMembers& b = *game.battle;
    if (b.battleGuildNames.size() > kMaxGuildNames) b.battleGuildNames.clear();
    for (const auto& [key, card] : cards.items()) b.battleGuildNames[keyNumber(key)] = jsonText(card, "guildName");
    b.battleDirty = true;
}

void onSpectatorCount(Game& game, const json& payload) {
    game.battle->spectatorCount = readInt(bodyOf(payload), "count", 0);
    game.battle->battleDirty = true;
}

void onReplayProgress(Game& game, const json& payload) {
    BattleMembers& b = *game.battle;
    if (!b.replaying) return;
    b.replayRound = readInt(bodyOf(payload), "round", 0);
    b.battleDirty = true;
}

const char* ownPetState(const BattleMembers& b) {
    const auto it = b.combatants.find(kOwnPetPosition);
    if (it == b.combatants.end()) return "ausente";
    return it->second.dead ? "morto" : "vivo";
}

void onCmdReady(Game& game, const json& payload) {
    BattleMembers& b = *game.battle;
    if (b.battleEnded || b.battlePhase != 5) return;
    b.inBattle = true;
    b.cmdReady = true;
    const std::size_t n = payload.is_array() ? payload.size() : 0;
    if (n >= 1) {
        const int turn = valueAsInt(payload[0], 0);
        if (turn > 0) b.battleTurn = turn;
    }
    b.actorMask = -1;
    if (n >= 2) {
        const int mask = valueAsInt(payload[1], -1);
        if (mask >= 0) b.actorMask = mask;
    }
    b.rearPositions.clear();
    if (n >= 3 && payload[2].is_array()) {
        for (const json& v : payload[2]) {
            const int position = valueAsInt(v, -1);
            if (position >= 0) b.rearPositions.push_back(position);
        }
    }
    if (testHooks().battleLog) {
        SDL_Log("BATALHA turno pronto %s mascote %s",
                payload.dump(-1, ' ', false, json::error_handler_t::replace).c_str(), ownPetState(b));
    }
    b.battleDirty = true;
}

void onBattleBuffSync(Game& game, const json& payload) {
    const json& list = jsonMember(bodyOf(payload), "cList");
    if (!list.is_object()) return;
    BattleMembers& b = *game.battle;
    for (const auto& [key, entry] : list.items()) {
        const std::int64_t position = keyNumber(key);
        auto it = b.combatants.find(static_cast<int>(std::clamp<std::int64_t>(position, -1, kBattlePositions)));
        if (it == b.combatants.end() || !entry.is_object() || !entry.contains("buffs")) continue;
        if (b.playing) {
            it->second.pendingBuffs = entry["buffs"];
            it->second.buffsPending = true;
        } else {
            it->second.buffs = entry["buffs"];
        }
    }
}

// A round's entry that holds an end no number can be read from (null, an
// object, words): whether the fight ended there is unknown, and a fight
// the service ended would stay on the screen, waiting on a turn that never
// comes.
bool endUnread(const json& groups) {
    for (const json& group : groups) {
        if (!group.is_array()) continue;
        for (const json& step : group)
            if (step.is_object() && step.contains("end") &&
                !std::isfinite(jsonDouble(step, "end", std::nan(""), {JsonText::DecimalOrDefault, true, true})))
                return true;
    }
    return false;
}

void onBattlePlayList(Game& game, const json& payload) {
    BattleMembers& b = *game.battle;
    const json& body = bodyOf(payload);
    if (battleDumpPath()) appendDump(body.dump(-1, ' ', false, json::error_handler_t::replace));
    const json groups = body.is_array() ? body : json::array();
    if (!b.spectating && endUnread(groups)) {
        // The player's own fight is left, the player told of the bad data.
        SDL_Log("[batalha] rodada com fim ilegivel: luta deixada");
        game.showToast(kBadDataText);
        game.closeBattle();
        return;
    }
    b.playList = groups;
    ++b.battleSeq;
    b.cmdReady = false;
    b.playListAt = game.gameTime;
    b.spectatorSeenAt = game.gameTime;
    int arrays = 0;
    for (const json& group : groups) {
        if (!group.is_array()) continue;
        ++arrays;
        for (const json& step : group) {
            if (!step.is_object() || !nonZero(step, "end")) continue;
            b.battleEnded = true;
            b.battleResult = readInt(step, "result", 0);
        }
    }
    b.battleEndAt = 0.0;
    game.startPlayList(b.playList);
    if (testHooks().battleLog) {
        int living = 0;
        for (const auto& [position, c] : b.combatants) {
            if (position < 10 && !c.dead) ++living;
        }
        SDL_Log("BATALHA rodada seq %d grupos %d fim %d resultado %d inimigos vivos %d", b.battleSeq, arrays,
                b.battleEnded ? 1 : 0, b.battleResult, living);
    }
    b.battleDirty = true;
}

// The events handled at any time, then those handled only in a battle.
const std::unordered_map<std::string_view, Handler> kAlways = {
    {"onSetCharState", onSetCharState}, {"onKoSkins", onKoSkins},   {"onBattleStart", onBattleStart},
    {"onRevivePopup", onRevivePopup},   {"onCharDead", onCharDead}, {"onBattleCards", onBattleCards},
};
const std::unordered_map<std::string_view, Handler> kInBattle = {
    {"onSpectatorCount", onSpectatorCount}, {"onReplayProgress", onReplayProgress}, {"onCmdReady", onCmdReady},
    {"onBattleBuffSync", onBattleBuffSync}, {"onBattlePlayList", onBattlePlayList},
};

}  // namespace

void Game::battleEvent(const std::string& name, const json& payload) {
    if (const auto it = kAlways.find(name); it != kAlways.end()) {
        it->second(*this, payload);
        return;
    }
    const auto it = kInBattle.find(name);
    if (it == kInBattle.end() || !(battle->inBattle || battle->battleOpen)) return;
    it->second(*this, payload);
}

}  // namespace qz
