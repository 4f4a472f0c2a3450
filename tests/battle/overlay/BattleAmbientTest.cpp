// The battle ambient driven through its per-frame update: how many particles
// and mist banks each kind keeps by quality, platform and weather, the fresh
// fill on a map change, rain stopping new sand, landed flakes resting and
// fading, and the two passes and the turning ground drawn headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

#include "battle/BattleFx.h"
#include "hud/settings/Settings.h"
#include "tests/battle/overlay/OverlayFixture.h"
#include "util/Random.h"
#include "util/TestHooks.h"

namespace qz::test {
namespace {

// Steps a headless game with update() and drawBattleAmbient() and inspects the particle and mist
// lists in its battle overlay state, with a few frames rendered at the end. The order of setup
// matters: a game must exist before a map is entered, and the map must be entered before a weather
// report, which names the current map. Quality is set before the first ambient draw, because that
// draw already fills the lists. Tests that need a clean start or another platform build a new game
// and so drop the old state.
class BattleAmbientTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        // A value left in the environment would reach the test hooks, so it is removed before they
        // are reloaded.
        unsetenv("QZ_AMBIENT");
        qz::reloadTestHooksForTest();
    }
    // The platform is a constructor argument, so another platform needs another game. The settings
    // are written first, so that they are in place when the game is built.
    void makeOn(const std::string& platform) {
        writePlainImageSettings();
        game = std::make_unique<Game>(renderer, ui, "http://127.0.0.1:9", cache.string() + "/", platform,
                                      "segredo-local");
    }
    void weather(const char* name) {
        // The report arrives as a server reply would, carrying the id of the map the player is on.
        rpcResult("getWeather", true, json{{"weather", name}, {"mapId", game->world->mapId}});
    }
    // Frames of the ambient over `seconds` of game time.
    void run(double seconds, double step = 0.05) {
        // Repeated additions of 0.05 are not exact, and the small margin keeps one second at 20
        // frames instead of sometimes 21.
        for (double t = 0.0; t < seconds - 1e-9; t += step) {
            game->update(step);
            game->drawBattleAmbient(vw(), vh());
        }
    }
    // The battle view (the whole window) in battle units.
    float vw() const { return kWidth / dp(); }
    float vh() const { return kHeight / dp(); }
    const BattleOverlayState& ov() const { return game->battle->overlay; }
    // Wind streaks are left out, since they come and go and would upset the fixed counts. A cell
    // of -1 counts the other kinds together.
    int particles(int cell = -1) const {
        return static_cast<int>(std::count_if(ov().ambientParticles.begin(), ov().ambientParticles.end(),
                                              [cell](const AmbientParticle& p) {
                                                  return p.kind != kFxStreak && (cell < 0 || p.kind == cell);
                                              }));
    }
};

