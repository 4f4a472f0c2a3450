// The round step player: one step of a round turned into motions, texts,
// effects and markers.
#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "battle/playback/PlaybackReaders.h"
#include "game/Game.h"
#include "util/Json.h"

namespace qz {

void Game::playBattleStep(const json& step) {
    if (battleNum(step, "end", 0.0) != 0.0) return;
    const double sid = battleNum(step, "sid", -1.0);
    if (sid < 0.0 || sid >= kBattlePositions) return;
    applyCombatantState(static_cast<int>(sid), jsonMember(step, "sSObj"));
}

}  // namespace qz
