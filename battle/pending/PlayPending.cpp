// Smallest bodies of what the round playback calls and others build: the
// battle sounds.
#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "game/Game.h"
#include "world/World.h"

namespace qz {

// One hit sound per 0.12 s of game time.
void Game::playHitSfx(bool pet, bool) {
    static double lastAt = -1.0;
    if (lastAt >= 0.0 && gameTime - lastAt < 0.12) return;
    lastAt = gameTime;
    playSound(*this, pet ? "golpe_mascote.wav" : "golpe_monstro.wav");
}

// A call less than 0.35 s after the last one that played is ignored.
// The skill sounds are chosen by the audio code; until it lands, skills play none.
void Game::playSkillSfx(std::int64_t) {}

void Game::playDamageSfx(float) {
    static double lastAt = -1.0;
    if (lastAt >= 0.0 && gameTime - lastAt < 0.35) return;
    lastAt = gameTime;
    playSound(*this, "dano_novo.wav");
}

}  // namespace qz
