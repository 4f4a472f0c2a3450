/*
 * Plays short 16-bit mono clips on a fixed table of streams, where a slot is either the mixer
 * channel of the same index or an audio device of its own. playSamples checks its input, tries the
 * shared device, releases finished slots, takes the first free one and passes it to startOnMixer
 * or startOnOwnDevice. Those set inUse once the slot holds something to free, and release undoes
 * both kinds. The table has no lock, so calls must stay on one thread.
 */
#include "assets/SoundClip.h"

#include "assets/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace qz {
namespace {

// One effect in flight. On the shared mixer device it occupies the mixer
// channel of the same index; without that device it has an audio device of
// its own that the samples are queued on.
struct Stream {
    Mix_Chunk* chunk = nullptr;
    std::vector<Uint8> pcm; // owned here: the chunk only points at it
    SDL_AudioDeviceID device = 0;
    bool inUse = false;
};

std::array<Stream, kMaxSoundStreams> g_streams;
bool g_fallbackLogged = false;

// Meaningful for a slot in use: a slot with its own device is done once its queue has drained, any
// other once its channel is idle.
bool finished(int index) {
    const Stream& s = g_streams[index];
    if (s.device) return SDL_GetQueuedAudioSize(s.device) == 0;
    return !Mix_Playing(index);
}

// The order matters: the channel is halted before its chunk is freed, and the samples go last
// because the mixer reads them until then. Also serves half-started slots, since a chunk or device
// that was not set is skipped.
void release(int index) {
    Stream& s = g_streams[index];
    if (s.chunk) {
        Mix_HaltChannel(index);
        Mix_FreeChunk(s.chunk);
        s.chunk = nullptr;
    }
    if (s.device) {
        SDL_CloseAudioDevice(s.device);
        s.device = 0;
    }
    s.pcm.clear();
    s.pcm.shrink_to_fit();
    s.inUse = false;
}

// Converts 16-bit mono at `rate` into the mixer's own format; empty on failure.
std::vector<Uint8> convertForMixer(const std::int16_t* samples, std::size_t count, int rate) {
    int outRate = 0, outChannels = 0;
    Uint16 outFormat = 0;
    if (!Mix_QuerySpec(&outRate, &outFormat, &outChannels)) return {};
    SDL_AudioStream* conv = SDL_NewAudioStream(AUDIO_S16SYS, 1, rate, outFormat,
                                               static_cast<Uint8>(outChannels), outRate);
    if (!conv) return {};
    std::vector<Uint8> out;
    // The flush makes the converter give up the tail it holds back for resampling; without it the
    // end of the clip would be missing.
    if (SDL_AudioStreamPut(conv, samples, static_cast<int>(count * sizeof(std::int16_t))) == 0 &&
        SDL_AudioStreamFlush(conv) == 0) {
        out.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(conv)));
        const int got = SDL_AudioStreamGet(conv, out.data(), static_cast<int>(out.size()));
        out.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    SDL_FreeAudioStream(conv);
    return out;
}

bool startOnMixer(int index, const std::int16_t* samples, std::size_t count, int rate, float gain) {
    Stream& s = g_streams[index];
    s.pcm = convertForMixer(samples, count, rate);
    if (s.pcm.empty()) return false;
    // The chunk points into s.pcm, so the vector must not be resized or cleared from here until
    // release.
    s.chunk = Mix_QuickLoad_RAW(s.pcm.data(), static_cast<Uint32>(s.pcm.size()));
    if (!s.chunk) {
        s.pcm.clear();
        return false;
    }
    s.inUse = true;
    // Channel volume outlasts a clip, so it is set at every start. With a maximum of 128, a gain
    // of 0.5 gives 64.
    Mix_Volume(index, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(index, s.chunk, 0) < 0) {
        release(index);
        return false;
    }
    return true;
}

// Without the shared device each clip opens a device of its own at the clip's
// rate and queues its samples there, the gain already applied.
bool startOnOwnDevice(int index, const std::int16_t* samples, std::size_t count, int rate, float gain) {
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!dev) return false;
    Stream& s = g_streams[index];
    s.device = dev;
    s.inUse = true;
    // Mixing adds to what the buffer holds, so it starts as silence and ends up as the clip scaled
    // by the gain.
    s.pcm.assign(count * sizeof(std::int16_t), 0);
    SDL_MixAudioFormat(s.pcm.data(), reinterpret_cast<const Uint8*>(samples), AUDIO_S16SYS,
                       static_cast<Uint32>(s.pcm.size()),
                       static_cast<int>(std::lround(gain * SDL_MIX_MAXVOLUME)));
    if (SDL_QueueAudio(dev, s.pcm.data(), static_cast<Uint32>(s.pcm.size())) != 0) {
        release(index);
        return false;
    }
    // SDL has copied the queued bytes, so the buffer can go. The device was opened paused and
    // plays once unpaused.
    s.pcm.clear();
    SDL_PauseAudioDevice(dev, 0);
    return true;
}

} // namespace

void SoundClip::play(int sampleRate, float gain) const {
    playSamples(samples.data(), samples.size(), sampleRate, gain);
}

bool SoundClip::playSamples(const std::int16_t* samples, std::size_t count, int sampleRate, float gain) {
    if (!samples || count == 0 || sampleRate <= 0) return false;
    // Clamping would let NaN through to the rounding of the volume, so a non-finite gain becomes
    // silence first.
    if (!std::isfinite(gain)) gain = 0.0f;
    gain = std::clamp(gain, 0.0f, 1.0f);

    const bool mixer = openAudioDevice();
    if (!mixer && !g_fallbackLogged) {
        g_fallbackLogged = true;
        SDL_Log("sfx: dispositivo de audio falhou (%s); usando o modo antigo", audioDeviceError());
    }

    releaseFinished();
    int slot = -1;
    for (int i = 0; i < kMaxSoundStreams; ++i) {
        if (!g_streams[i].inUse) {
            slot = i;
            break;
        }
    }
    if (slot < 0) return false;
    return mixer ? startOnMixer(slot, samples, count, sampleRate, gain)
                 : startOnOwnDevice(slot, samples, count, sampleRate, gain);
}

void SoundClip::releaseFinished() {
    for (int i = 0; i < kMaxSoundStreams; ++i) {
        if (g_streams[i].inUse && finished(i)) release(i);
    }
}

int SoundClip::streamsInUse() {
    return static_cast<int>(std::count_if(g_streams.begin(), g_streams.end(),
                                          [](const Stream& s) { return s.inUse; }));
}

void SoundClip::stopAll() {
    for (int i = 0; i < kMaxSoundStreams; ++i) {
        if (g_streams[i].inUse) release(i);
    }
    // Lets the fallback message be logged once more if the device fails again later.
    g_fallbackLogged = false;
}

} // namespace qz

