// The local demo heard through SDL's disk audio driver: the real program,
// headless, against the fake service with the demo's art folder given (a
// stand-in whose every theme and effect is a tone of its own pitch, never the
// real art), clicks the monster, switches the fight to "Auto" with the
// battle window's own action, and the fight plays to its end, started once. What the
// mixer wrote holds the playlist's music, the fight's music, the battle start
// and the strikes, and the log names no sound the client could not open. The
// stand-in's files come at levels as far apart as the real art's (a battle
// cry far above the strikes, music as loud as the loudest effect): as heard,
// the strikes and the hits stand above the fight's music, and the battle
// start (as long as the art's) is not far above them nor above the music.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/DemoArtFolder.h"
#include "support/EndToEnd.h"
#include "support/ScopedEnv.h"

namespace qz::test {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;

// 16-bit mono PCM WAV of a sine at `hz`, its peak `peak` (of 32767).
std::string toneWav(double hz, double seconds, double peak) {
    const int rate = 22050;
    const auto frames = static_cast<std::uint32_t>(rate * seconds);
    std::string pcm;
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto s = static_cast<std::int16_t>(peak * std::sin(2 * M_PI * hz * i / rate));
        pcm.push_back(static_cast<char>(s & 0xFF));
        pcm.push_back(static_cast<char>((s >> 8) & 0xFF));
    }
    auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    return "RIFF" + u32(36 + static_cast<std::uint32_t>(pcm.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
           u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" + u32(static_cast<std::uint32_t>(pcm.size())) + pcm;
}

// The stand-in's files: path under the art folder -> pitch and peak. The
// themes are long enough to be music; the effects short.
struct Tone {
    double hz, peak, seconds = 0.4;
};
const std::map<std::string, Tone> kThemes = {{"music/title_theme.ogg", {300, 24000}},
                                              {"music/overworld_theme.ogg", {500, 24000}},
                                              {"music/battle_theme.ogg", {700, 24000}},
                                              {"music/boss_theme.ogg", {900, 24000}}};
const std::map<std::string, Tone> kEffects = {{"soundfx/powers/warcry.ogg", {1300, 30000, 1.2}},  // battle start, as long as the art's
                                               {"soundfx/melee_attack.ogg", {1700, 3000}},         // a monster's strike
                                               {"soundfx/enemies/wyvern_phys.ogg", {2100, 3000}},  // the pet's strike
                                               {"soundfx/enemies/goblin_hit.ogg", {2500, 3000}},   // damage
                                               {"soundfx/steps/step_leather1.ogg", {2900, 1000}}}; // a step

// The stand-in art folder and the demo's variables, set before the service
// of the fixture starts (a base constructed ahead of it).
struct DemoSoundArt : DemoArtFiles {
    DemoSoundArt() : DemoArtFiles("qz-demo-sound") {
        for (const auto& [path, tone] : kThemes) write(path, toneWav(tone.hz, 8.0, tone.peak));
        for (const auto& [path, tone] : kEffects) write(path, toneWav(tone.hz, tone.seconds, tone.peak));
        setenv("QZ_DEMO_SOUND_DIR", (root / "songs").c_str(), 1);
    }
    ~DemoSoundArt() { unsetenv("QZ_DEMO_SOUND_DIR"); }
};

// The amplitude (0 to 32768) of the `hz` component of the mono samples,
// through a Hann window so that a loud tone does not leak into its neighbours.
double amplitudeAt(const std::vector<float>& s, double hz) {
    const double k = 2 * std::cos(2 * M_PI * hz / kRate);
    const double n = static_cast<double>(s.size());
    double a = 0, b = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / (n - 1));
        const double c = s[i] * hann + k * a - b;
        b = a;
        a = c;
    }
    const double power = a * a + b * b - k * a * b;
    return 4 * std::sqrt(std::max(power, 0.0)) / n;  // the window halves what it passes
}

class DemoSoundEndToEndTest : protected DemoSoundArt, public LeanEndToEndTest<> {
protected:
    // Seconds of the written sound in which the tone `hz` stands out.
    double secondsOf(const std::vector<std::vector<float>>& windows, double hz) const {
        int n = 0;
        for (const auto& w : windows) n += amplitudeAt(w, hz) > 300.0;
        return n * 0.05;
    }
    // The loudest the tone `hz` is in any window, as heard.
    double loudestOf(const std::vector<std::vector<float>>& windows, double hz) const {
        double most = 0;
        for (const auto& w : windows) most = std::max(most, amplitudeAt(w, hz));
        return most;
    }
};

