#pragma once
// Battle services built elsewhere that the battle events, results and driver
// call; smallest bodies in BcorePending.cpp.
#include <nlohmann/json_fwd.hpp>

namespace qz {

class Game;

// Plays "batalha_inicio.wav" once.
void playBattleStartSfx(Game& game);

}  // namespace qz
