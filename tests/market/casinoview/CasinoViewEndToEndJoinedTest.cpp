// The real program, headless: the casino window's own script opens the gold
// room with made-up data and plays a made-up big win, and the window's
// screenshot hook saves the frames while it shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/EndToEnd.h"

namespace qz::test {
namespace {

class CasinoViewEndToEndJoinedTest : public EndToEndTest<> {};

TEST_F(CasinoViewEndToEndJoinedTest, ScriptPlaysAMadeUpBigWinAndShotsAreSaved) {
    writeSettings(R"({"quality": 1})");
    const std::filesystem::path shots = cache / "shots";
    ASSERT_TRUE(start({"QZ_PANEL_OFFLINE=1", "QZ_CASINO_DO=open;fakebig", "QZ_CASINO_SHOTS=" + shots.string(),
                       "QZ_CASINO_SHOTS_MS=500", "QZ_WINDOW=800x600"}))
        << client.error();
    ASSERT_TRUE(client.waitUntil([&] { return log().find("tier=mega") != std::string::npos; }, 240)) << log();
    EXPECT_NE(log().find("CASSINO comando open"), std::string::npos);
    EXPECT_NE(log().find("mult=25.00"), std::string::npos) << log();

    // The window shows: its shots are saved one after the other, from the
    // window's first frame on, every half a game second. The reel window's
    // light background lies just below the middle once its pictures are
    // decoded, which on a loaded machine comes some shots after the fourth:
    // the shots are read in order until one shows it.
    std::vector<unsigned char> px;
    int w = 0, h = 0, bright = 0, shot = 3;
    char name[16];
    for (; shot < 90 && bright <= 500; ++shot) {
        std::snprintf(name, sizeof name, "c%02d.bmp", shot);
        ASSERT_TRUE(client.waitUntil([&] { return readFinishedScreenshot(shots / name, px, w, h); }, 120))
            << name << "\n" << log();
        ASSERT_EQ(w, 800);
        ASSERT_EQ(h, 600);
        bright = 0;
        for (int y = 320; y < 380; ++y)
            for (int x = 330; x < 470; ++x) {
                const unsigned char* p = &px[(static_cast<std::size_t>(y) * 800 + x) * 4];
                bright += p[0] > 200 && p[1] > 200 && p[2] > 170;
            }
    }
    EXPECT_GT(bright, 500) << "the reels are drawn by shot " << shot - 1;
    EXPECT_EQ(client.stop().code, 0);
}

}  // namespace
}  // namespace qz::test
