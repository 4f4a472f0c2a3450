// The real program, headless, against the fake service: in the map the map
// panel opens on its local tab, switches to the world tab (which fetches the
// world-map manifest), and a ban notice pushed by the service shows its
// banner. Everything is read back from the program's own screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/ui/Ui.h"
#include "support/EndToEnd.h"

namespace qz::test {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

class PanelsEndToEndTest : public EndToEndTest<> {
protected:
    void SetUp() override {
        EndToEndTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Quality 1: the map art keeps the colours the service drew it in.
        writeSettings(R"({"quality": 1})");
    }

    // Colour counts of one screenshot of the program's own hook, once it is
    // whole (bounded wait).
    struct Counts {
        bool read = false;
        long sea = 0;     // the world painting's sea, in the middle of the window
        long banner = 0;  // the ban notice's dark red, in the notice's box
        long strip = 0;   // the map panel's brown title strip and frame
        long arrow = 0;   // the player's yellow arrow on the local map
        int width = 0, height = 0;
    };
    // The ban notice hangs 58 dp below the top edge, 520 x 64 dp and centred;
    // the map panel's title strip starts just below it. Both are placed at
    // the window's stage fit, the smallest one (9/11) in an 800 x 600 window:
    // the banner is counted inside its box, the panel outside it, so neither
    // counts the other.
    struct Rect {
        int left, top, right, bottom;
        bool holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    };
    static Rect bannerBox(int width, int height) {
        const float fit = std::max(std::min(width / 1280.0f, height / 720.0f), Ui::kMinStageFit);
        const auto px = [&](float dp) { return static_cast<int>(std::lround(dp * fit)); };
        return {width / 2 - px(260.0f), px(58.0f), width / 2 + px(260.0f), px(58.0f + 64.0f)};
    }
    Counts shot(const std::string& name) {
        Counts c;
        std::vector<unsigned char> px;
        client.waitUntil([&] { return readFinishedScreenshot(cache / "shots" / name, px, c.width, c.height); }, 60);
        if (px.empty()) return c;
        c.read = true;
        const Rect banner = bannerBox(c.width, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const unsigned char* p = &px[(static_cast<std::size_t>(y) * c.width + x) * 4];
                const bool middle = std::abs(x - c.width / 2) < c.width / 4 && std::abs(y - c.height / 2) < c.height / 5;
                if (middle && p[2] > p[0] + 40 && p[2] > 110 && p[1] > 90) ++c.sea;
                const bool inBanner = banner.holds(x, y);
                if (inBanner && p[0] > 25 && p[0] > p[1] + 18 && p[0] > p[2] + 18 && p[1] < 60) ++c.banner;
                if (!inBanner && p[0] >= 60 && p[0] <= 130 && p[1] >= 38 && p[1] <= 85 && p[2] >= 14 &&
                    p[2] <= 45 && p[0] > p[1] + 15 && p[1] > p[2] + 15)
                    ++c.strip;
                if (std::abs(p[0] - 255) <= 12 && std::abs(p[1] - 226) <= 12 && std::abs(p[2] - 80) <= 14) ++c.arrow;
            }
        return c;
    }
};

TEST_F(PanelsEndToEndTest, MapPanelOpensBothTabsAndAPushedBanNoticeShows) {
    // Steps 2.5 s apart once the map has settled, each with a screenshot taken before it:
    // passo1 shows the local tab, passo2 the world tab.
    // The NPCs near the player are drawn from generated frames as blue as
    // the painting's sea: this run serves none of their frames.
    for (const char* code : {"2060090000001", "2060100000002", "2060090000002"})
        service.control(json{{"op", "npc-frames"}, {"resCode", code}, {"only", json::array()}}.dump());
    // The real pace: the banner stays 8 game-seconds, and both shots after
    // the push must fall inside it however slowly the machine draws.
    ASSERT_TRUE(start({"QZ_WINDOW=800x600", "QZ_CLOCK_RATE=1", "QZ_OPEN_SEQ=map,pact:map:tab-world,nada", shotsEnv()}))
        << client.error();
    const Counts before = shot("passo0.bmp");  // the bare map
    ASSERT_TRUE(before.read) << readFile(cache / "stderr.txt");
    // The service pushes a ban notice; its banner stays 8 s.
    const json pushed = json::parse(service.control(
        R"({"op": "announce", "kind": "ban", "characterName": "Vilão", "reason": "trapaça"})"));
    EXPECT_EQ(pushed.value("sessions", 0), 1) << pushed.dump();
    const Counts local = shot("passo1.bmp");
    const Counts world = shot("passo2.bmp");
    ASSERT_TRUE(local.read && world.read) << readFile(cache / "stderr.txt");
    const ClientProcess::Exit end = client.stop();
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.code, 0);

    const std::string log = readFile(cache / "stderr.txt");
    EXPECT_NE(log.find("OPEN map"), std::string::npos) << log;
    EXPECT_EQ(log.find("excecao ignorada"), std::string::npos);
    const json worldMap = json::parse(service.control(R"({"op": "worldmap-log"})"));
    EXPECT_EQ(worldMap.value("manifests", 0), 1) << "the world tab asks for the manifest once";

    ASSERT_EQ(local.width, 800);
    ASSERT_EQ(local.height, 600);
    EXPECT_LT(before.sea, 200);
    EXPECT_LT(before.arrow, 20);
    // The HUD's own bars and frames share the banner's red and the strip's
    // brown, so the panel and the banner are measured by what they add to the
    // bare map.
    const long panelLocal = local.strip - before.strip, panelWorld = world.strip - before.strip;
    const long bannerLocal = local.banner - before.banner, bannerWorld = world.banner - before.banner;
    // The panel on both tabs; the local tab shows the player's arrow, the world tab the painting's sea.
    EXPECT_GT(panelLocal, 1500) << "local " << local.strip << " before " << before.strip;
    EXPECT_GT(panelWorld, 1500) << "world " << world.strip << " before " << before.strip;
    EXPECT_GT(local.arrow, 60) << "local " << local.arrow;
    EXPECT_LT(local.sea, 200);
    EXPECT_GT(world.sea, 3000) << "world " << world.sea;
    // The banner over the map in both later shots.
    EXPECT_GT(bannerLocal + bannerWorld, 4000) << local.banner << " " << world.banner << " before " << before.banner;
    EXPECT_GT(std::max(bannerLocal, bannerWorld), 2000);
}

}  // namespace
}  // namespace qz::test
