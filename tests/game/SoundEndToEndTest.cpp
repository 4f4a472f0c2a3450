// The real program, headless, against the fake service: walking plays
// footsteps, a fight plays its start, hit and damage effects, each effect
// file is downloaded once, and an effect the server lacks is logged once
// while nothing else changes. SDL's dummy audio driver cannot be heard, so
// the clips the effect player starts are counted in its log (QZ_SFX_LOG).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test {
namespace sound_e2e {

using json = nlohmann::json;

class SoundEndToEndTest : public EndToEndTest<> {
protected:
    int count(const std::string& text) const {
        const std::string all = log();
        int n = 0;
        for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size())) ++n;
        return n;
    }
    // How often the service was asked for each effect file.
    std::map<std::string, int> fetched() {
        std::map<std::string, int> out;
        const json reply = json::parse(service.control(R"({"op": "sound-log"})"), nullptr, false);
        if (reply.is_object() && reply["log"].is_array())
            for (const json& name : reply["log"])
                if (name.is_string()) ++out[name.get<std::string>()];
        return out;
    }
};

TEST_F(SoundEndToEndTest, WalkingAndAFightPlayTheirEffectsAndAMissingOneIsLoggedOnce) {
    writeSettings(R"({"quality": 1, "sfx": true, "sfxVol": 80})");
    service.control(R"({"op": "sound-missing", "names": ["xp_anuncio.wav"]})");
    // The footsteps' file is fetched on the first step, in wall time, and a
    // step asked for meanwhile plays when it lands: at the eightfold clock the
    // whole walk takes about a wall second, and such a step could sound after
    // the walk's end was told, where the run counts them. The fourfold clock
    // leaves the walk twice that.
    ASSERT_TRUE(start({"QZ_SFX_LOG=1", "QZ_MOVE_TEST=1", "QZ_BATTLE_LOG=1", "QZ_DUMP_EV=onServerXpAnnounce",
                       "QZ_CLOCK_RATE=4"}))
        << client.error();

    // Walking: the arrow-key script moves the player for several seconds.
    ASSERT_TRUE(client.waitUntil([&] { return log().find("MOVETEST fim") != std::string::npos; }, 180)) << log();
    EXPECT_GE(count("[sfx] tocou passo.wav"), 3) << log();
    const int stepsAfterWalk = count("[sfx] tocou passo.wav");

    // The fight.
    ASSERT_TRUE(client.waitUntil(
        [&] { return json::parse(service.control(R"({"op": "playback-start"})"))["started"] == 1; }, 120))
        << log();
    ASSERT_TRUE(client.waitUntil([&] { return log().find("BATALHA fechada (resultado 1)") != std::string::npos; },
                                 180))
        << log();
    EXPECT_EQ(count("[sfx] tocou batalha_inicio.wav"), 1) << log();
    EXPECT_GE(count("[sfx] tocou golpe_"), 1) << log();
    EXPECT_GE(count("[sfx] tocou dano_novo.wav"), 1) << log();
    EXPECT_EQ(count("[sfx] tocou passo.wav"), stepsAfterWalk) << "no footsteps while the player stands";

    // The server lacks the announcement's effect: three announcements, one
    // request, one log line, no clip, and the program goes on.
    for (int i = 0; i < 3; ++i)
        service.control(R"({"op": "game-push", "events": [{"name": "onServerXpAnnounce", "args": [{}]}]})");
    ASSERT_TRUE(client.waitUntil(
        [&] {
            int seen = 0;
            for (const auto& [n, name] : dumpedEvents(cache)) seen += name == "onServerXpAnnounce";
            return seen == 3 && log().find("xp_anuncio.wav nao existe") != std::string::npos;
        },
        120))
        << log();
    EXPECT_EQ(count("sfx: xp_anuncio.wav nao existe no servidor (HTTP 404)"), 1) << log();
    EXPECT_EQ(count("[sfx] tocou xp_anuncio.wav"), 0) << log();

    // Every effect file was asked for once and, but for the missing one, kept.
    const std::map<std::string, int> asked = fetched();
    for (const char* name : {"passo.wav", "batalha_inicio.wav", "dano_novo.wav", "xp_anuncio.wav"}) {
        ASSERT_TRUE(asked.count(name)) << name;
        EXPECT_EQ(asked.at(name), 1) << name;
    }
    for (const auto& [name, n] : asked) {
        EXPECT_EQ(n, 1) << name;
        if (name != "xp_anuncio.wav") EXPECT_EQ(count("[sfx] baixou " + name + " "), 1) << name;
    }

    const ClientProcess::Exit end = client.stop();
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.code, 0) << log();
}

}  // namespace sound_e2e
}  // namespace qz::test
