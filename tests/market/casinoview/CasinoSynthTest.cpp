// The casino's sound mixer composed without audio hardware (the tests run
// with SDL's dummy audio driver): lengths, envelopes, pitch glides, the
// 16-bit conversion and what a flush plays.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "assets/SoundClip.h"
#include "market/casino/CasinoState.h"
#include "market/casino/CasinoSynth.h"

namespace qz::test {
namespace {

float peakOf(const std::vector<float>& s, std::size_t from, std::size_t to) {
    float p = 0.0f;
    for (std::size_t i = from; i < to && i < s.size(); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

TEST(CasinoSynth, ToneLengthEnvelopeAndSilentTail) {
    for (char wave : {'q', 't', 'w', 's'}) {
        CasinoSynth synth;
        synth.tone(440.0, 0.1, wave, 0.2, 0.0, 0.0);
        ASSERT_EQ(synth.samples.size(), 2646u) << wave;
        // The last 0.02 s (441 samples) are silent.
        EXPECT_EQ(peakOf(synth.samples, 2646 - 441, 2646), 0.0f) << wave;
        EXPECT_NE(synth.samples[2646 - 442], 0.0f) << wave;
        // The attack reaches the peak at 0.01 s and never passes it.
        EXPECT_LE(peakOf(synth.samples, 0, 2646), 0.2f + 1e-6f) << wave;
        EXPECT_GT(peakOf(synth.samples, 200, 260), 0.15f) << wave;
        EXPECT_LT(peakOf(synth.samples, 0, 20), 0.01f) << wave;
    }
}

TEST(CasinoSynth, DelayPlacesTheSoundAndCuesSum) {
    CasinoSynth synth;
    synth.tone(220.0, 0.18, 'w', 0.05, 0.5, 2.2);
    const std::size_t start = static_cast<std::size_t>(0.5 * 22050);
    EXPECT_EQ(synth.samples.size(), start + static_cast<std::size_t>(0.2 * 22050));
    EXPECT_EQ(peakOf(synth.samples, 0, start), 0.0f);

    // The same square tone twice sums to twice each sample.
    CasinoSynth once, twice;
    once.tone(1000.0, 0.05, 'q', 0.5, 0.0, 0.0);
    twice.tone(1000.0, 0.05, 'q', 0.5, 0.0, 0.0);
    twice.tone(1000.0, 0.05, 'q', 0.5, 0.0, 0.0);
    ASSERT_EQ(once.samples.size(), twice.samples.size());
    for (std::size_t i = 0; i < once.samples.size(); i += 97) EXPECT_FLOAT_EQ(twice.samples[i], 2 * once.samples[i]);

    // Two loud cues beyond the clamp range are held to +-32000.
    const std::vector<std::int16_t> clip = casinoClipSamples(twice.samples);
    EXPECT_EQ(*std::max_element(clip.begin(), clip.end()), 32000);
    EXPECT_EQ(*std::min_element(clip.begin(), clip.end()), -32000);
}

TEST(CasinoSynth, ClipConversionTruncatesAfterTheGain) {
    const std::vector<float> mix = {0.0f, 0.1f, -0.1f, 0.625f, 0.7f, -3.0f, 0.00001f};
    const std::vector<std::int16_t> clip = casinoClipSamples(mix);
    const std::vector<std::int16_t> expected = {0, 5120, -5120, 32000, 32000, -32000, 0};
    ASSERT_EQ(clip.size(), expected.size());
    for (std::size_t i = 0; i < clip.size(); ++i) EXPECT_NEAR(clip[i], expected[i], 1) << i;
}

TEST(CasinoSynth, GlideEndsAtTheRatioAndNeverBelowFortyHertz) {
    EXPECT_NEAR(casinoToneFrequency(220.0, 0.18, 2.2, 0.18), 484.0, 1e-9);
    EXPECT_NEAR(casinoToneFrequency(220.0, 0.18, 2.2, 1.0), 484.0, 1e-9) << "held after the end";
    EXPECT_NEAR(casinoToneFrequency(100.0, 0.3, 0.01, 0.3), 40.0, 1e-9);
    EXPECT_NEAR(casinoToneFrequency(220.0, 0.18, 2.2, 0.0), 220.0, 1e-9);
    EXPECT_EQ(casinoToneFrequency(880.0, 0.1, 0.0, 0.05), 880.0);

    // The sweep shows in the waveform: a gliding sine crosses zero more
    // often at its end than at its start.
    CasinoSynth synth;
    synth.tone(220.0, 0.5, 's', 0.5, 0.0, 2.2);
    auto crossings = [&](std::size_t from, std::size_t to) {
        int n = 0;
        for (std::size_t i = from + 1; i < to; ++i) n += (synth.samples[i - 1] < 0) != (synth.samples[i] < 0);
        return n;
    };
    const int early = crossings(300, 300 + 2205), late = crossings(8000, 8000 + 2205);
    EXPECT_NEAR(early / 2.0 / 0.1, 240.0, 25.0);
    EXPECT_GT(late, early * 1.5);
}

TEST(CasinoSynth, NoiseBurstFadesAndBadNumbersAddNothing) {
    CasinoSynth synth;
    synth.noise(0.25, 0.05, 0.0);
    ASSERT_EQ(synth.samples.size(), static_cast<std::size_t>(0.25 * 22050));
    EXPECT_GT(peakOf(synth.samples, 0, 1000), 0.0f);
    EXPECT_LE(peakOf(synth.samples, 0, synth.samples.size()), 0.05f);
    // The input fades out: the last samples are far quieter than the first.
    EXPECT_LT(peakOf(synth.samples, synth.samples.size() - 50, synth.samples.size()),
              peakOf(synth.samples, 0, 1000) / 4);

    CasinoSynth quiet;
    quiet.tone(440.0, -1.0, 's', 0.1, 0.0, 0.0);
    quiet.tone(440.0, NAN, 's', 0.1, 0.0, 0.0);
    quiet.noise(0.1, 0.1, INFINITY);
    quiet.tone(440.0, 1e12, 's', 0.1, 0.0, 0.0);  // cut at the mix limit
    EXPECT_LE(quiet.samples.size(), kCasinoMaxSamples);
}

// Where a tone composed at that delay and duration ends, by the mixer's rule.
std::size_t toneEnd(double delay, double duration) {
    return static_cast<std::size_t>(std::floor(delay * 22050)) +
           static_cast<std::size_t>(std::floor((duration + 0.02) * 22050));
}

TEST(CasinoSynth, FanfareAndCoinClinks) {
    CasinoSynth clink;
    clink.coinClink(0.1);
    // The sine partial starts 0.03 s after the square one.
    EXPECT_EQ(clink.samples.size(), toneEnd(0.1 + 0.03, 0.05));
    EXPECT_EQ(peakOf(clink.samples, 0, static_cast<std::size_t>(0.1 * 22050)), 0.0f);

    // Level 0: one pass of four notes and 16 clinks, the last at 0.2 + 0.07 x 15 s.
    CasinoSynth fanfare;
    fanfare.fanfare(0);
    EXPECT_EQ(fanfare.samples.size(), toneEnd(0.2 + 0.07 * 15 + 0.03, 0.05));
    // Level 2: three passes, 36 clinks.
    CasinoSynth big;
    big.fanfare(2);
    EXPECT_EQ(big.samples.size(), toneEnd(0.2 + 0.07 * 35 + 0.03, 0.05));
}

TEST(CasinoSynth, FlushPlaysOnceAndMutedFlushOnlyEmpties) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    SoundClip::stopAll();
    CasinoSynth synth;
    synth.tone(880.0, 0.1, 's', 0.12, 0.0, 0.0);
    synth.flush(0.0f);
    EXPECT_TRUE(synth.samples.empty());
    EXPECT_EQ(SoundClip::streamsInUse(), 0) << "a muted casino plays nothing";

    // The next cue starts from an empty buffer.
    synth.tone(880.0, 0.1, 's', 0.12, 0.0, 0.0);
    EXPECT_EQ(synth.samples.size(), 2646u);
    synth.flush(0.7f);
    EXPECT_TRUE(synth.samples.empty());
    EXPECT_EQ(SoundClip::streamsInUse(), 1);
    synth.flush(0.7f);  // nothing composed: nothing played
    EXPECT_EQ(SoundClip::streamsInUse(), 1);
    SoundClip::stopAll();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
}  // namespace qz::test
