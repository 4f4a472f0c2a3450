// The game's sound effects: files of the content server's sound folder,
// downloaded once into the disk cache and played by the effect player at
// the player's effect setting; the battle sounds and the footsteps.
#include "game/Game.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "assets/SoundState.h"
#include "battle/BattleState.h"
#include "util/TestHooks.h"

namespace qz {

namespace {

// An effect whose file has not landed this long after the call is dropped:
// a sound that late no longer belongs to what the player sees. The time is
// judged when a frame finds the file still missing; a file that landed
// during a frame longer than this plays with the first picture after it,
// since the player saw nothing in between.
constexpr double kWaitSeconds = 2.0;
constexpr double kHitSpacing = 0.12;
constexpr double kDamageSpacing = 0.35;
constexpr const char* kFootstepFile = "passo.wav";
constexpr float kFootstepVolume = 0.45f;
constexpr double kFootstepSpacing = 0.38;  // seconds of walking between two steps

// Plays the effect of a file the folder holds. False when that file could
// not be read and is being downloaded again: the effect waits for it then.
bool startEffect(SoundState& sound, const std::string& file, float gain) {
    if (sound.effects.play(file, gain)) {
        if (testHooks().sfxLog.set) SDL_Log("[sfx] tocou %s ganho %.2f", file.c_str(), static_cast<double>(gain));
        return true;
    }
    if (!sound.effects.refused(file) || !sound.files.refetch(file)) return true;
    sound.effects.forget(file);
    return false;
}

}  // namespace

void Game::playSfx(const std::string& file, float volume) {
    const float gain = SoundEffects::effectGain(sfxOn, sfxVolume, volume);
    if (gain > 0.0f) playSfxAtGain(file, gain);
}

void Game::playSfxAtGain(const std::string& file, float gain) {
    if (!sound || !std::isfinite(gain) || gain <= 0.0f) return;
    switch (sound->files.want(file)) {
        case SoundFiles::Status::Ready:
            sound->waiting.erase(file);
            if (!startEffect(*sound, file, gain)) sound->waiting[file] = SoundState::Waiting{gain, gameTime};
            break;
        case SoundFiles::Status::Fetching:
            sound->waiting[file] = SoundState::Waiting{gain, gameTime};
            break;
        case SoundFiles::Status::Missing:
            sound->waiting.erase(file);
            break;
    }
}

// Once a frame: the effects whose files landed play, the ones waiting too
// long are dropped, and finished streams are released.
void Game::sfxTestTick() {
    if (!sound) return;
    for (auto it = sound->waiting.begin(); it != sound->waiting.end();) {
        const SoundFiles::Status status = sound->files.want(it->first);
        if (status == SoundFiles::Status::Fetching && gameTime - it->second.since <= kWaitSeconds) {
            ++it;
            continue;
        }
        if (status == SoundFiles::Status::Ready && !startEffect(*sound, it->first, it->second.gain)) {
            ++it;  // waits for the copy being downloaded again
            continue;
        }
        it = sound->waiting.erase(it);
    }
    sound->effects.update();
}

void Game::playHitSfx(bool pet, bool boss) {
    if (!sound) return;
    if (sound->lastHitAt >= 0.0 && gameTime - sound->lastHitAt < kHitSpacing) return;
    sound->lastHitAt = gameTime;
    if (pet) playSfx("golpe_mascote.wav", 0.7f);
    else playSfx("golpe_monstro.wav", boss ? 0.95f : 0.8f);
}

void Game::playDamageSfx(float strength) {
    if (!sound) return;
    if (sound->lastDamageAt >= 0.0 && gameTime - sound->lastDamageAt < kDamageSpacing) return;
    sound->lastDamageAt = gameTime;
    const float s = std::isfinite(strength) ? std::clamp(strength, 0.0f, 1.0f) : 0.0f;
    playSfx("dano_novo.wav", 0.75f + 0.35f * s);
}

// No skill has a sound of its own assigned yet, so none plays.
void Game::playSkillSfx(std::int64_t) {}

void Game::playBattleStartSfx() { playSfx("batalha_inicio.wav", 1.0f); }

void Game::footstepSfx(double dt) {
    if (!sound) return;
    if (!player.moving || battle->battleOpen || !(dt > 0.0)) {
        // The first step of the next walk sounds at once.
        sound->nextStepIn = 0.0;
        return;
    }
    sound->nextStepIn -= dt;
    if (sound->nextStepIn > 0.0) return;
    sound->nextStepIn = kFootstepSpacing;
    playSfx(kFootstepFile, kFootstepVolume);
}

}  // namespace qz
