// Music and sound effects on the SDL_mixer device, with SDL's dummy audio
// driver (the test environment sets SDL_AUDIODRIVER=dummy).

#include "assets/AudioDevice.h"
#include "assets/Music.h"
#include "assets/SoundClip.h"
#include "assets/SoundEffects.h"
#include "platform_log_capture.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <thread>

namespace {

using qz::test::LogCapture;
using qz::test::ScopedEnv;
using qz::test::PlatformTempDir;

// A 16-bit PCM WAV of a quiet sine tone.
void writeWav(const std::string& path, int rate, int channels, int frames) {
    // Samples are interleaved by frame, and the channels of a frame share one value. At 0.05
    // radians a frame, a period lasts about 126 frames.
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i) {
        const auto v = static_cast<std::int16_t>(3000 * std::sin(i * 0.05));
        for (int c = 0; c < channels; ++c) pcm[static_cast<std::size_t>(i) * channels + c] = v;
    }
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    std::ofstream out(path, std::ios::binary);
    // WAV numbers are little-endian; writing the value's memory as it stands gives that on a
    // little-endian host.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk and 8 of the
    // data chunk's header make 36, plus the samples.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    // The format chunk is 16 bytes long, and the 1 after it means PCM.
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    u32(static_cast<std::uint32_t>(rate * channels * 2));
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(pcm.data()), dataBytes);
}