TEST_F(BattleAmbientTest, EachKindKeepsItsNumberByQualityPlatformAndWeather) {
    struct Row {
        const char* platform;
        int quality, mapId;
        const char* weather;  // null: no report
        int cell, count, mists;
        const char* what;
    };
    // In the sand row the rain is reported before the first draw, so no sand ever appears. Rain
    // that starts later, over sand already in the air, has its own test below. A cell of -1 skips
    // the check of the kind.
    const Row rows[] = {
        {"linux", 2, 13, nullptr, kFxSoftDot, 110, 9, "snow at full quality"},
        {"android", 1, 13, nullptr, kFxSoftDot, 45, 5, "snow on mobile at medium quality"},
        {"linux", 0, 13, nullptr, kFxSoftDot, 28, 2, "snow at low quality"},
        {"linux", 2, 531, nullptr, kFxBubble, 40, 9, "bubbles"},
        {"linux", 2, 301, "snow", kFxSoftDot, 110, 9, "snow weather turns leaves to snow"},
        {"linux", 2, 531, "snow", kFxBubble, 40, 9, "bubbles stay bubbles in snow"},
        {"linux", 2, 14, "rain", -1, 0, 9, "rain replaces the sand, the mists stay"},
        {"linux", 2, 527, "rain", kFxGlow, 60, 9, "fireflies fly in the rain"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        makeOn(r.platform);
        enterMap(r.mapId, 960, 640);
        configAction(*game, "quality", std::to_string(r.quality));
        if (r.weather) weather(r.weather);
        // This first draw comes before any game update in the row, so the full number has to be
        // there at once and not build up over time.
        game->drawBattleAmbient(vw(), vh());
        EXPECT_EQ(particles(), r.count);
        if (r.cell >= 0) {
            EXPECT_EQ(particles(r.cell), r.count);
        }
        EXPECT_EQ(ov().ambientMists.size(), static_cast<std::size_t>(r.mists));
        run(1.0);
        EXPECT_EQ(particles(), r.count) << "the number is kept up frame after frame";
    }
}

TEST_F(BattleAmbientTest, AMapChangeRefillsAtOnceWithParticlesAlreadyUnderWay) {
    enterMap(23, 960, 640);  // embers
    configAction(*game, "quality", "2");
    game->drawBattleAmbient(vw(), vh());
    ASSERT_EQ(particles(kFxGlow), 90);
    // More than half of the 90 embers must already have an age. Particles all starting at 0 would
    // appear and die together.
    const int aged = static_cast<int>(std::count_if(ov().ambientParticles.begin(), ov().ambientParticles.end(),
                                                    [](const AmbientParticle& p) { return p.age > 0.0f; }));
    EXPECT_GT(aged, 45) << "the first frame is not empty: particles start part-way through their lives";
    float minX = vw(), maxX = 0;
    for (const AmbientParticle& p : ov().ambientParticles) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    // The particles must also be spread over the width: some in the left 30 percent and some in
    // the right 30 percent of the view.
    EXPECT_LT(minX, 0.3f * vw());
    EXPECT_GT(maxX, 0.7f * vw());
    enterMap(34, 960, 640);  // petals
    // No time passes after the map change, so this one draw has to clear the embers and fill in
    // the petals.
    game->drawBattleAmbient(vw(), vh());
    EXPECT_EQ(particles(kFxGlow), 0) << "the old kind is gone";
    EXPECT_EQ(particles(kFxPetal), 60);
    EXPECT_EQ(ov().ambientKind, 4);
}

// Where a battle's particles drift is the battle's own: a fresh game that
// fights the same battle sees the same drift however much else drew random
// numbers in the process before it, and another battle drifts otherwise.
TEST_F(BattleAmbientTest, ABattlesDriftDependsOnThatBattleAlone) {
    // Returns a snapshot of a new game after 2 seconds, 40 frames, in the battle with this id.
    // Particles come first and mists second, and the floats are compared exactly, so the order and
    // number of random draws count too.
    auto drift = [&](const char* battleId) {
        makeOn("linux");
        enterMap(527, 960, 640);  // fireflies
        configAction(*game, "quality", "2");
        // The battle has to start before the first ambient draw, or the lists would be filled
        // without its id.
        game->handleEvent(NetEvent{"onBattleStart", json::array({{{"battleFieldId", battleId},
                                                                  {"cList", {{"0", fighter(1, 0, 60)}}}}})});
        run(2.0);
        std::vector<std::array<float, 4>> placed;
        for (const auto* list : {&ov().ambientParticles, &ov().ambientMists})
            for (const AmbientParticle& p : *list) placed.push_back({p.x, p.y, p.z, p.size});
        return placed;
    };
    const auto first = drift("b-7");
    ASSERT_FALSE(first.empty());
    // Disturbs both the C library generator and the shared effect generator. If the drift used
    // either of them, the second run of the same battle would differ.
    std::srand(4099);
    for (int i = 0; i < 1000; ++i) {
        (void)std::rand();
        (void)fxRand();
    }
    EXPECT_EQ(drift("b-7"), first);
    EXPECT_NE(drift("b-8"), first);
}

TEST_F(BattleAmbientTest, RainLetsTheSandFinishButSpawnsNoMore) {
    enterMap(14, 960, 640);
    configAction(*game, "quality", "2");
    game->drawBattleAmbient(vw(), vh());
    ASSERT_EQ(particles(), 120);
    weather("rain");
    // Half a second is enough for some of the 120 grains to end, but not all of them; after 8 more
    // seconds the last one must be gone.
    run(0.5);
    EXPECT_GT(particles(), 0) << "those alive finish their lives";
    EXPECT_LT(particles(), 120);
    run(8.0);
    EXPECT_EQ(particles(), 0);
    EXPECT_EQ(ov().ambientMists.size(), 9u);
}

TEST_F(BattleAmbientTest, LandedFlakesRestAndFadeWhileGustsStreakAcross) {
    enterMap(13, 960, 640);
    configAction(*game, "quality", "2");
    game->drawBattleAmbient(vw(), vh());
    int landed = 0, streaks = 0;
    // 400 single frames of 0.05 s make 20 seconds. The counters add up sightings per frame, so one
    // resting flake is counted many times.
    for (int i = 0; i < 400; ++i) {
        run(0.05);
        for (const AmbientParticle& p : ov().ambientParticles) {
            if (p.kind == kFxStreak) {
                ++streaks;
                // Streaks skip the checks below, which describe drifting particles.
                continue;
            }
            if (p.z == 0.0f && p.kind == kFxSoftDot) {
                ++landed;
                // Life is measured on the same clock as age, so a flake of age 3 may have a life
                // of at most 3.9.
                EXPECT_LE(p.life, p.age + 0.9f + 1e-3f) << "a landed flake rests at most 0.9 s";
            }
            // Wind carries particles to the right, and they must be recycled before they get a
            // quarter of the view beyond its edge.
            EXPECT_LT(p.x, 1.25f * vw());
        }
    }
    EXPECT_GT(landed, 0);
    EXPECT_GT(streaks, 0) << "snow maps have wind gusts";
}

TEST_F(BattleAmbientTest, BackAndFrontPassesDrawTheirOwnParticles) {
    enterMap(531, 960, 640);  // bubbles
    configAction(*game, "quality", "2");
    run(1.0);
    for (const bool front : {false, true}) {
        SCOPED_TRACE(front);
        // Renders one layer of the state left by run(). Nothing is updated between the two passes,
        // so both show the same moment.
        frame(0xff000000u, [&] { game->drawAmbientLayer(front); });
        EXPECT_GT(changedFrom({0, 0, 0}), 20);
        // Every bright spot is cold blue like the bubbles and their mists.
        long r = 0, b = 0;
        // The whole window is summed instead of testing single pixels, because where the bubbles
        // are is not fixed.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const OvPx px = at(static_cast<float>(x), static_cast<float>(y));
                r += px.r;
                b += px.b;
            }
        EXPECT_GT(b, r);
    }
}

