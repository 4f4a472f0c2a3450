// The real program in the demo's world (on a stand-in art folder: the demo's
// town keeps the other player away from the hero, so that each bubble has
// one name below it), idle bubbles after 2 s without activity:
// through the alchemy window's JOGAR and PEGAR and its close, every idle
// bubble on the map (a small white pill saying "zz") stands over its player's name, and
// none is left anywhere else on the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/DemoArtFolder.h"
#include "support/PanelEndToEnd.h"

namespace qz::test::alchemy_idle {
namespace {

// The service reads the demo's art folder when it starts: the fixture's
// stand-in is named before it starts, and no longer once it runs.
class AlchemyIdleBubbleEndToEndTest : public PanelEndToEndTest<DemoArtFolder> {
protected:
    AlchemyIdleBubbleEndToEndTest() { unsetenv("QZ_DEMO_ART"); }
};

struct Pill {
    int x, y, w, h;
};

TEST_F(AlchemyIdleBubbleEndToEndTest, IdleBubblesStandOverTheirPlayersAfterTheAlchemyWindow) {
    service.setValue("iconArt", "true");
    ASSERT_TRUE(startPanel("1280x720",
                           "nada,systems,sysact:sys:alchemy,wait:alchemy,ptap:alchemy:247:384,nada,nada,nada,"
                           "ptap:alchemy:413:384,nada,pact:alchemy:close,nada,nada",
                           {"QZ_AFK_SECONDS=2"}))
        << client.error();
    std::vector<unsigned char> px;
    int w = 0, h = 0;
    ASSERT_TRUE(shot(12, px, w, h)) << log();
    ASSERT_TRUE(waitForLog("OPEN pact:alchemy:close")) << log();
    auto at = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
        return std::array<int, 3>{px[i], px[i + 1], px[i + 2]};
    };
    auto white = [&](int x, int y) {
        const auto c = at(x, y);
        return std::min({c[0], c[1], c[2]}) >= 215 && std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}) <= 30;
    };
    // A players' name pixel: the names' yellow.
    auto name = [&](int x, int y) {
        const auto c = at(x, y);
        return c[0] >= 170 && c[1] >= 140 && c[2] <= 130 && c[0] - c[2] >= 70;
    };
    // The pills: blobs of white of a bubble's size, two fifths white or more around
    // their "zz" (the anti-aliased edge over a dark figure counts less), left
    // of the HUD's menu column.
    std::vector<Pill> pills;
    std::vector<char> seen(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 3 / 4; ++x) {
            if (seen[static_cast<std::size_t>(y) * w + x] || !white(x, y)) continue;
            std::vector<std::array<int, 2>> stack{{x, y}};
            seen[static_cast<std::size_t>(y) * w + x] = 1;
            int x0 = x, x1 = x, y0 = y, y1 = y;
            long n = 0;
            while (!stack.empty()) {
                const auto p = stack.back();
                stack.pop_back();
                ++n;
                x0 = std::min(x0, p[0]), x1 = std::max(x1, p[0]), y0 = std::min(y0, p[1]), y1 = std::max(y1, p[1]);
                for (const auto d : {std::array<int, 2>{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int qx = p[0] + d[0], qy = p[1] + d[1];
                    if (qx < 0 || qy < 0 || qx >= w || qy >= h || seen[static_cast<std::size_t>(qy) * w + qx] ||
                        !white(qx, qy))
                        continue;
                    seen[static_cast<std::size_t>(qy) * w + qx] = 1;
                    stack.push_back({qx, qy});
                }
            }
            const int bw = x1 - x0 + 1, bh = y1 - y0 + 1;
            if (bw >= 10 && bw <= 34 && bh >= 6 && bh <= 22 && n * 10 > 4L * bw * bh) pills.push_back({x0, y0, bw, bh});
        }
    // The hero and the other player of the demo stand idle: two bubbles.
    EXPECT_GE(pills.size(), 2u);
    std::string astray;
    for (const Pill& p : pills) {
        // A bubble stands 20 dp right of its player's head: the name is
        // below it, a little to the left.
        int names = 0;
        for (int y = std::min(h, p.y + 40); y < std::min(h, p.y + 260); ++y)
            for (int x = std::max(0, p.x - 45); x < std::min(w, p.x + 25); ++x) names += name(x, y) ? 1 : 0;
        if (names < 15) astray += " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
    }
    EXPECT_EQ(astray, "") << "bubbles with no player's name below them";
    keepShots("alchemy-idle-bubbles");
}

}  // namespace
}  // namespace qz::test::alchemy_idle
