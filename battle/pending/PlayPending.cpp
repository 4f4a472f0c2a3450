// Smallest bodies of what the round playback calls and others build: the
// fairy magic and the special pet's attacks (none is recognised, so steps
// play their ordinary way), and the battle sounds.
#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "battle/playback/FairyMagic.h"
#include "game/Game.h"
#include "world/World.h"

namespace qz {

double elfShotTotal(const ElfShot& shot) { return shot.flight + shot.releaseSpan + 0.02; }
bool Game::elfShotFor(int, const json&, ElfShot&) { return false; }
void Game::preloadElfSkillFx(const ElfShot&, int, int, const json*) {}
void Game::startElfSkillFx(int, int, const json&, const ElfShot&, BattleActorState&) {}
void Game::trackPetAttackFx(const json&) {}
bool Game::isPetFxCombatant(int) { return false; }
bool Game::isPetFxAttacker(int) { return false; }
double Game::petAttackStepDelay(const json&) { return 0.0; }

// One hit sound per 0.12 s of game time.
void Game::playHitSfx(bool pet, bool) {
    static double lastAt = -1.0;
    if (lastAt >= 0.0 && gameTime - lastAt < 0.12) return;
    lastAt = gameTime;
    playSound(*this, pet ? "golpe_mascote.wav" : "golpe_monstro.wav");
}

void Game::playSkillSfx(std::int64_t) {}

// A call less than 0.35 s after the last one that played is ignored.
void Game::playDamageSfx(float) {
    static double lastAt = -1.0;
    if (lastAt >= 0.0 && gameTime - lastAt < 0.35) return;
    lastAt = gameTime;
    playSound(*this, "dano_novo.wav");
}

}  // namespace qz
