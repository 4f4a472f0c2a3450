// The casino's procedural sounds: tones and noise bursts summed into one
// float buffer, played as a single 16-bit clip when the event is composed.
#include "market/casino/CasinoSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "assets/SoundClip.h"
#include "market/casino/CasinoState.h"

namespace qz {
namespace {

// Cues are added sample by sample into one shared buffer, so everything composed between two
// flushes overlaps according to its delay. Each tone or noise first gets a bounded sample range,
// then lengthens the buffer with silence where needed and adds its wave. The fanfare and the coin
// clinks are built from tones. Nothing is heard until flush converts the mix to 16 bits, and flush
// empties the buffer even when the volume is zero.
constexpr double kSynthTwoPi = 6.283185307179586;

// u uniform in [0, 1) from the top 24 bits of one draw.
double synthUniform(std::mt19937& rng) { return static_cast<double>(rng() >> 8) * (1.0 / 16777216.0); }

// First sample index of a sound that starts after `delay` seconds, and its
// length clipped to the buffer limit; false when nothing of it fits. Bad
// numbers (negative, not finite) are refused here so no caller can ask the
// buffer to grow without bound.
bool synthSpan(double delay, double seconds, std::size_t& start, std::size_t& count) {
    if (!std::isfinite(delay) || !std::isfinite(seconds) || seconds <= 0.0) return false;
    const double first = std::floor(std::max(delay, 0.0) * kCasinoSampleRate);
    const double n = std::floor(seconds * kCasinoSampleRate);
    if (first >= static_cast<double>(kCasinoMaxSamples) || n < 1.0) return false;
    start = static_cast<std::size_t>(first);
    // The limit is 661500 samples, so a sound that starts at 29 s has room for 22050 of them and
    // is cut after one second.
    count = static_cast<std::size_t>(std::min(n, static_cast<double>(kCasinoMaxSamples - start)));
    return count > 0;
}

void synthGrow(std::vector<float>& samples, std::size_t end) {
    if (samples.size() < end) samples.resize(end, 0.0f);
}

}  // namespace

double casinoToneFrequency(double f, double duration, double glide, double t) {
    if (glide == 0.0 || f <= 0.0) return f;
    const double progress = duration > 0.0 ? std::min(t / duration, 1.0) : 1.0;
    // The floor acts on the ratio: 60 Hz with a glide of 0.5 would end at 30 Hz, but 40 / 60 is
    // larger and the tone ends at 40.
    return f * std::pow(std::max(glide, 40.0 / f), progress);
}

std::vector<std::int16_t> casinoClipSamples(const std::vector<float>& mix) {
    std::vector<std::int16_t> clip(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        double x = 1.6 * static_cast<double>(mix[i]);
        x = std::isnan(x) ? 0.0 : std::clamp(x, -1.0, 1.0);
        // A mix value of 0.5 becomes 25600, and from 0.625 upward the result stays at 32000.
        clip[i] = static_cast<std::int16_t>(x * 32000.0);  // truncation toward zero
    }
    return clip;
}

void CasinoSynth::tone(double frequency, double duration, char waveform, double peak, double delay, double glide) {
    std::size_t start = 0, n = 0;
    if (!std::isfinite(frequency) || !std::isfinite(peak) || !std::isfinite(glide)) return;
    // The extra 0.02 s is silent, because the envelope is zero from `duration` on.
    if (!synthSpan(delay, duration + 0.02, start, n)) return;
    synthGrow(samples, start + n);
    // The minimum keeps the ratios below positive, so even a peak of 0 yields a valid, nearly
    // silent envelope.
    const double p0 = std::max(peak, 0.0002);
    const double decay = std::max(duration - 0.01, 0.001);
    double phase = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kCasinoSampleRate;
        // Phase is summed from the current frequency, so a gliding pitch moves on without jumps in
        // the wave.
        phase += casinoToneFrequency(frequency, duration, glide, t) / kCasinoSampleRate;
        // The waveforms below expect a phase in [0, 1).
        phase -= std::floor(phase);
        double wave;
        switch (waveform) {
        case 'q': wave = phase < 0.5 ? 1.0 : -1.0; break;
        case 't': wave = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase; break;
        case 'w': wave = 2.0 * phase - 1.0; break;
        default: wave = std::sin(kSynthTwoPi * phase); break;
        }
        // The level rises exponentially from 0.0001 to the peak in 10 ms, then falls back to
        // 0.0001 at `duration`. Without this ramp the tone would start and stop with a click.
        double envelope = 0.0;
        if (t < 0.01)
            envelope = 0.0001 * std::pow(p0 / 0.0001, t / 0.01);
        else if (t < duration)
            envelope = p0 * std::pow(0.0001 / p0, (t - 0.01) / decay);
        samples[start + i] += static_cast<float>(envelope * wave);
    }
}

void CasinoSynth::noise(double duration, double volume, double delay) {
    std::size_t start = 0, n = 0;
    if (!std::isfinite(volume) || !synthSpan(delay, duration, start, n)) return;
    synthGrow(samples, start + n);
    // One-pole low-pass at 900 Hz: 2 pi 900 / 22050 = 0.25645655.
    const double k = 1.0 - std::exp(-0.25645655);
    double s = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double white = 2.0 * synthUniform(rng) - 1.0;
        // The white noise fades linearly to zero before it enters the filter.
        s += ((1.0 - static_cast<double>(i) / static_cast<double>(n)) * white - s) * k;
        samples[start + i] += static_cast<float>(s * volume);
    }
}

void CasinoSynth::flush(float volume) {
    if (samples.empty()) return;
    // Written as a negation so that NaN is also treated as silence.
    if (!(volume > 0.0f)) {
        samples.clear();
        return;
    }
    const std::vector<std::int16_t> clip = casinoClipSamples(samples);
    samples.clear();
    SoundClip::playSamples(clip.data(), clip.size(), kCasinoSampleRate, volume);
}

void CasinoSynth::fanfare(int level) {
    static const double kNotes[4] = {392.0, 523.0, 659.0, 784.0};
    for (int i = 0; i <= level; ++i)
        for (int j = 0; j < 4; ++j) tone((1.0 + 0.5 * i) * kNotes[j], 0.35, 'w', 0.06, 0.05 * j + 0.32 * i, 0.0);
    // Level 0 plays 4 notes and 16 clinks; level 2 plays 12 notes and 36 clinks, the last starting
    // at 2.65 s.
    const int clinks = 10 * level + 16;
    for (int k = 0; k < clinks; ++k) coinClink(0.2 + 0.07 * k);
}

void CasinoSynth::coinClink(double delay) {
    const double f = 1900.0 + 500.0 * synthUniform(rng);
    tone(f, 0.07, 'q', 0.04, delay, 0.0);
    tone(2600.0, 0.05, 's', 0.03, delay + 0.03, 0.0);
}

}  // namespace qz
