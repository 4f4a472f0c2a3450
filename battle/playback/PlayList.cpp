// Installing a round's play list: an unfinished one is settled first, and the
// round's length is worked out from its groups.
#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "battle/playback/PlaybackReaders.h"
#include "game/Game.h"
#include "hud/settings/Settings.h"
#include "util/Json.h"

namespace qz {

namespace {

// The flight of a step's bullet with its launch and hit, 0 without one.
double bulletFlightTime(Game& game, const nlohmann::json& step) {
    const nlohmann::json* found = jsonFind(step, "sSObj");
    if (!found || !found->is_object()) return 0.0;
    const double effect = std::trunc(battleNum(*found, "bulletEffId", 0.0));
    if (!(effect > 0.0) || game.prefEnabled("noSkillFx")) return 0.0;
    const double s = animSpeedFactor(game);
    const double flightMs = 520.0;
    return std::max(std::round((flightMs + 390.0 + 60.0) / s), 90.0) / 1000.0;
}

}  // namespace

double Game::startPlayList(const json& groups) {
    BattleMembers& b = *battle;
    PlaybackState& p = b.playback;
    // Every combatant ends with the values the server gave it even though
    // the rest of that round is never shown.
    if (b.playing) flushPlayList();
    p.playList = groups.is_array() ? groups : json::array();
    p.casterSkill.clear();
    p.playCursor = 0;
    b.playing = true;
    p.hitTotals.clear();
    p.hitTotalAttacker = -1;
    double d = 0.0;
    for (const json& group : p.playList) d += playGroupDuration(group);
    p.roundEndAt = gameTime + d;
    p.nextGroupAt = gameTime;
    return gameTime + d;
}

double Game::playGroupDuration(const json& group) {
    if (!group.is_array()) return 0.0;
    double longest = 0.0;
    for (const json& step : group) {
        longest = std::max(longest, battleStepDuration(step));
        longest = std::max(longest, bulletFlightTime(*this, step));
        longest = std::max(longest, petAttackStepDelay(step));
    }
    return longest;
}

void Game::flushPlayList() {
    BattleMembers& b = *battle;
    PlaybackState& p = b.playback;
    while (p.playCursor < p.playList.size()) {
        const json& group = p.playList[p.playCursor];
        if (group.is_array()) {
            for (const json& step : group) {
                const double sid = battleNum(step, "sid", -1.0);
                if (sid < 0.0 || sid >= kBattlePositions) continue;
                applyCombatantState(static_cast<int>(sid), jsonMember(step, "sSObj"));
            }
        }
        ++p.playCursor;
    }
    b.playing = false;
}

}  // namespace qz
