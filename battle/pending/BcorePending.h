#pragma once
// Battle services built elsewhere that the battle events, results and driver
// call; smallest bodies in BcorePending.cpp.
#include <nlohmann/json_fwd.hpp>

namespace qz {

class Game;

// The round playback: its per-battle markers back to their defaults, and the
// start of a play list's groups (a running playback finishes first).
void resetRoundPlayback(Game& game);
void startRoundPlayback(Game& game, const nlohmann::json& groups);
// Plays "batalha_inicio.wav" once.
void playBattleStartSfx(Game& game);

}  // namespace qz
