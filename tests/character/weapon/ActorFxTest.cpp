// Level-up and recovery effects over actors: started by scene events and by
// the HUD's life and mana, throttled per actor, drawn through the real
// renderer from their frame pictures, and expired by the world drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/render/Renderer.h"
#include "assets/ContentHelpers.h"
#include "assets/DiskCache.h"
#include "character/CharacterState.h"
#include "tests/character/weapon/WeaponFixture.h"
#include "tests/game/GameFixture.h"

namespace qz::test {
namespace weapon_actor_fx {

using json = nlohmann::json;

// A 100 x 100 frame, transparent but for one opaque rectangle (30..70, 20..80).
std::string framePicture(Rgb c) {
    std::vector<std::uint8_t> px(100 * 100 * 4, 0);
    for (int y = 20; y < 80; ++y)
        for (int x = 30; x < 70; ++x) {
            std::uint8_t* p = &px[static_cast<std::size_t>(y * 100 + x) * 4];
            p[0] = static_cast<std::uint8_t>(c.r), p[1] = static_cast<std::uint8_t>(c.g);
            p[2] = static_cast<std::uint8_t>(c.b), p[3] = 255;
        }
    return encodePng(px, 100, 100);
}

constexpr Rgb kGround{90, 90, 90};
constexpr Rgb kFirst{220, 30, 30};
constexpr Rgb kMiddle{30, 200, 40};
constexpr Rgb kLife{0, 60, 120};
constexpr Rgb kOutline{40, 34, 19};

class ActorFxPixelTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        writePlainImageSettings();
        cacheImage("/skill-effect/10012_f1.png", framePicture(kFirst));
        cacheImage("/skill-effect/10012_f44.png", framePicture(kMiddle));
        cacheImage("/skill-effect/10013_f1.png", framePicture(kLife));
        makeGame();
        renderer.setRenderHook(nullptr);  // only the effects: no interface documents over them
    }

    void cacheImage(const std::string& path, const std::string& png) {
        DiskCache disk((cache / "assets").string() + "/");
        ASSERT_TRUE(disk.write(path, reinterpret_cast<const std::uint8_t*>(png.data()), png.size())) << path;
    }

    void event(const std::string& name, const json& payload) {
        game->handleEvent(NetEvent{name, json::array({payload})});
    }

    // Frames of `draw` over a grey ground until `key` is loaded, then one kept frame.
    void drawUntil(const std::function<void()>& draw, const std::string& key) {
        auto one = [&] {
            ASSERT_TRUE(renderer.beginFrame());
            renderer.setScreenView();
            renderer.drawQuad(renderer.whiteTexture, 0, 0, kWidth, kHeight, 0, 0, 1, 1,
                              0xff000000u | kGround.r | (kGround.g << 8) | (kGround.b << 16));
            draw();
            renderer.endFrame();
        };
        const bool done = waitFor([&] {
            one();
            game->assetStep();
            const auto it = game->images.find(key);
            return it != game->images.end() && it->second.state == 2;
        });
        ASSERT_TRUE(done) << key << " did not arrive";
        one();
        int w = 0, h = 0;
        pixels_ = renderer.readPixels(w, h);
        ASSERT_EQ(w, kWidth);
    }