TEST_F(DemoSoundEndToEndTest, MusicAndEffectsSoundThroughAFightOnAuto) {
    // The interface folder of the demo: the source's documents, and the
    // playlist's music converted from the stand-in as scripts/run does.
    const fs::path ui = cache / "ui";
    fs::create_directories(ui);
    for (const auto& entry : fs::directory_iterator(sourceDir() + "/ui")) fs::create_symlink(entry.path(), ui / entry.path().filename());
    const std::string convert = "python3 '" + sourceDir() + "/tests/service/demo_sound.py' music '" + root.string() +
                                "' '" + ui.string() + "'";
    ASSERT_EQ(std::system(convert.c_str()), 0) << convert;

    // The mixer writes what it plays into a file (the program takes the
    // driver from the environment it inherits first).
    const fs::path written = cache / "audio.raw";
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", written.c_str());
    writeSettings(kLeanFrames);
    std::vector<std::string> env = withVariables(
        baseEnv(), {"SDL_AUDIODRIVER=disk", "QZ_UI_DIR=" + ui.string() + "/", "QZ_BATTLE_LOG=1",
                    "QZ_BATTLE_DO=ui:b-auto", "QZ_NPC_TAP=5301", "QZ_NPC_TAP_REAL=1"});
    // Music too: not a background run.
    std::erase_if(env, [](const std::string& v) { return v.rfind("QZ_BACKGROUND=", 0) == 0; });
    ASSERT_TRUE(client.start(env, cache / "stderr.txt")) << client.error();

    ASSERT_TRUE(client.waitUntil([&] { return log().find("BATALHA fechada (resultado 1)") != std::string::npos; }, 240))
        << log();
    // The fight's own music: asked for, downloaded and played.
    EXPECT_NE(log().find("MUSICA batalha (tocando)"), std::string::npos) << log();
    EXPECT_EQ(client.stop().code, 0);

    const std::string text = log();
    EXPECT_EQ(text.find("nao abriu"), std::string::npos) << text;
    // Every automatic turn taken: the fight started once (its intro with
    // it), never repaired by a second start.
    EXPECT_EQ(text.find("O servidor recusou o comando"), std::string::npos) << text;
    std::size_t starts = 0;
    for (std::size_t at = text.find("BATALHA comeca bf-"); at != std::string::npos; at = text.find("BATALHA comeca bf-", at + 1))
        ++starts;
    EXPECT_EQ(starts, 1u) << text;

    // 16-bit stereo at the mixer's rate, cut into windows of 1/20 s.
    std::ifstream in(written, std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(raw.size(), static_cast<std::size_t>(kRate * 4 * 2)) << "under two seconds written";
    std::vector<std::vector<float>> windows;
    const std::size_t window = kRate / 20;
    for (std::size_t at = 0; at + window * 4 <= raw.size(); at += window * 4) {
        std::vector<float>& w = windows.emplace_back();
        for (std::size_t i = 0; i < window; ++i) {
            const char* p = raw.data() + at + i * 4;
            const auto l = static_cast<std::int16_t>(static_cast<std::uint8_t>(p[0]) | (static_cast<std::uint8_t>(p[1]) << 8));
            const auto r = static_cast<std::int16_t>(static_cast<std::uint8_t>(p[2]) | (static_cast<std::uint8_t>(p[3]) << 8));
            w.push_back((static_cast<float>(l) + static_cast<float>(r)) / 2.0f);
        }
    }
    // The playlist's first theme from the login screen on, and the fight's theme.
    const double heard = static_cast<double>(windows.size()) * 0.05;
    EXPECT_GE(secondsOf(windows, 300), 1.0);
    EXPECT_GE(secondsOf(windows, 700), 0.5);
    EXPECT_LT(secondsOf(windows, 700), heard) << "the fight's theme before the fight";
    // The battle start, a strike and a hit, each in some window.
    for (const double hz : {1300.0, 2500.0}) EXPECT_GT(secondsOf(windows, hz), 0.0) << hz << " Hz";
    EXPECT_GT(secondsOf(windows, 1700) + secondsOf(windows, 2100), 0.0) << "no strike heard";

    // Levels as heard, at the client's own music and effect settings: each
    // strike and hit heard stands 3 dB above the fight's music, and the
    // battle start is at most 4 dB above the loudest of them.
    const double music = loudestOf(windows, 700), start = loudestOf(windows, 1300);
    const double strike = std::max(loudestOf(windows, 1700), loudestOf(windows, 2100)), hit = loudestOf(windows, 2500);
    auto db = [](double a, double b) { return 20 * std::log10(std::max(a, 1e-9) / std::max(b, 1e-9)); };
    EXPECT_GE(db(strike, music), 3.0) << "strike " << strike << " against the music's " << music;
    EXPECT_GE(db(hit, music), 3.0) << "hit " << hit << " against the music's " << music;
    EXPECT_LE(db(start, std::max(strike, hit)), 4.0) << "battle start " << start << ", strikes " << strike << ", hits " << hit;
    // And the fight opens no louder than 6 dB above the loudest of its music.
    EXPECT_LE(db(start, music), 6.0) << "battle start " << start << " against the music's " << music;
}

}  // namespace
}  // namespace qz::test
