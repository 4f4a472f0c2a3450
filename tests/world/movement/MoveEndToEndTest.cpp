// The real program, headless, against the fake service: after the bot's
// sign-in a click on the ground (through the shell's pointer hook) sends a
// route that goes around the wall of the map's collision file, and the
// program's own screenshot shows the camera followed the player; then the
// scripted arrow keys walk the player and every step is reported.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test {
namespace moves_e2e {

using json = nlohmann::json;
namespace fs = std::filesystem;

struct Box {
    int x0, y0, x1, y1;  // end excluded
    bool contains(float x, float y) const {
        const int xi = static_cast<int>(x), yi = static_cast<int>(y);
        return xi >= x0 && xi < x1 && yi >= y0 && yi < y1;
    }
};

// Whether the segment a-b passes through the box, sampled every half unit.
bool crosses(const Box& box, const json& a, const json& b) {
    const float ax = a[0].get<float>(), ay = a[1].get<float>(), bx = b[0].get<float>(), by = b[1].get<float>();
    const float len = std::hypot(bx - ax, by - ay);
    const int n = std::max(1, static_cast<int>(std::ceil(len * 2.0f)));
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        if (box.contains(ax + (bx - ax) * t, ay + (by - ay) * t)) return true;
    }
    return false;
}

class MoveEndToEndTest : public EndToEndTest<> {
protected:
    void SetUp() override {
        EndToEndTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Quality 1: the map art keeps the colours the service drew it in.
        writeSettings(R"({"quality": 1})");
    }

    // The bot signs in as "ana" and enters map 1001 at (500, 400).
    void start(const std::vector<std::string>& env) { ASSERT_TRUE(EndToEndTest::start(env)) << client.error(); }

};

TEST_F(MoveEndToEndTest, ClickOnTheGroundSendsARouteAroundTheWallAndTheCameraFollows) {
    const json wall = json::parse(service.control(R"({"op": "move-wall"})"));
    ASSERT_EQ(wall["mapId"], 1001);
    ASSERT_FALSE(wall["rects"].empty());
    const json& r = wall["rects"][0];
    const Box box{r[0].get<int>(), r[1].get<int>(), r[2].get<int>(), r[3].get<int>()};
    // The pointer hook plays one segment a second once the map is shown: three
    // that do nothing, so that the map's collision file is in, then a click
    // below the player (spawned at 500, 400), beyond the wall. The panel hook
    // with its step script takes the screenshots.
    start({"QZ_WINDRAG=-;-;-;640,600,640,600", "QZ_SYSPANEL=sem-painel", "QZ_SYSPANEL_DO=nada;nada;nada;nada",
           "QZ_SEQ_SHOT=" + (cache / "shots").string()});
    ASSERT_TRUE(client.waitUntil(
        [&] {
            for (const json& m : moves())
                if (m.is_object() && m["route"].size() > 1) return true;
            return false;
        },
        120))
        << readFile(cache / "stderr.txt");
    const fs::path shot = cache / "shots" / "passo4.bmp";
    std::vector<unsigned char> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(client.waitUntil([&] { return readFinishedScreenshot(shot, pixels, w, h); }, 120)) << "no screenshot";
    const ClientProcess::Exit end = client.stop();
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.code, 0);

    // The route: from the spawn point, around the wall, to below it.
    json route;
    for (const json& m : moves())
        if (m.is_object() && m["route"].size() > 1) {
            route = m;
            break;
        }
    ASSERT_TRUE(route.is_object());
    EXPECT_EQ(route["id"], 101);
    EXPECT_EQ(route["persist"], false);
    EXPECT_EQ(route["skipPersist"], true);
    EXPECT_EQ(route["clientOnly"], true);
    const json& points = route["route"];
    EXPECT_EQ(points.front(), json::array({500, 400}));
    EXPECT_EQ(points.back(), json::array({route["x"], route["y"]}));
    EXPECT_GT(route["y"].get<int>(), box.y1) << route.dump();
    // A straight walk would cross the wall; the route does not.
    EXPECT_TRUE(crosses(box, points.front(), points.back())) << route.dump();
    EXPECT_GE(points.size(), 3u) << route.dump();
    for (std::size_t i = 1; i < points.size(); ++i) EXPECT_FALSE(crosses(box, points[i - 1], points[i])) << route.dump();

    // The screenshot: the camera follows the player. At the spawn point the
    // middle row shows the field above the plaza (world y 500..995); after
    // the walk to below the wall it lies inside the plaza.
    auto near = [](int a, int b) { return std::abs(a - b) <= 8; };
    auto plaza = [&](int x, int y) {
        const unsigned char* p = pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
        return near(p[0], 220) && near(p[1], 190) && near(p[2], 60);
    };
    const int column = w * 7 / 10;
    int top = -1;
    for (int y = 0; y < h && top < 0; ++y)
        if (plaza(column, y) && plaza(column, std::min(h - 1, y + 4))) top = y;
    EXPECT_TRUE(plaza(column, h / 2));
    EXPECT_GE(top, 0);
    EXPECT_LT(top, h / 2 - 60) << "the plaza's top edge stays where the spawn point shows it";
}

