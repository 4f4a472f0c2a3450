/*
 * Plays effect files by name from one folder, keeping the decoded samples in a cache. play bounds
 * the gain and calls load, which decodes a file on first use, as WAV or else through the mixer,
 * and both routes end in toMono16. The samples then go to SoundClip, which owns the streams, while
 * this class owns the cache.
 */
#include "assets/SoundEffects.h"

#include "assets/AudioDevice.h"
#include "assets/SoundFiles.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace qz {
namespace {

constexpr float kMaxGain = 1.5f;

// Samples of any SDL format and channel count turned into 16-bit mono.
bool toMono16(const Uint8* buf, Uint32 len, SDL_AudioFormat format, int channels, int rate,
              std::vector<std::int16_t>& out) {
    // Input and output rates are equal, so just the sample format and channel count change here;
    // resampling is left to playback.
    SDL_AudioStream* conv =
        SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS, 1, rate);
    if (!conv) return false;
    bool ok = false;
    if (SDL_AudioStreamPut(conv, buf, static_cast<int>(len)) == 0 && SDL_AudioStreamFlush(conv) == 0) {
        const int avail = SDL_AudioStreamAvailable(conv);
        out.resize(static_cast<std::size_t>(avail) / sizeof(std::int16_t));
        const int got = SDL_AudioStreamGet(conv, out.data(), static_cast<int>(out.size() * sizeof(std::int16_t)));
        // Trimmed to what was really delivered; an error or an empty result leaves no samples and
        // counts as failure.
        out.resize(got > 0 ? static_cast<std::size_t>(got) / sizeof(std::int16_t) : 0);
        ok = !out.empty();
    }
    SDL_FreeAudioStream(conv);
    return ok;
}

bool decodeWav(const std::string& path, int& rate, std::vector<std::int16_t>& out) {
    SDL_AudioSpec spec{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) return false;
    const bool ok = toMono16(buf, len, spec.format, spec.channels, spec.freq, out);
    SDL_FreeWAV(buf);
    rate = spec.freq;
    return ok;
}

// Any other format the mixer reads (Ogg Vorbis among them), decoded into
// the mixer device's own format; needs that device open.
bool decodeWithMixer(const std::string& path, int& rate, std::vector<std::int16_t>& out) {
    int devRate = 0, devChannels = 0;
    Uint16 devFormat = 0;
    if (!openAudioDevice() || !Mix_QuerySpec(&devRate, &devFormat, &devChannels)) return false;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return false;
    // The mixer has already converted the chunk to the device's format, so its bytes are read with
    // the device's spec and the rate returned is the device's, not the file's.
    const bool ok = toMono16(chunk->abuf, chunk->alen, devFormat, devChannels, devRate, out);
    Mix_FreeChunk(chunk);
    rate = devRate;
    return ok;
}

} // namespace

SoundEffects::SoundEffects(std::string soundDir) : dir_(std::move(soundDir)) {}

std::size_t SoundEffects::cachedBytes() const {
    std::size_t bytes = 0;
    // Counts capacity rather than size, so memory reserved but not filled is included.
    for (const auto& [name, entry] : cache_) bytes += entry.clip.samples.capacity() * sizeof(std::int16_t);
    return bytes;
}

// Failures are cached too, so a broken file is logged and tried once until forget drops it. The
// returned reference survives later insertions into the map, but not a forget of the same name.
const SoundEffects::Entry& SoundEffects::load(const std::string& fileName) {
    auto it = cache_.find(fileName);
    if (it != cache_.end()) return it->second;
    Entry e;
    // Names come from the game's own tables, but a name is never allowed to
    // leave the effects folder.
    if (soundFileNameSafe(fileName))
        e.ok = decodeWav(dir_ + fileName, e.rate, e.clip.samples) ||
               decodeWithMixer(dir_ + fileName, e.rate, e.clip.samples);
    if (!e.ok) {
        SDL_Log("sfx: nao abriu %s", fileName.c_str());
        e.clip.samples.clear();
    }
    return cache_.emplace(fileName, std::move(e)).first->second;
}

// False for a name that was never loaded, as well as for one that loaded well.
bool SoundEffects::refused(const std::string& fileName) const {
    const auto it = cache_.find(fileName);
    return it != cache_.end() && !it->second.ok;
}

bool SoundEffects::play(const std::string& fileName, float gain) {
    if (!std::isfinite(gain) || gain <= 0.0f) return false;
    gain = std::min(gain, kMaxGain);
    const Entry& e = load(fileName);
    if (!e.ok) return false;
    const auto& src = e.clip.samples;
    if (gain <= 1.0f) return SoundClip::playSamples(src.data(), src.size(), e.rate, gain);
    // A stream's gain stops at 1, so louder effects are amplified in a copy and the cached samples
    // stay as they were. At gain 1.5 a sample of 10000 becomes 15000, while 30000 would give 45000
    // and is clipped to 32767.
    std::vector<std::int16_t> loud(src.size());
    std::transform(src.begin(), src.end(), loud.begin(), [gain](std::int16_t s) {
        const float v = std::round(static_cast<float>(s) * gain);
        return static_cast<std::int16_t>(std::clamp(v, -32768.0f, 32767.0f));
    });
    return SoundClip::playSamples(loud.data(), loud.size(), e.rate, 1.0f);
}

float SoundEffects::effectGain(bool soundsOn, int percent, float volume) {
    if (!soundsOn || percent <= 0 || !std::isfinite(volume) || volume <= 0.0f) return 0.0f;
    const float setting = std::clamp(static_cast<float>(percent) / 100.0f, 0.0f, 1.0f);
    // The volume is capped before the setting scales it: volume 2.0 at 50 percent gives 1.5 * 0.5
    // = 0.75.
    return std::min(volume, kMaxGain) * setting;
}

void SoundEffects::update() { SoundClip::releaseFinished(); }

} // namespace qz
