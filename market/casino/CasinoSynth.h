#pragma once
// Pieces of the casino's sound mixer that tests read on their own.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qz {

// Samples per second of every casino clip.
constexpr int kCasinoSampleRate = 22050;
// The longest mix the casino keeps before a flush: a cue asking for more is
// cut there instead of growing the buffer without bound.
constexpr std::size_t kCasinoMaxSamples = static_cast<std::size_t>(kCasinoSampleRate) * 30;

// The pitch of a tone t seconds into it: f without a glide (g = 0), else
// f * max(g, 40 / f) ^ min(t / duration, 1), moving exponentially from f
// toward f * g and never below 40 Hz.
double casinoToneFrequency(double f, double duration, double glide, double t);

// The 16-bit clip of a mix: each sample x becomes
// trunc(clamp(1.6 x, -1, 1) * 32000).
std::vector<std::int16_t> casinoClipSamples(const std::vector<float>& mix);

}  // namespace qz
