// Frame-sequence effects drawn headless through the real renderer from the
// fake service's generated frames: standing effects at their table offsets,
// on the drawn body, on the feet and mirrored; a projectile in flight; a
// full-screen effect centred. Colours tell which frame of which effect landed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/battle/skillfx/SkillFxFixture.h"

namespace qz::test {
namespace {

using SkillFxPixelTest = SkillFxTest;
using Points = std::map<int, std::pair<float, float>>;

constexpr Rgb kWhite{255, 255, 255};

// Where a standing effect's whole frame lands when placed by its table row.
struct Placed {
    float x, y, k;  // top-left corner and drawn units per source pixel
};

TEST_F(SkillFxPixelTest, StandingEffectsSitAtTheirRowsOnTheBodyOrOnTheFeet) {
    startGame();
    ASSERT_TRUE(loadFrames(10001));
    ASSERT_TRUE(loadFrames(429));
    ASSERT_TRUE(loadFrames(11));
    const float ax = 120.0f, ay = 200.0f;

    // A critical-hit effect queued by a skill: table offsets, nudged up and left for 10001.
    game->queueSkillFx(3, 10001, 0);
    // A hit effect with the body's box: its visible centre lands on the box's middle.
    game->queueBuffFx(5, 1098, "hit", false, 0);  // effect 429
    // A buff on the feet: the lowest visible row stands 3 units under the foot point.
    game->queueBuffFx(7, 1990, "buff", false, 0);  // effect 11
    drawFrame([&] {
        game->drawAnchoredSkillFx(3, ax, ay, false, 0, 0, 0, 0, false);
        game->drawAnchoredSkillFx(5, ax + 200.0f, ay, false, 380.0f, 60.0f, 420.0f, 140.0f, true);
        game->drawAnchoredSkillFx(7, ax + 100.0f, ay + 150.0f, false, 0, 0, 0, 0, false);
        game->drawAnchoredSkillFx(9, ax, ay, false, 0, 0, 0, 0, false);  // nothing queued there
    });

    // 10001, row (26.32, -10.43, 0.2296): W = 240 x 0.2296 / 0.7, shifted by -0.1875 W and -0.1875 H.
    {
        const float k = 0.2296f / 0.7f, W = 240.0f * k, H = 192.0f * k;
        const Placed p{ax + 26.32f - 0.1875f * W - W / 2, ay - 10.43f - 0.1875f * H - H / 2, k};
        EXPECT_TRUE(near(at(p.x + 110 * p.k, p.y + 96 * p.k), skillFrameColour(10001, 1)));
        EXPECT_TRUE(near(at(p.x + 190 * p.k, p.y + 96 * p.k), kWhite));   // the stripe on the right
        EXPECT_TRUE(dark(at(p.x + 40 * p.k, p.y + 96 * p.k)));            // left of frame 1's figure
        EXPECT_TRUE(dark(at(p.x + 110 * p.k, p.y + 175 * p.k)));          // under it
    }
    // 429 on the box (380..420, 60..140): the union centre (120, 96) at (400, 100).
    EXPECT_TRUE(near(at(400.0f, 100.0f), skillFrameColour(429, 1)));
    EXPECT_TRUE(dark(at(ax + 200.0f + 26.32f, ay - 10.43f)));  // not at the table offset
    // 11 on the feet (220, 350): frame 1's figure ends at source row 160 = the bottom.
    {
        const float k = 0.1722f / 0.7f, W = 240.0f * k;
        const float left = ax + 100.0f - W / 2, bottom = ay + 150.0f + 3.0f;
        EXPECT_TRUE(near(at(left + 110 * k, bottom - 3.0f), skillFrameColour(11, 1)));
        EXPECT_TRUE(dark(at(left + 110 * k, bottom + 2.0f)));
    }
}

TEST_F(SkillFxPixelTest, DefenceOnThePlayersSideIsMirroredAndSmaller) {
    startGame();
    ASSERT_TRUE(loadFrames(10001));
    const float ax = 200.0f, ay = 200.0f;
    game->queueSkillFx(12, 10001, 3);
    game->queueSkillFx(2, 10001, 3);
    drawFrame([&] {
        game->drawAnchoredSkillFx(12, ax, ay, false, 0, 0, 0, 0, false);
        game->drawAnchoredSkillFx(2, ax + 200.0f, ay, false, 0, 0, 0, 0, false);
    });
    // The player's side: scale 0.1435, mirrored; frame 1's figure (60..200) shows at 40..180.
    {
        const float k = 0.1435f / 0.7f, W = 240.0f * k, H = 192.0f * k;
        const float x = ax + 26.32f - W / 2, y = ay - 10.43f - H / 2;
        EXPECT_TRUE(near(at(x + 50 * k, y + 96 * k), kWhite)) << "the stripe turned to the left";
        EXPECT_TRUE(near(at(x + 120 * k, y + 96 * k), skillFrameColour(10001, 1)));
        EXPECT_TRUE(dark(at(x + 190 * k, y + 96 * k)));
    }
    // The other side keeps its row: scale 0.158, not mirrored.
    {
        const float k = 0.158f / 0.7f, W = 240.0f * k, H = 192.0f * k;
        const float x = ax + 200.0f + 26.32f - W / 2, y = ay - 10.43f - H / 2;
        EXPECT_TRUE(near(at(x + 190 * k, y + 96 * k), kWhite));
        EXPECT_TRUE(near(at(x + 120 * k, y + 96 * k), skillFrameColour(10001, 1)));
        EXPECT_TRUE(dark(at(x + 50 * k, y + 96 * k)));
    }
}

TEST_F(SkillFxPixelTest, AProjectileFliesFromItsOriginToItsTarget) {
    startGame();
    ASSERT_TRUE(loadFrames(408));
    const Points positions = {{2, {100.0f, 300.0f}}, {12, {500.0f, 100.0f}}};
    game->queueProjectileFx(2, 12, 408);  // 228 x 216, growing from 0.28, 950 ms
    drawFrame([&] { game->drawSkillSheetFx(positions); });
    EXPECT_TRUE(dark(at(100.0f, 300.0f))) << "nothing before the flight starts";

    advance(0.39 + 0.475);  // half way
    drawFrame([&] { game->drawSkillSheetFx(positions); });
    // Frame 1 + trunc(85 x 0.5) = 43, scale 0.64: the centre is inside its figure.
    const float scale = 0.28f + 0.72f * 0.5f;
    const float w = 228.0f * scale, h = 216.0f * scale;
    EXPECT_TRUE(near(at(300.0f, 200.0f), skillFrameColour(408, 43)));
    EXPECT_TRUE(dark(at(300.0f - 0.45f * w, 200.0f)));  // left of frame 43's figure
    EXPECT_TRUE(dark(at(300.0f, 200.0f + 0.48f * h)));
    EXPECT_TRUE(dark(at(100.0f, 300.0f)));

    advance(0.475 + 0.1);  // past its flight and the grace after it
    drawFrame([&] { game->drawSkillSheetFx(positions); });
    EXPECT_TRUE(dark(at(500.0f, 100.0f)));
}

TEST_F(SkillFxPixelTest, AFullScreenEffectIsCentredAcrossMostOfTheScreen) {
    startGame();
    ASSERT_TRUE(loadFrames(403));
    game->queueScreenFx(1851);
    advance(0.48 + 0.1);  // frame 1 + trunc(0.1 / (1.1 / 43)) = 4
    const float d = game->ui->dpRatio();
    const float sw = kW / d, sh = kH / d;
    const float w = std::min(676.0f, 0.73f * sw), h = 192.0f * w / 240.0f;
    ASSERT_LT(h, 0.94f * sh);
    drawFrame([&] { game->drawSkillSheetFx({}); });
    const float x = (sw - w) / 2, y = (sh - h) / 2 - 0.03f * h, k = w / 240.0f;
    EXPECT_TRUE(near(at(x + 100 * k, y + 96 * k), skillFrameColour(403, 4), 4));
    EXPECT_TRUE(near(at(x + 170 * k, y + 96 * k), kWhite, 4));
    EXPECT_TRUE(dark(at(x + 20 * k, y + 96 * k)));
    EXPECT_TRUE(dark(at(x + 100 * k, y + 170 * k)));
}


// Through the battle screen: the effect queued on a combatant is drawn by the
// scene at the combatant's ground point, under the scene's zoom about it.
TEST_F(SkillFxPixelTest, TheBattleSceneDrawsAQueuedEffectOnItsCombatant) {
    startGame();
    game->handleEvent(NetEvent{"qz:entered", nlohmann::json{{"characterId", 101},
                                                            {"state", {{"posX", 300}, {"posY", 300}}},
                                                            {"scene", {{"mapId", 1001}, {"width", 1400}, {"height", 800}}}}});
    nlohmann::json list = nlohmann::json::object();
    list["3"] = {{"type", 1}, {"id", 501}, {"name", "Lobo"}, {"hp", 50}, {"hpMax", 100}};
    game->handleEvent(NetEvent{"onBattleStart", nlohmann::json::array({{{"battleFieldId", "t1"}, {"cList", list}}})});
    ASSERT_TRUE(game->battle->combatants.count(3));
    ASSERT_TRUE(loadFrames(10001));
    std::vector<Rgb> before;
    const auto scene = [&] {
        renderer.setScreenView();
        game->drawBattle();
    };
    // The first frame starts the battle's opening curtain; the field shows once it has passed.
    drawFrame(scene);
    advance(2.0);
    drawFrame(scene);
    ASSERT_TRUE(game->battle->scene.footPoints.count(3));
    const float gx = game->battle->scene.footPoints[3].first, gy = game->battle->scene.footPoints[3].second;
    const float s = game->battle->scene.battleSceneScale;
    const float k = 0.2296f / 0.7f, W = 240.0f * k, H = 192.0f * k;
    const float x = gx + 26.32f - 0.1875f * W - W / 2, y = gy - 10.43f - 0.1875f * H - H / 2;
    const auto zoomed = [&](float u, float v) { return at((u - gx) * s + gx, (v - gy) * s + gy); };
    const std::pair<float, float> probes[] = {{110, 96}, {190, 96}, {40, 96}};
    for (const auto& [u, v] : probes) before.push_back(zoomed(x + u * k, y + v * k));

    game->queueSkillFx(3, 10001, 0);
    drawFrame(scene);
    // Additive over the scene: each probe gains the frame's colour (or white), the outside gains nothing;
    // the battle's screen grade, drawn after the effects, takes up to a tenth off.
    const Rgb want[] = {skillFrameColour(10001, 1), kWhite, Rgb{0, 0, 0}};
    for (std::size_t i = 0; i < 3; ++i) {
        const Rgb now = zoomed(x + probes[i].first * k, y + probes[i].second * k);
        const Rgb gained{std::min(before[i].r + want[i].r, 255) - before[i].r, std::min(before[i].g + want[i].g, 255) - before[i].g,
                         std::min(before[i].b + want[i].b, 255) - before[i].b};
        EXPECT_TRUE(near(Rgb{now.r - before[i].r, now.g - before[i].g, now.b - before[i].b}, gained, 24)) << "probe " << i;
    }
}


// The hook is read once per run: checked in a fresh run of this program.
TEST_F(SkillFxPixelTest, WithAnchoringOffEffectsKeepTheirTableOffsetsOverABody) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setEnv("QZ_FX_ANCHOR_OFF", "1");
    EXPECT_EXIT(
        {
            startGame();
            if (!loadFrames(429)) std::exit(2);
            game->queueBuffFx(5, 1098, "hit", false, 0);
            drawFrame([&] { game->drawAnchoredSkillFx(5, 320.0f, 200.0f, false, 380.0f, 60.0f, 420.0f, 140.0f, true); });
            // The row (26.32, -10.43) from the anchor, not the box's middle.
            const float k = 0.2296f / 0.7f;
            const float x = 320.0f + 26.32f - 120.0f * k;
            const float y = 200.0f - 10.43f - 96.0f * k;
            const bool atRow = near(at(x + 110 * k, y + 96 * k), skillFrameColour(429, 1));
            const bool offBox = dark(at(400.0f, 100.0f));
            std::exit(atRow && offBox ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace qz::test
