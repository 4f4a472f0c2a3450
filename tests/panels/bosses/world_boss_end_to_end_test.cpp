// The real program against the fake service: the systems window's "Boss
// Global" tile asks to enter, the service's pushes open the world boss
// window with the Hydra's health bar full, a hit the service reports halves
// the bar, and a knock-out counts down and ends in one battle check. The
// service records every call.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/bosses/BossDaily.h"
#include "support/EndToEnd.h"

namespace qz::test::world_boss_e2e {
namespace {

using json = nlohmann::json;

class WorldBossEndToEndTest : public EndToEndTest<> {
protected:
    long callsOf(const std::string& method) {
        const json log = json::parse(service.control(R"({"op": "bosses-log"})"), nullptr, false);
        long n = 0;
        if (log.is_object() && log["calls"].is_array())
            for (const json& c : log["calls"]) n += c.value("method", "") == method ? 1 : 0;
        return n;
    }
    // The number of the next screenshot the step script will take.
    int nextShot() const {
        int n = 0;
        while (std::filesystem::exists(cache / "shots" / ("passo" + std::to_string(n) + ".bmp"))) ++n;
        return n;
    }
};

// Pixels of the health bar's red fill.
long barPixels(const std::vector<unsigned char>& p) {
    long n = 0;
    for (std::size_t i = 0; i + 3 < p.size(); i += 4)
        n += std::abs(int(p[i]) - 0xc8) < 10 && std::abs(int(p[i + 1]) - 0x28) < 10 && std::abs(int(p[i + 2]) - 0x1e) < 10;
    return n;
}

TEST_F(WorldBossEndToEndTest, TheTileOpensTheEventItsBarFollowsTheHitsAndAKnockOutEndsInOneCheck) {
    writeLeanSettings();
    std::string steps = "nada,systems,sysact:sys:world-boss";
    for (int i = 0; i < 40; ++i) steps += ",nada";
    ASSERT_TRUE(start({"QZ_WINDOW=1280x720", "QZ_SAY_LOG=1", "QZ_CLOCK_RATE=4", shotsEnv(), "QZ_OPEN_SEQ=" + steps}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return callsOf("canEnterWbMap") >= 1; }, 240)) << log();
    std::vector<unsigned char> full, half;
    int w = 0, h = 0, w1 = 0, h1 = 0;
    // Two steps on the window has taken the pushes and drawn its bar.
    ASSERT_TRUE(shot(nextShot() + 1, full, w, h)) << log();
    service.control(R"({"op": "wb-hit", "damage": 1000000})");
    ASSERT_TRUE(shot(nextShot() + 1, half, w1, h1)) << log();
    const float s = readableBossPanelScale(300, 372, static_cast<float>(w), static_cast<float>(h), false);
    const double bar = 270.0 * 20.0 * s * s;
    const long lost = barPixels(full) - barPixels(half);
    EXPECT_GT(lost, bar * 0.3) << "half of the Hydra's health is gone from the bar";
    EXPECT_LT(lost, bar * 0.7);

    service.control(R"({"op": "wb-knockout"})");
    ASSERT_TRUE(client.waitUntil([&] { return callsOf("wbBattleCheck") >= 1; }, 120)) << log();
    std::vector<unsigned char> after;
    ASSERT_TRUE(shot(nextShot() + 1, after, w, h)) << log();
    EXPECT_EQ(callsOf("wbBattleCheck"), 1) << "the countdown's end is checked once";
    const std::string text = log();
    EXPECT_EQ(text.find("Este sistema ainda nao chegou"), std::string::npos) << text;
    EXPECT_EQ(text.find("excecao ignorada"), std::string::npos) << text;
    if (const char* keep = std::getenv("QZ_KEEP_SHOTS")) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(keep) / "worldboss", ec);
        std::filesystem::copy(cache / "shots", std::filesystem::path(keep) / "worldboss",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                              ec);
    }
}

}  // namespace
}  // namespace qz::test::world_boss_e2e
