// The real program, headless, against the fake service: the casino opens in
// the map and asks for its room; with the casino window's own script a spin
// plays, its result is logged and the window's win bar shows it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class CasinoEndToEndTest : public EndToEndTest<> {
protected:
    void start(const std::vector<std::string>& extra) { ASSERT_TRUE(EndToEndTest::start(extra)) << client.error(); }

    std::vector<json> callsOf(const std::string& method) {
        std::vector<json> out;
        const json log = json::parse(service.control(R"({"op": "casino-log"})"), nullptr, false);
        if (log.is_object() && log["calls"].is_array())
            for (const json& c : log["calls"])
                if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    }

    std::filesystem::path casinoShot(int n) const {
        char name[16];
        std::snprintf(name, sizeof name, "c%02d.bmp", n);
        return cache / "shots" / name;
    }

    // The gold pixels (the figures, #ffe24a, and the lit border of a win) in the
    // win bar of the window centred in an 800x600 screenshot.
    static int goldFigures(const std::vector<unsigned char>& pixels, int width, int height) {
        int count = 0;
        for (int y = kWinBarTop; y < kWinBarBottom && y < height; ++y)
            for (int x = kWinBarLeft; x < kWinBarRight && x < width; ++x) {
                const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
                if (p[0] > 225 && p[1] > 200 && p[1] < 245 && p[2] < 130) ++count;
            }
        return count;
    }
    static constexpr int kWinBarLeft = 320, kWinBarRight = 480, kWinBarTop = 422, kWinBarBottom = 438,
                         kWinBarFigures = 60;
};

TEST_F(CasinoEndToEndTest, OpeningInTheMapAsksForTheGoldRoom) {
    start({"QZ_OPEN_SEQ=casino"});
    ASSERT_TRUE(client.waitUntil([&] { return !callsOf("casinoSlotInfo").empty(); }, 180)) << log();
    EXPECT_EQ(callsOf("casinoSlotInfo").front(), json::array({nullptr}));
    EXPECT_EQ(log().find("casino.rml"), std::string::npos) << "the document did not load: " << log();
    EXPECT_EQ(client.stop().code, 0);
}

// The casino window's own script opens the gold room and spins.
TEST_F(CasinoEndToEndTest, SpinPlaysAndLogsItsResult) {
    service.control(R"({"op": "casino-next", "kinds": ["line"]})");
    // Two switches between opening and spinning leave time for the room's reply;
    // the window saves a screenshot every second while it shows.
    start({"QZ_CASINO_DO=open;turbo;turbo;spin", "QZ_WINDOW=800x600", "QZ_CASINO_SHOTS=" + (cache / "shots").string(),
           "QZ_CASINO_SHOTS_MS=1000"});
    const std::string line = "CASSINO giro payout=2000 mult=2.00 tier=small linhas=1 feature=0 ouro=51000";
    ASSERT_TRUE(client.waitUntil([&] { return log().find(line) != std::string::npos; }, 180)) << log();
    EXPECT_EQ(callsOf("casinoSlotSpin"), (std::vector<json>{json::array({nullptr, {{"bet", 1000}}})}));

    // The first screenshot shows the window before the spin, one taken two
    // seconds after the reply its result: the win bar holds the won amount
    // in its gold figures.
    std::vector<unsigned char> before, after;
    int width = 0, height = 0;
    ASSERT_TRUE(client.waitUntil([&] { return readFinishedScreenshot(casinoShot(0), before, width, height); }, 60));
    int next = 0;
    while (std::filesystem::exists(casinoShot(next))) ++next;
    ASSERT_TRUE(client.waitUntil([&] { return readFinishedScreenshot(casinoShot(next + 2), after, width, height); }, 120))
        << log();
    EXPECT_EQ(goldFigures(before, width, height), 0);
    EXPECT_GE(goldFigures(after, width, height), kWinBarFigures);
    EXPECT_EQ(client.stop().code, 0);
}

}  // namespace
}  // namespace qz::test
