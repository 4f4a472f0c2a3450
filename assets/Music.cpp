#include "assets/Music.h"

#include "assets/AudioDevice.h"
#include "util/TestHooks.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qz {
namespace {

Mix_Music* g_track = nullptr;
float g_volume = 1.0f;

int mixerVolume() { return static_cast<int>(std::lround(g_volume * MIX_MAX_VOLUME)); }

} // namespace

void playMusic(const std::string& path, bool loop) {
    if (testHooks().background) return;
    stopMusic();
    // Without a sound device the file is never read: the log says so rather
    // than name the file as if it were missing or broken.
    if (!openAudioDevice()) {
        SDL_Log("MUSICA: sem dispositivo de audio (%s); %s nao toca", audioDeviceError(), path.c_str());
        return;
    }
    g_track = Mix_LoadMUS(path.c_str());
    if (!g_track) {
        SDL_Log("MUSICA: nao abriu %s", path.c_str());
        return;
    }
    Mix_VolumeMusic(mixerVolume());
    if (Mix_PlayMusic(g_track, loop ? -1 : 1) != 0) {
        SDL_Log("MUSICA: %s nao tocou %s: %s", kMusicAlias, path.c_str(), Mix_GetError());
    }
}

void stopMusic() {
    if (!g_track) return;
    Mix_HaltMusic();
    Mix_FreeMusic(g_track);
    g_track = nullptr;
}

void setMusicVolume(float volume) {
    if (!std::isfinite(volume)) volume = 0.0f;
    g_volume = std::clamp(volume, 0.0f, 1.0f);
    if (g_track) Mix_VolumeMusic(mixerVolume());
}

bool musicFinished() { return g_track && !Mix_PlayingMusic(); }

} // namespace qz
