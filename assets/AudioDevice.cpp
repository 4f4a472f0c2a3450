/*
 * Opens the shared SDL_mixer device on demand and keeps the outcome. The state moves from Untried
 * to Open or Failed and stays there until closeAudio() resets it, so calls in between return the
 * kept answer without touching SDL.
 */
#include "assets/AudioDevice.h"

#include "assets/Music.h"
#include "assets/SoundClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

namespace qz {
namespace {

enum class DeviceState { Untried, Open, Failed };

DeviceState g_deviceState = DeviceState::Untried;
// Set only when this code started SDL's audio subsystem, so closeAudio() leaves one started
// elsewhere running. It stays set when Mix_OpenAudio fails afterwards, and closeAudio() then still
// shuts the subsystem down.
bool g_weInitAudio = false;
std::string g_error;

constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;
constexpr int kMixChunk = 1024;

} // namespace

bool openAudioDevice() {
    if (g_deviceState == DeviceState::Open) return true;
    if (g_deviceState == DeviceState::Failed) return false;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            g_error = SDL_GetError();
            g_deviceState = DeviceState::Failed;
            return false;
        }
        g_weInitAudio = true;
    }
    if (Mix_OpenAudio(kMixRate, AUDIO_S16SYS, kMixChannels, kMixChunk) != 0) {
        g_error = Mix_GetError();
        g_deviceState = DeviceState::Failed;
        return false;
    }
    // Decoders load on demand as well; asking up front only saves the first
    // track a delay. A missing decoder shows up as a failed open later.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    Mix_AllocateChannels(kMaxSoundStreams);
    g_deviceState = DeviceState::Open;
    g_error.clear();
    return true;
}

bool audioDeviceFailed() { return g_deviceState == DeviceState::Failed; }

const char* audioDeviceError() { return g_error.c_str(); }

void closeAudio() {
    // Music and effects go first, while the mixer they play through is still open.
    stopMusic();
    SoundClip::stopAll();
    if (g_deviceState == DeviceState::Open) {
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (g_weInitAudio) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_weInitAudio = false;
    }
    g_deviceState = DeviceState::Untried;
    g_error.clear();
}

} // namespace qz