    Rgb at(int x, int y) const {
        const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    static bool near(Rgb a, Rgb b, int tol = 14) { return nearRgb(a, b, tol); }
    static std::string str(Rgb c) { return rgbText(c); }

    std::vector<std::uint8_t> pixels_;
};

#define EXPECT_RGB(x, y, want, what) \
    EXPECT_TRUE(near(at(x, y), want)) << what << " at (" << (x) << ", " << (y) << "): " << str(at(x, y))

TEST_F(ActorFxPixelTest, LevelUpBurstIsOutlinedAndFollowsTheClock) {
    event("onScenePlayerLevelUp", json{{"id", 555}});
    // Actor box: centre line 160, top 40, height 200: the frame is 156 wide
    // (0.78 of the height), its figure lands on x 128.8..191.2, y 79.2..172.8.
    auto draw = [&] { game->drawLevelUpFx(555, 160.0f, 230.0f, 40.0f, 200.0f); };
    drawUntil(draw, "/skill-effect/10012_f1.png");
    EXPECT_RGB(160, 126, kFirst, "the first frame");
    EXPECT_RGB(126, 126, kOutline, "the dark ring left of the figure");
    EXPECT_RGB(160, 175, kOutline, "the dark ring below the figure");
    EXPECT_RGB(120, 126, kGround, "beyond the ring");
    // Just past half way through (1167 ms at the first speed setting): frame 44.
    game->update(0.59);
    drawUntil(draw, "/skill-effect/10012_f44.png");
    EXPECT_RGB(160, 126, kMiddle, "frame 44 at half time");
    EXPECT_EQ(game->characterState->fx.actorFx.count(555), 1u);
    // Finished: the drawing drops the record and the actor's entry.
    game->update(0.6);
    drawUntil(draw, "/skill-effect/10012_f44.png");
    EXPECT_RGB(160, 126, kGround, "nothing after the end");
    EXPECT_EQ(game->characterState->fx.actorFx.count(555), 0u);
}

TEST_F(ActorFxPixelTest, RecoveryFlashIsAddedOverTheGround) {
    event("onSceneRecoverEffect", json{{"id", 556}, {"eff", 10013}});
    // The full frame drawn 155 high (scale 1.55) beside the centre line: the
    // figure lands on x 139..201, y 106..199.
    auto draw = [&] { game->drawLevelUpFx(556, 160.0f, 230.0f, 40.0f, 200.0f); };
    drawUntil(draw, "/skill-effect/10013_f1.png");
    const Rgb added{kGround.r + kLife.r, kGround.g + kLife.g, kGround.b + kLife.b};
    EXPECT_RGB(92 + 77, 75 + 77, added, "the flash adds its colour");
    EXPECT_RGB(92 + 40, 75 + 77, kGround, "left of the figure, no ring");
}

TEST_F(ActorFxPixelTest, BattleBurstUsesLayoutUnits) {
    event("onScenePlayerLevelUp", json{{"id", 555}});
    const float e = ui.dpRatio();
    auto draw = [&] { game->drawBattleLevelUpFx(555, 100.0f, 150.0f, 100.0f); };
    drawUntil(draw, "/skill-effect/10012_f1.png");
    // Figure: x (100 - 39 + 30 * 0.78) .. (61 + 70 * 0.78), y (150 - 78 + 20 * 0.78) .. (72 + 80 * 0.78), times e.
    EXPECT_RGB(static_cast<int>(100 * e), static_cast<int>(103 * e), kFirst, "the burst over the combatant");
    EXPECT_RGB(static_cast<int>(20 * e), static_cast<int>(20 * e), kGround, "away from it");
    // The battle drawing keeps the record.
    EXPECT_EQ(game->characterState->fx.actorFx.count(555), 1u);
}

class ActorFxRulesTest : public WeaponTest {
protected:
    std::size_t records(std::int64_t id) {
        const auto& all = game->characterState->fx.actorFx;
        const auto it = all.find(id);
        return it == all.end() ? 0 : it->second.size();
    }
    void event(const std::string& name, const json& payload) {
        game->handleEvent(NetEvent{name, json::array({payload})});
    }
};

TEST_F(ActorFxRulesTest, SceneEventsStartThrottledEffects) {
    event("onScenePlayerLevelUp", json{{"id", 700}});
    event("onScenePlayerLevelUp", json{{"id", 700}});
    EXPECT_EQ(records(700), 1u);
    event("onSceneRecoverEffect", json{{"id", 701}, {"eff", 10014}});
    event("onSceneRecoverEffect", json{{"id", 701}, {"eff", 10014}});
    event("onSceneRecoverEffect", json{{"id", 701}});  // life by default
    EXPECT_EQ(records(701), 2u);
    event("onSceneRecoverEffect", json{{"id", 702}, {"eff", 10015}});
    event("onSceneRecoverEffect", json{{"id", 0}, {"eff", 10013}});
    event("onScenePlayerLevelUp", json{{"id", "lixo"}});
    event("onScenePlayerLevelUp", json::array());
    EXPECT_EQ(records(702), 0u);
    EXPECT_EQ(records(0), 0u);
    // The own character is not started by scene events, only by its own.
    const std::int64_t own = game->player.id;
    ASSERT_GT(own, 0);
    event("onScenePlayerLevelUp", json{{"id", own}});
    EXPECT_EQ(records(own), 0u);
    event("onPlayerLevelUp", json{{"level", 30}});
    event("onPlayerLevelUp", json{{"level", 31}});  // never overlaps a running burst
    EXPECT_EQ(records(own), 1u);
}

struct RecoveryCase {
    const char* what;
    float hpBefore, hp, hpMax;
    std::size_t flashes;
};

class RecoveryFxTest : public ActorFxRulesTest, public ::testing::WithParamInterface<RecoveryCase> {};

TEST_P(RecoveryFxTest, RiseOfMoreThanOneWithinTheMaximumFlashes) {
    const RecoveryCase& c = GetParam();
    game->detectRecoveryFx(c.hpBefore, c.hpMax, 50.0f, 100.0f);
    game->detectRecoveryFx(c.hp, c.hpMax, 50.0f, 100.0f);
    EXPECT_EQ(records(game->player.id), c.flashes) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, RecoveryFxTest,
                         ::testing::Values(RecoveryCase{"rise of one", 100, 101, 500, 0},
                                           RecoveryCase{"refill", 100, 500, 500, 1},
                                           RecoveryCase{"above the maximum", 100, 502, 500, 0},
                                           RecoveryCase{"fall", 300, 100, 500, 0}));

TEST_F(ActorFxRulesTest, FirstRefreshOnlyRecords) {
    game->detectRecoveryFx(500, 500, 100, 100);
    EXPECT_EQ(records(game->player.id), 0u);
    game->detectRecoveryFx(500, 500, 10, 100);
    game->detectRecoveryFx(500, 500, 90, 100);
    ASSERT_EQ(records(game->player.id), 1u);
    EXPECT_EQ(game->characterState->fx.actorFx[game->player.id][0].effectId, 10014);
}

}  // namespace weapon_actor_fx
}  // namespace qz::test