TEST_F(MoveEndToEndTest, ArrowKeysWalkThePlayerAndEveryStepIsReported) {
    // A held key sends a walk order a frame at most (one every 80 game-ms
    // when frames come that often), and the checks below count the orders of
    // holds of 1.2 game seconds: this run keeps the real pace, whatever clock
    // the other runs are given. At 3 frames a second, the fewest a run is
    // held to, a doubled clock left such a hold 2 frames and so 2 orders; the
    // real pace leaves it 4, at 8 frames a second 9 or 10.
    start({"QZ_MOVE_TEST=1", "QZ_CLOCK_RATE=1"});
    ASSERT_TRUE(client.waitUntil(
        [&] { return readFile(cache / "stderr.txt").find("MOVETEST fim") != std::string::npos; }, 180))
        << readFile(cache / "stderr.txt");
    const ClientProcess::Exit end = client.stop();
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.code, 0);
    const std::string log = readFile(cache / "stderr.txt");

    // Positions at the steps of the script: right, then down.
    std::map<int, std::pair<int, int>> at;
    static const std::regex step(R"(MOVETEST t=[0-9.]+ passo (\d+) pos=(-?\d+),(-?\d+))");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), step); it != std::sregex_iterator(); ++it)
        at[std::stoi((*it)[1])] = {std::stoi((*it)[2]), std::stoi((*it)[3])};
    ASSERT_EQ(at.size(), 13u) << log;
    EXPECT_EQ(at[1], std::make_pair(500, 400));
    EXPECT_GT(at[2].first, 500 + 150) << "right key";  // 1.2 s at 240 units a second
    EXPECT_EQ(at[2].second, 400);
    EXPECT_GT(at[4].second, at[3].second + 100) << "down key";
    EXPECT_NE(log.find("MOVETEST udcr -> "), std::string::npos);
    EXPECT_NE(log.find("MOVETEST udcr <- ok=1"), std::string::npos);

    // What the service saw: walk orders to the right with facing 2, then
    // downward ones, and stops (routes of one place) after each release.
    const json seen = moves();
    int right = 0, down = 0;
    for (const json& m : seen) {
        if (!m.is_object() || m["route"].size() < 2) continue;
        const json& from = m["route"].front();
        const int dx = m["x"].get<int>() - from[0].get<int>(), dy = m["y"].get<int>() - from[1].get<int>();
        if (dx > 100 && std::abs(dy) < 5 && m["dir"] == 2) ++right;
        if (dy > 50 && m["dir"] != 4) ++down;
    }
    EXPECT_GE(right, 3) << seen.dump();
    EXPECT_GE(down, 3) << seen.dump();
    // Every report names the character and carries the walk flags.
    for (const json& m : seen) {
        ASSERT_TRUE(m.is_object());
        EXPECT_EQ(m["id"], 101);
        EXPECT_EQ(m["clientOnly"], true);
    }
}

}  // namespace moves_e2e
}  // namespace qz::test
