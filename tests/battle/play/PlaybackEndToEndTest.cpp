// The real program, headless, plays the fake service's scripted fight that
// carries every kind of round step: each kind is played (the battle log names
// it), the malformed step is skipped with its log line, the fight plays to its
// end and closes, and the round's screenshots show the damage and heal colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test {
namespace playback_e2e {

using json = nlohmann::json;

// Pixels near one colour in a screenshot (the battle's screen grade may
// shift a colour by a tenth).
int countNear(const std::vector<unsigned char>& px, int r0, int g0, int b0) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        const int dr = px[i] - r0, dg = px[i + 1] - g0, db = px[i + 2] - b0;
        if (dr * dr + dg * dg + db * db < 32 * 32) ++n;
    }
    return n;
}

class PlaybackEndToEndTest : public EndToEndTest<> {
protected:
    // Starts the program with `extra` (at the lean frame rate when `lean`),
    // waits for the loaded map and has the service start the scripted fight.
    void startFight(const std::vector<std::string>& extra, bool lean = false) {
        if (lean) writeLeanSettings();
        else writeSettings(R"({"quality": 1})");
        ASSERT_TRUE(start(extra)) << client.error();
        ASSERT_TRUE(client.waitUntil([&] { return log().find("CARREGAMENTO mapa") != std::string::npos; }, 120))
            << log();
        ASSERT_TRUE(client.waitUntil(
            [&] { return json::parse(service.control(R"({"op": "playback-start"})"))["started"] == 1; }, 120))
            << log();
    }
};

// The whole fight, at the program's clock rate: every step kind is played
// and the fight closes.
TEST_F(PlaybackEndToEndTest, EveryStepKindPlaysToTheEnd) {
    ASSERT_NO_FATAL_FAILURE(startFight({"QZ_BATTLE_LOG=1"}));
    ASSERT_TRUE(client.waitUntil([&] { return log().find("BATALHA fechada (resultado 1)") != std::string::npos; },
                                 180))
        << log();
    const std::string text = log();
    for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 99, 10080, 10110, 10120, 10130, 10140, 10160, 10170, 10500, 14000})
        EXPECT_NE(text.find("PASSO b=" + std::to_string(kind) + " "), std::string::npos) << kind;
    EXPECT_NE(text.find("[batalha] passo invalido ignorado"), std::string::npos) << text;
    EXPECT_NE(text.find("BATALHA numero bid 0 'Cadeia: Fúria' tipo 3"), std::string::npos) << text;
    EXPECT_NE(text.find("BATALHA numero bid 0 '-30' tipo 0"), std::string::npos) << text;
    EXPECT_NE(text.find("'Capturando... 33%' tipo 3"), std::string::npos) << text;
}

// The screenshots of the round show the damage red and the heal green. The
// round plays at the real pace (a faster clock would pass the damage numbers
// between two frames) and every frame of it is shot: a number is drawn unlit
// on the frame its step plays, and the heal, which opens the fight, is fully
// lit only until the intro band covers it a third of a second later. A loaded
// machine's frame moves the game clock up to a quarter second, so only the
// frame right after the heal surely shows it; a shot every quarter second may
// fall before and after it. At the lean frame rate the shots still span the
// first damage. The run ends once both colours showed (or the shots ran out)
// instead of waiting for the whole fight.
TEST_F(PlaybackEndToEndTest, TheRoundsShotsShowTheDamageAndHealColours) {
    const std::string shots = (cache / "shots").string();
    ASSERT_NO_FATAL_FAILURE(
        startFight({"QZ_BATTLE_SHOTS=" + shots, "QZ_BATTLE_SHOTS_MS=1", "QZ_CLOCK_RATE=1"}, true));
    // Every shot that came is read, whatever its number: on a loaded machine
    // some numbers never come, and waiting for one of them would hold the
    // run until the fight's end.
    constexpr int kShots = 60;
    int red = 0, green = 0, taken = 0;
    std::vector<bool> read(kShots, false);
    const auto enough = [&] { return red > 20 && green > 20 && taken > 10; };
    const auto readNewShots = [&] {
        for (int n = 0; n < kShots && !enough(); ++n) {
            if (read[n]) continue;
            std::vector<unsigned char> px;
            int w = 0, h = 0;
            const std::filesystem::path path = cache / "shots" / ((n < 10 ? "s0" : "s") + std::to_string(n) + ".bmp");
            if (!readFinishedScreenshot(path, px, w, h)) continue;
            read[n] = true;
            ++taken;
            red = std::max(red, countNear(px, 0xff, 0x38, 0x38));
            green = std::max(green, countNear(px, 0x47, 0xff, 0x7b));
        }
        return enough() || read[kShots - 1] ||
               log().find("BATALHA fechada") != std::string::npos;
    };
    client.waitUntil(readNewShots, 180);
    readNewShots();
    EXPECT_GT(taken, 10);
    EXPECT_GT(red, 20) << "damage numbers in #ff3838";
    EXPECT_GT(green, 20) << "the heal in #47ff7b";
}

}  // namespace playback_e2e
}  // namespace qz::test
