// The real program, headless, back on the map after a fight: whichever way
// the fight ended (fought by hand to its end, on "Auto", or left by
// "Fugir"), the player's figure stands on its name label, as it did before
// the fight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/EndToEnd.h"

namespace qz::test {
namespace after_fight {

using json = nlohmann::json;

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right and bottom inclusive
    int count = 0;
    void add(int x, int y) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
        ++count;
    }
    int middle() const { return (left + right) / 2; }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.left << ", " << b.top << ")-(" << b.right << ", " << b.bottom << ") of " << b.count;
}

// A pixel of the generated body frames' figure (routes_art.py): R = 40 +
// 25 * facing, G = 20 + 2 * frame, B = 6 * state, flat.
bool bodyPixel(const unsigned char* p) {
    return p[0] >= 40 && p[0] <= 215 && (p[0] - 40) % 25 == 0 && p[1] >= 20 && p[1] % 2 == 0 && p[2] <= 48 &&
           p[2] % 6 == 0;
}

// A pixel of a player's name in its default colour (255, 224, 99), the
// letters' edges blended with what lies under them.
bool namePixel(const unsigned char* p) {
    const int r = p[0], g = p[1], b = p[2];
    return r >= 120 && g * 100 >= r * 72 && g * 100 <= r * 97 && b * 100 <= r * 55;
}

struct Way {
    const char* name;
    const char* battleDo;  // QZ_BATTLE_DO: the battle screen's buttons and taps, as a player uses them
    int result;            // the fight's end as the client logs it
};

void PrintTo(const Way& w, std::ostream* os) { *os << w.name; }

class AfterTheFightTest : public LeanEndToEndTest<::testing::TestWithParam<Way>> {
protected:
    // The figure and the name of the player in one screenshot: the
    // figure's box is that of the one flat colour most of the body's pixels
    // on the map have (the head-up display's rows and buttons left out),
    // the name's that of the label's pixels in the figure's column, from
    // its top to well below its feet.
    void measure(int step, Box& figure, Box& name) {
        std::vector<unsigned char> px;
        int w = 0, h = 0;
        ASSERT_TRUE(shot(step, px, w, h)) << log();
        keepShotsOf(std::string("after-fight-") + GetParam().name, {step});
        auto at = [&](int x, int y) { return &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 4]; };
        const int mapRight = std::min(w, 1040);
        std::map<std::uint32_t, int> colours;
        for (int y = 120; y < h; ++y)
            for (int x = 0; x < mapRight; ++x)
                if (const unsigned char* p = at(x, y); bodyPixel(p)) ++colours[p[0] << 16 | p[1] << 8 | p[2]];
        ASSERT_FALSE(colours.empty()) << "no figure on the map at step " << step;
        const std::uint32_t body =
            std::max_element(colours.begin(), colours.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
                ->first;
        for (int y = 120; y < h; ++y)
            for (int x = 0; x < mapRight; ++x)
                if (const unsigned char* p = at(x, y); (p[0] << 16 | p[1] << 8 | p[2]) == static_cast<int>(body))
                    figure.add(x, y);
        for (int y = figure.top; y < std::min(figure.bottom + 250, h); ++y)
            for (int x = std::max(figure.middle() - 45, 0); x < std::min(figure.middle() + 45, w); ++x)
                if (namePixel(at(x, y))) name.add(x, y);
        ASSERT_GT(name.count, 0) << "no name under the figure " << figure << " at step " << step;
    }
    // The figure stands on its name: its feet just above the label, its
    // middle over the label's.
    static void expectStandingOnItsName(const Box& figure, const Box& name, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_LE(figure.bottom, name.top + 2) << "figure " << figure << ", name " << name;
        EXPECT_GE(figure.bottom, name.top - 30) << "figure " << figure << ", name " << name;
        EXPECT_LE(std::abs(figure.middle() - name.middle()), 12) << "figure " << figure << ", name " << name;
    }
};

TEST_P(AfterTheFightTest, ThePlayerStandsOnItsNameLabel) {
    const Way& way = GetParam();
    // Other players hidden: the only player's figure and name are the own.
    writeSettings(R"({"quality": 1, "fps": 20, "opt": {"hideOtherPlayers": true}})");
    ASSERT_TRUE(start({"QZ_BATTLE_LOG=1", "QZ_WINDOW=1280x720", std::string("QZ_BATTLE_DO=") + way.battleDo,
                       shotsEnv(), "QZ_OPEN_SEQ=live:chegou,live:antes,wait:battle,wait:!battle,live:depois"}))
        << client.error();
    Box figureBefore, nameBefore;
    measure(1, figureBefore, nameBefore);
    if (HasFatalFailure()) return;
    expectStandingOnItsName(figureBefore, nameBefore, "before the fight");
    ASSERT_TRUE(client.waitUntil(
        [&] { return json::parse(service.control(R"({"op": "battle-start"})"))["started"] == 1; }, 120))
        << log();
    const std::string closed = "BATALHA fechada (resultado " + std::to_string(way.result) + ")";
    ASSERT_TRUE(client.waitUntil([&] { return log().find(closed) != std::string::npos; }, 240)) << log();

    Box figureAfter, nameAfter;
    measure(4, figureAfter, nameAfter);
    if (HasFatalFailure()) return;
    expectStandingOnItsName(figureAfter, nameAfter, "after the fight");
    EXPECT_NEAR(figureAfter.bottom - nameAfter.top, figureBefore.bottom - nameBefore.top, 2)
        << "before: figure " << figureBefore << ", name " << nameBefore;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AfterTheFightTest,
    ::testing::Values(Way{"hand",
                          "ui:b-attack,tap,tap,b-attack,tap,tap,b-attack,tap,tap,b-attack,tap,tap,b-attack,tap,tap,"
                          "b-attack,tap,tap",
                          1},
                      Way{"auto", "ui:b-auto", 1}, Way{"flee", "ui:b-flee,p-defend", 3}),
    [](const ::testing::TestParamInfo<Way>& info) { return std::string(info.param.name); });

}  // namespace after_fight
}  // namespace qz::test