// Waits (bounded) for the mixer to finish playing every effect channel.
bool waitEffectsSilent() {
    // Channel -1 asks about all channels at once. The sleeps add up to about 10 s.
    for (int i = 0; i < 2000; ++i) {
        if (Mix_Playing(-1) == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// The audio device is shared by the process and opened on first use. Closing it before and after
// each test makes the next one open it anew with the driver set at that moment.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { qz::closeAudio(); }
    void TearDown() override { qz::closeAudio(); }
    // As a member it is set before SetUp and restored only after TearDown, so the device is also
    // closed under the dummy driver.
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"}; // also when run by hand
    PlatformTempDir dir;
};

// --- Music --------------------------------------------------------------

TEST_F(AudioTest, MusicThatCannotBeOpenedLogsThePath) {
    // One file is missing and the other holds text, so both opening and decoding can fail; each
    // must name its path in the log.
    const std::string cases[] = {dir.file("nao-existe.mp3"), dir.file("lixo.mp3")};
    std::ofstream(dir.file("lixo.mp3")) << "isto nao e audio";
    for (const std::string& path : cases) {
        LogCapture log;
        qz::playMusic(path, true);
        EXPECT_TRUE(log.hasLine("MUSICA: nao abriu " + path)) << path;
        EXPECT_FALSE(qz::musicFinished()) << "no track is open after a failed open";
    }
}

TEST_F(AudioTest, MusicWithoutASoundDeviceSaysSoAndNamesNoFileAsBroken) {
    // Hides the fixture's driver for this test. It takes effect because SetUp closed the device,
    // so playMusic has to open it again.
    ScopedEnv none{"SDL_AUDIODRIVER", "no-such-driver"};
    const std::string track = dir.file("longa.wav");
    // The track is valid, so a line saying that it could not be opened would blame the wrong
    // thing.
    writeWav(track, 8000, 1, 800);
    LogCapture log;
    qz::playMusic(track, true);
    EXPECT_FALSE(log.hasLine("MUSICA: nao abriu " + track));
    EXPECT_NE(log.all().find("MUSICA: sem dispositivo de audio"), std::string::npos) << log.all();
    EXPECT_NE(log.all().find(track + " nao toca"), std::string::npos) << log.all();
}

TEST_F(AudioTest, MusicPlaysUntilItsEndAndStopCloses) {
    const std::string longTrack = dir.file("longa.wav");
    const std::string shortTrack = dir.file("curta.wav");
    // One track lasts 60 s and cannot end during the test; the other has 80 frames, or 10 ms at
    // 8000 Hz.
    writeWav(longTrack, 8000, 1, 8000 * 60);
    writeWav(shortTrack, 8000, 1, 80);

    qz::playMusic(longTrack, false);
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_FALSE(qz::musicFinished());

    // Opening another track replaces the first one.
    qz::playMusic(shortTrack, false);
    bool finished = false;
    // Polls for about 10 s at most, so a track that does not end fails the check below instead of
    // hanging.
    for (int i = 0; i < 2000 && !finished; ++i) {
        finished = qz::musicFinished();
        if (!finished) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(finished);

    qz::stopMusic();
    EXPECT_FALSE(qz::musicFinished()) << "a closed track is not a finished one";
    EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(AudioTest, MusicVolumeIsClampedAndAppliedToTheOpenTrack) {
    const std::string track = dir.file("t.wav");
    writeWav(track, 8000, 1, 8000 * 60);
    qz::setMusicVolume(0.5f); // stored before any track is open
    qz::playMusic(track, true);
    ASSERT_TRUE(Mix_PlayingMusic());
    // Passing -1 only reads the volume. SDL_mixer's maximum is 128, so 0.5 gives 64.
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    // Input is limited to 0 to 1 and scaled to 128: 0.25 gives 32, 2.5 gives 128, and both -1 and
    // NaN give 0.
    const struct {
        float in;
        int mixer;
    } rows[] = {{1.0f, MIX_MAX_VOLUME}, {0.0f, 0}, {2.5f, MIX_MAX_VOLUME}, {-1.0f, 0}, {0.25f, 32}, {NAN, 0}};
    for (const auto& r : rows) {
        qz::setMusicVolume(r.in);
        EXPECT_EQ(Mix_VolumeMusic(-1), r.mixer) << r.in;
    }
}

TEST_F(AudioTest, BackgroundModePlaysNoMusicAndLogsNothing) {
    ScopedEnv bg("QZ_BACKGROUND", "1");
    const std::string track = dir.file("t.wav");
    writeWav(track, 8000, 1, 8000 * 60);
    LogCapture log;
    qz::playMusic(track, true);
    // Even a file that does not exist leaves no log line in this mode.
    qz::playMusic(dir.file("nao-existe.mp3"), false);
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_FALSE(qz::musicFinished());
    EXPECT_EQ(log.count("MUSICA"), 0);
}

// --- Clips and the stream limit --------------------------------------------

TEST_F(AudioTest, AtMostTwelveClipsPlayAtOnce) {
    qz::SoundClip clip;
    // Eight seconds at 22050 samples per second, so no stream ends by itself while the limit is
    // counted.
    clip.samples.assign(22050 * 8, 1000); // long enough to outlast the test
    for (int i = 0; i < 12; ++i) clip.play(22050, 0.5f);
    // The clip class and the mixer count separately, and both must agree on twelve.
    EXPECT_EQ(qz::SoundClip::streamsInUse(), 12);
    EXPECT_EQ(Mix_Playing(-1), 12);

    // The thirteenth is dropped, the twelve keep playing.
    EXPECT_FALSE(qz::SoundClip::playSamples(clip.samples.data(), clip.samples.size(), 22050, 1.0f));
    EXPECT_EQ(qz::SoundClip::streamsInUse(), 12);

    qz::SoundClip::stopAll();
    EXPECT_EQ(qz::SoundClip::streamsInUse(), 0);
}

TEST_F(AudioTest, FinishedClipsAreReleasedBeforeANewOneStarts) {
    qz::SoundClip blip;
    // 64 samples last about 3 ms at 22050 Hz.
    blip.samples.assign(64, 2000);
    for (int i = 0; i < 12; ++i) blip.play(22050, 1.0f);
    ASSERT_TRUE(waitEffectsSilent());
    // Streams are released only when a clip asks (or once per frame), so at
    // least the last blip is still held although every one has finished.
    EXPECT_GE(qz::SoundClip::streamsInUse(), 1);

    // Starting a clip first releases the finished ones, so only the new stream is counted, even if
    // all twelve were still held.
    blip.play(22050, 1.0f);
    EXPECT_EQ(qz::SoundClip::streamsInUse(), 1);
}

TEST_F(AudioTest, ClipGainIsClampedAndEmptyClipsAreIgnored) {
    qz::SoundClip clip;
    clip.samples.assign(22050 * 8, 1000);
    const struct {
        float gain;
        int volume;
    } rows[] = {{0.5f, 64}, {3.0f, MIX_MAX_VOLUME}, {-2.0f, 0}};
    for (const auto& r : rows) {
        // Stopping everything first makes the next clip take channel 0, the one whose volume is
        // read below.
        qz::SoundClip::stopAll();
        // A gain below 0 still starts the clip, at volume 0; it is SoundEffects that refuses to
        // play such a gain.
        ASSERT_TRUE(qz::SoundClip::playSamples(clip.samples.data(), clip.samples.size(), 22050, r.gain));
        EXPECT_EQ(Mix_Volume(0, -1), r.volume) << r.gain;
    }
    qz::SoundClip::stopAll();
    qz::SoundClip empty;
    empty.play(22050, 1.0f);
    EXPECT_EQ(qz::SoundClip::streamsInUse(), 0);
    // A sample rate of 0 is refused even with good samples.
    EXPECT_FALSE(qz::SoundClip::playSamples(clip.samples.data(), clip.samples.size(), 0, 1.0f));
}

TEST_F(AudioTest, DeviceFailureIsLoggedOnceAndFallsBack) {
    qz::closeAudio();
    // Hides the fixture's dummy driver, and the device is closed, so the next clip has to open it
    // and fails.
    ScopedEnv driver("SDL_AUDIODRIVER", "nao_existe");
    LogCapture log;
    qz::SoundClip clip;
    clip.samples.assign(256, 1000);
    clip.play(22050, 1.0f);
    // The second attempt must not log the failure again.
    clip.play(22050, 1.0f);
    const auto lines = log.lines();
    ASSERT_EQ(log.count("sfx: dispositivo de audio falhou ("), 1);
    const std::string& line = *std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        // rfind from position 0 matches only at the start of the line.
        return l.rfind("sfx: dispositivo de audio falhou (", 0) == 0;
    });
    EXPECT_NE(line.find("); usando o modo antigo"), std::string::npos) << line;
    // With no audio driver at all the fallback cannot open a device either.
    EXPECT_EQ(qz::SoundClip::streamsInUse(), 0);
    qz::closeAudio();
}

// --- The effect player -------------------------------------------------------

TEST_F(AudioTest, EffectPlayerLoadsOnceAndRefusesWhatItCannotPlay) {
    writeWav(dir.file("golpe.wav"), 44100, 2, 4410);
    writeWav(dir.file("passo.wav"), 11025, 1, 1102);
    // The file has the right tags at its start but no chunks, so it opens as a file and fails as a
    // WAV.
    std::ofstream(dir.file("quebrado.wav")) << "RIFF????WAVE";
    qz::SoundEffects sfx(dir.path() + "/");
    LogCapture log;

    // Three rows play, which gives the three streams counted below. Gains of 0 and less are
    // refused although the file is good, and the missing file comes twice to show that its failure
    // is remembered and logged once.
    const struct {
        const char* file;
        float gain;
        bool plays;
    } rows[] = {
        {"golpe.wav", 0.8f, true},       {"passo.wav", 1.5f, true},  {"golpe.wav", 4.0f, true},
        {"golpe.wav", 0.0f, false},      {"golpe.wav", -1.0f, false}, {"nao-existe.wav", 1.0f, false},
        {"quebrado.wav", 1.0f, false},   {"../golpe.wav", 1.0f, false}, {"", 1.0f, false},
        {"nao-existe.wav", 1.0f, false},
    };
    for (const auto& r : rows) EXPECT_EQ(sfx.play(r.file, r.gain), r.plays) << r.file << " @ " << r.gain;

    // The six names are golpe, passo, nao-existe, quebrado, ../golpe and the empty one.
    EXPECT_EQ(sfx.cachedCount(), 6u) << "each name is loaded once, failures included";
    EXPECT_EQ(log.count("sfx: nao abriu nao-existe.wav"), 1);
    EXPECT_EQ(log.count("sfx: nao abriu quebrado.wav"), 1);
    EXPECT_EQ(log.count("sfx: nao abriu ../golpe.wav"), 1);
    EXPECT_EQ(qz::SoundClip::streamsInUse(), 3);

    ASSERT_TRUE(waitEffectsSilent());
    // update() releases finished streams without a new clip having to start.
    sfx.update();
    EXPECT_EQ(qz::SoundClip::streamsInUse(), 0);
}

TEST(EffectGain, VolumeTimesSettingWithTheGameRules) {
    // The gain is the volume times the percentage: 0.8 at 50 gives 0.4. Percentages above 100
    // count as 100, so 250 leaves 1.0 unchanged, and a volume of 2.0 comes out as 1.5. Sound
    // turned off, zero, negative values and NaN all give 0.
    const struct {
        bool on;
        int percent;
        float volume;
        float gain;
    } rows[] = {
        {true, 100, 0.8f, 0.8f},  {true, 50, 0.8f, 0.4f},  {true, 100, 2.0f, 1.5f}, {true, 250, 1.0f, 1.0f},
        {false, 100, 1.0f, 0.0f}, {true, 0, 1.0f, 0.0f},   {true, -5, 1.0f, 0.0f},  {true, 100, 0.0f, 0.0f},
        {true, 100, -1.0f, 0.0f}, {true, 100, NAN, 0.0f},
    };
    for (const auto& r : rows)
        EXPECT_FLOAT_EQ(qz::SoundEffects::effectGain(r.on, r.percent, r.volume), r.gain)
            << r.on << " " << r.percent << " " << r.volume;
}

} // namespace
