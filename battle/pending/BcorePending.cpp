// Smallest bodies of battle operations built elsewhere (targeting, the
// command bar's alert, the layout preview, the automatic battle, the round
// playback, the battle window's blocks), so the battle runs end to end.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "battle/pending/BcorePending.h"
#include "game/Game.h"
#include "util/Json.h"
#include "world/World.h"

namespace qz {

namespace {

using json = nlohmann::json;

// A round plays for this long per group, within these bounds.
constexpr double kSecondsPerGroup = 0.7;
constexpr double kMinPlayback = 0.6;
constexpr double kMaxPlayback = 4.0;
constexpr double kEndDelay = 0.18;

int asPosition(const json& v) {
    const double d = jsonAsNumber(v, -1.0);
    return d >= 0.0 && d < kBattlePositions ? static_cast<int>(d) : -1;
}

// What a played step leaves behind: each target's new HP and MP, its death or
// return, a fighter that joins (a summoned or swapped-in pet), and a row swap
// of the own character and pet.
void applyStep(Game& game, const json& step) {
    BattleMembers& b = *game.battle;
    if (jsonNumOr(step, "action", 0.0) == 14000.0) {
        const int a = asPosition(jsonMember(step, "actor"));
        const int t = asPosition(jsonMember(step, "swapWith"));
        if ((a == kOwnPosition && t == kOwnPetPosition) || (a == kOwnPetPosition && t == kOwnPosition))
            b.selfRowSwapped = !b.selfRowSwapped;
        else if (a >= 0)
            b.swappedColumns.insert(a % 5 + (a >= 10 ? 100 : 0));
    }
    const json& targets = jsonMember(step, "targets");
    if (!targets.is_array()) return;
    for (const json& t : targets) {
        const int position = asPosition(jsonMember(t, "pos"));
        if (position < 0) continue;
        if (jsonHas(t, "entry")) {
            b.combatants[position] = game.readCombatant(position, t["entry"]);
            continue;
        }
        auto it = b.combatants.find(position);
        if (it == b.combatants.end()) continue;
        Combatant& c = it->second;
        if (jsonHas(t, "hp")) c.hp = std::clamp(jsonNumOr(t, "hp", c.hp), 0.0, c.hpMax);
        if (jsonHas(t, "mp")) c.mp = std::max(0.0, jsonNumOr(t, "mp", c.mp));
        if (jsonHas(t, "sp")) c.sp = std::max(0.0, jsonNumOr(t, "sp", c.sp));
        if (jsonHas(t, "dead")) c.dead = jsonNumOr(t, "dead", 0.0) != 0.0;
        else if (jsonHas(t, "hp")) c.dead = !(c.hp > 0.0);
        if (jsonHas(t, "vanished")) c.vanished = jsonNumOr(t, "vanished", 0.0) != 0.0;
        if (jsonHas(t, "buffs")) c.buffs = t["buffs"];
    }
}

void finishPlayback(Game& game) {
    BattleMembers& b = *game.battle;
    if (!b.playing) return;
    if (b.playbackGroups.is_array()) {
        for (const json& group : b.playbackGroups) {
            if (!group.is_array()) continue;
            for (const json& step : group) {
                if (step.is_object()) applyStep(game, step);
            }
        }
    }
    for (auto& [position, c] : b.combatants) {
        if (!c.buffsPending) continue;
        c.buffs = c.pendingBuffs;
        c.pendingBuffs = nullptr;
        c.buffsPending = false;
    }
    b.playbackGroups = nullptr;
    b.playing = false;
    if (b.battleEnded) b.battleEndAt = game.gameTime + kEndDelay;
    b.battleDirty = true;
}

}  // namespace

void playBattleStartSfx(Game& game) { playSound(game, "batalha_inicio.wav"); }

void resetRoundPlayback(Game& game) {
    game.battle->playbackGroups = nullptr;
    game.battle->playing = false;
    game.battle->playEndsAt = 0.0;
}

void startRoundPlayback(Game& game, const json& groups) {
    finishPlayback(game);
    BattleMembers& b = *game.battle;
    const double count = groups.is_array() ? static_cast<double>(groups.size()) : 0.0;
    b.playbackGroups = groups;
    b.playing = true;
    b.playEndsAt = game.gameTime + std::clamp(count * kSecondsPerGroup, kMinPlayback, kMaxPlayback);
}

// The playback's per-frame step: a round that has had its time is applied.
void Game::syncBattleBuffs() {
    if (battle->playing && gameTime >= battle->playEndsAt) finishPlayback(*this);
}

}  // namespace qz
