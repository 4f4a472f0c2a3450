// The real program, headless, against the fake service: after the bot's
// sign-in the map shows the player, another player of the presence list and
// an NPC, each drawn from the service's generated frames, where each stands.
// Read back from the program's own screenshot: the frames' flat colours say
// whose figure a pixel belongs to (body frames have blue 0, the NPC's idle
// frames blue 60) and which way it faces (red = 40 + 25 x facing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test {
namespace figures_e2e {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Where the pixels of one colour lie on the screenshot.
struct Cluster {
    long count = 0;
    double sumX = 0, sumY = 0;
    double x() const { return count ? sumX / static_cast<double>(count) : -1; }
    double y() const { return count ? sumY / static_cast<double>(count) : -1; }
};

Cluster clusterOf(const std::vector<unsigned char>& px, int w, int h, int r, int b) {
    Cluster c;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = px.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            // Green counts frames (walk cycles run through them); red and blue
            // are fixed per figure and facing.
            if (std::abs(p[0] - r) <= 3 && std::abs(p[2] - b) <= 3 && p[1] >= 8) {
                ++c.count;
                c.sumX += x;
                c.sumY += y;
            }
        }
    return c;
}

class FiguresEndToEnd : public EndToEndTest<> {};

TEST_F(FiguresEndToEnd, PlayerOtherPlayerAndNpcAreDrawnFromTheirFramesWhereTheyStand) {
    // Quality 1: the frames keep their flat colours (the highest quality
    // makes them more vivid).
    writeSettings(R"({"quality":1,"fxLevel":2,"fps":30,"fpsPc":1,"opt":{}})");

    // Another player to the left of the start (500, 400), facing left (6);
    // the NPC "Ferreiro Bruno" of the scene stands to the right at (640, 420),
    // facing left too.
    service.control(json{{"op", "presence-set"},
                         {"players", json::array({json{{"id", 555}, {"name", "Outro"}, {"classId", 2}, {"gender", 1},
                                                       {"posX", 360}, {"posY", 400}, {"posDir", 6}}})}}
                        .dump());

    ASSERT_TRUE(start({"QZ_WINDOW=1280x720",
                       // A step script of no panel: its shots show the map
                       // frame; the last one comes well after the loading
                       // screen and the frames' downloads.
                       "QZ_SYSPANEL=sem-painel", "QZ_SYSPANEL_DO=nada;nada;nada;nada;nada;nada", shotsEnv()}))
        << client.error();
    std::vector<unsigned char> px;
    int w = 0, h = 0;
    ASSERT_TRUE(shot(6, px, w, h)) << "no screenshot of the map\n" << log();
    client.stop();

    // The player (class 1) stands facing right (2), as the service placed it
    // on entering, at the centre of the view; body frames are blue 0.
    const Cluster self = clusterOf(px, w, h, 40 + 25 * 2, 0);
    const Cluster other = clusterOf(px, w, h, 40 + 25 * 6, 0);
    const Cluster npc = clusterOf(px, w, h, 40 + 25 * 6, 60);

    std::map<int, long> bodies;  // red of body-frame pixels -> count
    for (std::size_t i = 0; i + 3 < px.size(); i += 4)
        if (px[i + 2] == 0 && px[i + 1] >= 20 && (px[i] - 40) % 25 == 0) ++bodies[px[i]];
    std::string seen;
    for (const auto& [r, n] : bodies) seen += " r" + std::to_string(r) + "=" + std::to_string(n);
    ASSERT_GT(self.count, 200) << "no body frame of the player; body pixels by red:" << seen;
    ASSERT_GT(other.count, 200) << "no body frame of the other player";
    ASSERT_GT(npc.count, 100) << "no frame of the NPC";
    // Each where it stands relative to the player: the other player 140 units
    // to the left, the NPC 140 to the right and 20 lower.
    EXPECT_LT(other.x(), self.x() - 50);
    EXPECT_NEAR(other.y(), self.y(), 20);
    EXPECT_GT(npc.x(), self.x() + 50);
    // Both at the same distance from the player, on either side.
    EXPECT_NEAR(self.x() - other.x(), npc.x() - self.x(), 0.25 * (npc.x() - other.x()));
    // The player stands near the middle of the window, where the camera follows it.
    EXPECT_NEAR(self.x(), w / 2.0, w / 4.0);
    EXPECT_NEAR(self.y(), h / 2.0, h / 3.0);
}

}  // namespace figures_e2e
}  // namespace qz::test
