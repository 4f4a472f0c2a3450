// The game's sound effects: the gain the player's settings give an effect,
// the one download of each effect file into the disk cache, and what a file
// the server lacks or cannot be played does (logged once, nothing plays).
// Clips are counted through the effect log (QZ_SFX_LOG) on SDL's dummy
// audio driver.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "assets/AudioDevice.h"
#include "assets/SoundState.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"
#include "world/World.h"

namespace qz {
namespace {

using json = nlohmann::json;

// A 16-bit mono PCM WAV of a short tone.
void writeWav(const std::filesystem::path& path) {
    const int frames = 2205;
    std::vector<std::int16_t> pcm(frames);
    for (int i = 0; i < frames; ++i) pcm[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(4000 * std::sin(i * 0.1));
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(44100);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(pcm.data()), dataBytes);
}

class SoundEffectsTest : public test::GameTest {
protected:
    void SetUp() override {
        test::GameTest::SetUp();
        setEnv("SDL_AUDIODRIVER", "dummy");
        setEnv("QZ_SFX_LOG", "1");
        closeAudio();
    }
    void TearDown() override {
        test::GameTest::TearDown();
        closeAudio();
    }

    // The settings file the next game reads at its start.
    void writeSettings(bool on, int percent) {
        std::ofstream(cache / "hud.json") << json{{"sfx", on}, {"sfxVol", percent}}.dump();
    }