TEST_F(BattleAmbientTest, TheGroundTurnsAsADiscInPerspectiveWithRisingMotes) {
    enterMap(2, 960, 640);
    game->drawBattleAmbient(vw(), vh());
    // A plain white page, so the colour on screen comes from the grey tint passed to the draw and
    // not from the picture.
    std::vector<std::uint8_t> white(32u * 32u * 4u, 255);
    Sprite ground;
    ground.page = renderer.createTexture(32, 32);
    ASSERT_TRUE(ground.page);
    renderer.uploadTexture(ground.page, 0, 0, 32, 32, white.data());
    ground.u0 = ground.v0 = 0;
    ground.u1 = ground.v1 = 1;
    ground.width = ground.height = ground.sourceWidth = ground.sourceHeight = 32;
    // Sizes are divided by the display scale because the game works in battle units. On screen the
    // ground is then centred at (160, 120), 120 pixels wide and 60 high.
    const float p = dp(), cx = 160 / p, cy = 120 / p, w = 120 / p, h = 60 / p;
    frame(0xff000000u, [&] { game->drawBattleGround(ground, cx, cy, w, h, 0xff808080u); });
    const OvPx centre = at(160, 120);
    EXPECT_GT(centre.r, 90) << "the ground's colour";
    EXPECT_NEAR(centre.r, centre.b, 3);
    // The samples lie 45 pixels below and 90 pixels to the right of the centre, outside half the
    // height, 30, and half the width, 60.
    EXPECT_LT(at(160, 120 + 0.75f * h * p).r, 10) << "flattened: nothing far below the centre";
    EXPECT_LT(at(160 + 0.75f * w * p, 120).r, 10) << "nothing beyond the disc's reach";
    Sprite none;
    frame(0xff000000u, [&] { game->drawBattleGround(none, cx, cy, w, h, 0xff808080u); });
    EXPECT_EQ(changedFrom({0, 0, 0}), 0) << "a sprite without a page draws nothing";
    // The page was created by this test and not by the game, so it is given back here, after the
    // last frame that uses it.
    renderer.releaseTexture(ground.page);
}

}  // namespace
}  // namespace qz::test
