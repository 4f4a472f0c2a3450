// The real program, headless, against the fake service: the casino opens in
// the map and asks for its room; with the casino window's own script a spin
// plays, its result is logged and the window's win bar shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/Ui.h"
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

    // The win bar on an 800x600 screenshot, in pixels: the casino window
    // (198 x 408.6 dp with the mascot 79.2 dp over it, its bar at 17.8, 314
    // and 162.5 x 18 dp with a 1 dp border) centred at the smallest stage
    // fit, cabinet and mascot together, and grown about their middle (164.7
    // dp down the cabinet) to fill 90 % of the width or 95 % of the height,
    // at most 1.6 times.
    // `inside` is the bar within its border, where only the figures are
    // gold; the whole bar adds a pixel beyond its border all round.
    struct Box {
        int left, top, right, bottom;
        bool holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    };
    static Box winBar(bool inside) {
        const float k = Ui::kMinStageFit, W = 800.0f / k, H = 600.0f / k;
        const float s = std::clamp(std::min(W * 0.9f / 198.0f, H * 0.95f / 487.8f), 0.5f, 1.6f);
        const float cx = W / 2.0f, cy = H / 2.0f;
        const auto x = [&](float dp) { return static_cast<int>((cx + (dp - 99.0f) * s) * k); };
        const auto y = [&](float dp) { return static_cast<int>((cy + (dp - 164.7f) * s) * k); };
        if (inside) return {x(18.8f), y(317.0f), x(179.3f), y(329.0f)};
        return {x(17.8f) - 1, y(314.0f) - 1, x(180.3f) + 2, y(332.0f) + 2};
    }

    // The gold pixels of the win bar: the figures (#ffe24a) inside it and
    // the lit border (#ffd24a) of a win around them. The window is grown by
    // a transform, which smooths the figures' thin strokes below their full
    // colour, so a figure's pixel is any clearly gold one; the idle bar's
    // cream text has too much blue to pass for one.
    struct Gold {
        int figures = 0, border = 0;
    };
    static Gold winBarGold(const std::vector<unsigned char>& pixels, int width, int height) {
        const Box bar = winBar(false), inside = winBar(true);
        Gold gold;
        for (int y = std::max(bar.top, 0); y < bar.bottom && y < height; ++y)
            for (int x = std::max(bar.left, 0); x < bar.right && x < width; ++x) {
                const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
                if (inside.holds(x, y)) {
                    if (p[0] > 170 && p[1] > 140 && p[2] < 110 && p[0] - p[2] > 100) ++gold.figures;
                } else if (p[0] > 225 && p[1] > 200 && p[1] < 245 && p[2] < 130) {
                    ++gold.border;
                }
            }
        return gold;
    }
    // "2000" in the bar's bold figures at this scale covers about 120 gold
    // pixels.
    static constexpr int kWinBarFigures = 60;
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

    // The first screenshot shows the window before the spin, a later one its
    // result once the reels have stopped: the win bar holds the won amount
    // in its gold figures. The reels turn on the game's clock and the shots
    // come every second of wall time, so on slow frames the stop comes some
    // shots after the reply: the first of the next ten that shows the lit
    // bar is the one read, the last of them if none does.
    std::vector<unsigned char> before, after;
    int width = 0, height = 0;
    ASSERT_TRUE(client.waitUntil([&] { return readFinishedScreenshot(casinoShot(0), before, width, height); }, 60));
    int next = 0;
    while (std::filesystem::exists(casinoShot(next))) ++next;
    Gold won;
    for (int shot = next + 1; shot <= next + 10; ++shot) {
        ASSERT_TRUE(client.waitUntil([&] { return readFinishedScreenshot(casinoShot(shot), after, width, height); }, 120))
            << log();
        won = winBarGold(after, width, height);
        if (won.figures >= kWinBarFigures && won.border >= winBar(false).right - winBar(false).left) break;
    }
    const Gold idle = winBarGold(before, width, height);
    EXPECT_EQ(idle.figures, 0);
    EXPECT_EQ(idle.border, 0);
    EXPECT_GE(won.figures, kWinBarFigures);
    // Lit all round, the border holds at least one row the bar's width.
    const Box bar = winBar(false);
    EXPECT_GE(won.border, bar.right - bar.left);
    EXPECT_EQ(client.stop().code, 0);
}

}  // namespace
}  // namespace qz::test