    // Runs the per-frame sound step until `done` holds (bounded).
    template <class Done>
    bool framesUntil(Done done) {
        for (int i = 0; i < 2000; ++i) {
            game->sfxTestTick();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    test::LogCapture log;
};

// How an effect is asked for: through the settings, or at full volume.
enum class Via { Settings, FullVolume };

struct GainCase {
    const char* name;
    bool on;
    int percent;
    float volume;
    Via via;
    const char* played;  // the log line of the clip, or null when nothing may play
};

const GainCase kGainCases[] = {
    {"VolumeTimesSetting", true, 100, 0.8f, Via::Settings, "[sfx] tocou golpe.wav ganho 0.80"},
    {"HalfSetting", true, 50, 0.8f, Via::Settings, "[sfx] tocou golpe.wav ganho 0.40"},
    {"VolumeCappedAtOneAndAHalf", true, 100, 2.0f, Via::Settings, "[sfx] tocou golpe.wav ganho 1.50"},
    {"SettingAboveRangeCountsAsWhole", true, 250, 1.0f, Via::Settings, "[sfx] tocou golpe.wav ganho 1.00"},
    {"EffectsOff", false, 100, 1.0f, Via::Settings, nullptr},
    {"SettingZero", true, 0, 1.0f, Via::Settings, nullptr},
    {"VolumeZero", true, 100, 0.0f, Via::Settings, nullptr},
    {"VolumeNegative", true, 100, -1.0f, Via::Settings, nullptr},
    {"VolumeNotANumber", true, 100, NAN, Via::Settings, nullptr},
    {"FullVolumeWhileEffectsOff", false, 30, 0.0f, Via::FullVolume, "[sfx] tocou golpe.wav ganho 1.00"},
    {"FullVolumeAtSettingZero", true, 0, 0.0f, Via::FullVolume, "[sfx] tocou golpe.wav ganho 1.00"},
};

TEST_F(SoundEffectsTest, GainFollowsTheSettingsAsATable) {
    for (const GainCase& c : kGainCases) {
        SCOPED_TRACE(c.name);
        game.reset();
        writeSettings(c.on, c.percent);
        // The file is already in the disk cache, from an earlier run.
        writeWav(cache / "sound" / "golpe.wav");
        makeGame();
        log.clear();
        if (c.via == Via::Settings) game->playSfx("golpe.wav", c.volume);
        else playSound(*game, "golpe.wav");
        EXPECT_EQ(log.count("[sfx] tocou"), c.played ? 1 : 0) << log.all();
        if (c.played) EXPECT_TRUE(log.hasLine(c.played)) << log.all();
        EXPECT_EQ(log.count("[sfx] baixou"), 0) << "a file in the disk cache is not downloaded again";
    }
}

struct ServerCase {
    const char* name;
    const char* control;  // what the service is told first, or null
    bool plays;
    bool stored;         // the file is kept in the disk cache
    const char* logged;  // the one line the failure logs, or null
};

const ServerCase kServerCases[] = {
    {"Present", nullptr, true, true, nullptr},
    {"MissingOnTheServer", R"({"op": "sound-missing", "names": ["golpe.wav"]})", false, false,
     "sfx: golpe.wav nao existe no servidor (HTTP 404)"},
    {"Corrupt", R"({"op": "sound-corrupt", "names": ["golpe.wav"]})", false, true, "sfx: nao abriu golpe.wav"},
};

TEST_F(SoundEffectsTest, EachFileIsDownloadedOnceAndAFailureIsLoggedOnce) {
    for (const ServerCase& c : kServerCases) {
        SCOPED_TRACE(c.name);
        test::FakeService service;
        ASSERT_TRUE(service.running()) << service.error();
        if (c.control) service.control(c.control);
        game.reset();
        std::filesystem::remove_all(cache / "sound");
        writeSettings(true, 100);
        makeGame(service.baseUrl());
        log.clear();
        auto requests = [&] {
            const json reply = json::parse(service.control(R"({"op": "sound-log"})"), nullptr, false);
            return reply.is_object() && reply["log"].is_array() ? reply["log"] : json::array();
        };

        // The first call starts the download and does not wait for it.
        game->playSfx("golpe.wav", 1.0f);
        EXPECT_EQ(log.count("[sfx] tocou"), 0);
        const std::string settled = c.plays ? "[sfx] tocou golpe.wav" : (c.logged ? c.logged : "");
        ASSERT_TRUE(framesUntil([&] { return log.countContaining(settled) > 0; })) << log.all();

        // Later calls use what the first one found.
        for (int i = 0; i < 3; ++i) {
            game->playSfx("golpe.wav", 1.0f);
            game->sfxTestTick();
        }
        EXPECT_EQ(requests(), json::array({"golpe.wav"}));
        EXPECT_EQ(log.count("[sfx] tocou golpe.wav"), c.plays ? 4 : 0) << log.all();
        if (c.logged) EXPECT_EQ(log.count(c.logged), 1) << log.all();
        EXPECT_EQ(std::filesystem::exists(cache / "sound" / "golpe.wav"), c.stored);
        EXPECT_FALSE(std::filesystem::exists(cache / "sound" / "golpe.wav.part"));
    }
}

// A file an earlier run kept in the disk cache that the player cannot read
// (a download cut short) is downloaded again, once, and the effect waits for
// it; a server copy that cannot be read either is not asked for again.
TEST_F(SoundEffectsTest, ACachedFileThePlayerRefusesIsDownloadedAgainOnce) {
    struct Case {
        const char* name;
        const char* control;  // what the service is told first, or null
        bool plays;
    } cases[] = {
        {"GoodOnTheServer", nullptr, true},
        {"UnreadableOnTheServerToo", R"({"op": "sound-corrupt", "names": ["golpe.wav"]})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeService service;
        ASSERT_TRUE(service.running()) << service.error();
        if (c.control) service.control(c.control);
        game.reset();
        std::filesystem::remove_all(cache / "sound");
        std::filesystem::create_directories(cache / "sound");
        std::ofstream(cache / "sound" / "golpe.wav") << "RIFF????WAVE";
        writeSettings(true, 100);
        makeGame(service.baseUrl());
        log.clear();

        game->playSfx("golpe.wav", 1.0f);
        EXPECT_EQ(log.count("sfx: nao abriu golpe.wav"), 1) << log.all();
        EXPECT_EQ(log.count("sfx: golpe.wav recusado no disco, baixando de novo"), 1) << log.all();
        const auto settled = [&] {
            return c.plays ? log.count("[sfx] tocou golpe.wav") > 0 : log.count("sfx: nao abriu golpe.wav") > 1;
        };
        // The server's copy is read when the waiting effect's turn comes.
        ASSERT_TRUE(framesUntil([&] {
            if (!c.plays) game->playSfx("golpe.wav", 1.0f);
            return settled();
        })) << log.all();
        for (int i = 0; i < 3; ++i) {
            game->playSfx("golpe.wav", 1.0f);
            game->sfxTestTick();
        }
        const json reply = json::parse(service.control(R"({"op": "sound-log"})"), nullptr, false);
        EXPECT_EQ(reply.value("log", json::array()), json::array({"golpe.wav"}));
        EXPECT_EQ(log.count("sfx: golpe.wav recusado no disco, baixando de novo"), 1) << log.all();
        EXPECT_EQ(log.count("sfx: nao abriu golpe.wav"), c.plays ? 1 : 2) << log.all();
        EXPECT_EQ(log.count("[sfx] tocou golpe.wav"), c.plays ? 4 : 0) << log.all();
    }
}

// An effect asked for while its file downloads is judged late by the frame
// that finds the file still missing. A file that lands within one frame
// longer than the wait (a loaded machine, a fast test clock) plays at the
// frame after it; one still missing when such a frame ends is dropped, and
// does not play when it lands after all.
TEST_F(SoundEffectsTest, AnEffectWhoseFileLandsDuringALongFramePlaysAndOneStillMissingAfterItDoesNot) {
    struct Case {
        const char* name;
        bool landsDuringTheFrame;
        int played;
    } cases[] = {
        {"LandsDuringTheLongFrame", true, 1},
        {"StillMissingWhenTheFrameEnds", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeService service;
        ASSERT_TRUE(service.running()) << service.error();
        service.control(R"({"op": "sound-gate", "names": ["golpe.wav"], "open": false})");
        game.reset();
        std::filesystem::remove_all(cache / "sound");
        writeSettings(true, 100);
        makeGame(service.baseUrl());
        log.clear();
        const auto landed = [&] { return game->sound->files.want("golpe.wav") == SoundFiles::Status::Ready; };
        const auto letItLand = [&] {
            service.control(R"({"op": "sound-gate", "names": ["golpe.wav"], "open": true})");
            for (int i = 0; i < 2000 && !landed(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return landed();
        };

        game->playSfx("golpe.wav", 1.0f);
        // The frame of the call lasts 5 game seconds, the download held back.
        stepUndrawn(5.0);
        ASSERT_FALSE(landed());
        if (c.landsDuringTheFrame) ASSERT_TRUE(letItLand()) << log.all();
        stepUndrawn();
        if (!c.landsDuringTheFrame) {
            ASSERT_TRUE(letItLand()) << log.all();
            for (int i = 0; i < 3; ++i) stepUndrawn();
        }
        EXPECT_EQ(log.count("[sfx] tocou golpe.wav"), c.played) << log.all();
        EXPECT_EQ(log.count("[sfx] baixou golpe.wav"), 1) << log.all();
    }
}

// One battle sound call at a moment of game time.
struct TimedCall {
    double at;
    enum { Hit, PetHit, BossHit, Damage } kind;
    float strength;  // damage only
};

struct SpacingCase {
    const char* name;
    std::vector<TimedCall> calls;
    std::vector<const char*> played;  // the clips' log lines, in order
};

const SpacingCase kSpacingCases[] = {
    {"HitsAtMostEveryEighthOfASecond",
     {{0.0, TimedCall::Hit, 0}, {0.05, TimedCall::PetHit, 0}, {0.1, TimedCall::Hit, 0}, {0.15, TimedCall::BossHit, 0}},
     {"[sfx] tocou golpe_monstro.wav ganho 0.80", "[sfx] tocou golpe_monstro.wav ganho 0.95"}},
    {"PetHitHasItsOwnSound", {{0.0, TimedCall::PetHit, 0}}, {"[sfx] tocou golpe_mascote.wav ganho 0.70"}},
    {"DamageAtMostEveryThirdOfASecondLouderWhenStronger",
     {{0.0, TimedCall::Damage, 0.2f}, {0.2, TimedCall::Damage, 1.0f}, {0.4, TimedCall::Damage, 5.0f},
      {0.6, TimedCall::Damage, 1.0f}, {0.8, TimedCall::Damage, -3.0f}},
     {"[sfx] tocou dano_novo.wav ganho 0.82", "[sfx] tocou dano_novo.wav ganho 1.10",
      "[sfx] tocou dano_novo.wav ganho 0.75"}},
};

TEST_F(SoundEffectsTest, BattleSoundsAreSpacedInGameTimeAsATable) {
    for (const SpacingCase& c : kSpacingCases) {
        SCOPED_TRACE(c.name);
        game.reset();
        writeSettings(true, 100);
        for (const char* f : {"golpe_monstro.wav", "golpe_mascote.wav", "dano_novo.wav"}) writeWav(cache / "sound" / f);
        makeGame();
        log.clear();
        const double t0 = game->gameTime;
        for (const TimedCall& call : c.calls) {
            while (game->gameTime - t0 < call.at - 1e-9) frame(0.05);
            switch (call.kind) {
                case TimedCall::Hit: game->playHitSfx(false, false); break;
                case TimedCall::PetHit: game->playHitSfx(true, false); break;
                case TimedCall::BossHit: game->playHitSfx(false, true); break;
                case TimedCall::Damage: game->playDamageSfx(call.strength); break;
            }
        }
        std::vector<std::string> played;
        for (const std::string& line : log.lines())
            if (line.rfind("[sfx] tocou", 0) == 0) played.push_back(line);
        EXPECT_EQ(played, std::vector<std::string>(c.played.begin(), c.played.end())) << log.all();
    }
}

TEST_F(SoundEffectsTest, NamesThatWouldLeaveTheSoundFolderAreNeverAskedFor) {
    test::FakeService service;
    ASSERT_TRUE(service.running()) << service.error();
    writeSettings(true, 100);
    makeGame(service.baseUrl());
    for (const char* name : {"../hud.json", "a/b.wav", "c:\\d.wav", "", "x\x01.wav"}) game->playSfx(name, 1.0f);
    game->playSfx("depois.wav", 1.0f);
    ASSERT_TRUE(framesUntil([&] { return log.count("[sfx] tocou depois.wav") == 1; })) << log.all();
    const json reply = json::parse(service.control(R"({"op": "sound-log"})"), nullptr, false);
    EXPECT_EQ(reply["log"], json::array({"depois.wav"}));
}

}  // namespace
}  // namespace qz
