// The battle-screen overlays drawn headless through the real renderer: the
// opening curtain over time, the boss dimming, the hurt pulse with and
// without the screen grade, the boss aura and heartbeat ring, the target
// ring and arrow by rank and side, and the themed knock-out splash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "hud/settings/Settings.h"
#include "tests/battle/overlay/OverlayFixture.h"
#include "world/WorldState.h"
#include "world/env/KoSkins.h"
#include "util/TestHooks.h"

namespace qz::test {
namespace {

class OverlayPixelsTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        for (const char* v : {"QZ_FAKE_HURT", "QZ_KO_SKIN"}) unsetenv(v);
        qz::reloadTestHooksForTest();
    }
    void TearDown() override {
        for (const char* v : {"QZ_FAKE_HURT", "QZ_KO_SKIN"}) unsetenv(v);
        qz::reloadTestHooksForTest();
        OverlayTest::TearDown();
    }
    void ambientFx(bool on) {
        if (game->prefEnabled("ambientFx") != on) configAction(*game, "opt", "ambientFx");
        ASSERT_EQ(game->prefEnabled("ambientFx"), on);
    }
};

constexpr std::uint32_t kGrey = 0xff808080u, kBlack = 0xff000000u;

TEST_F(OverlayPixelsTest, TheIntroCurtainOpensAlongTheDiagonalThenTheBandSweepsAndFades) {
    enterMap(2, 640, 480);
    startBattle(json{{"0", fighter(1, 501, 100)}, {"10", fighter(1, 502, 100)}});
    ASSERT_EQ(game->battle->introStartAt, -2.0);
    // Intro seconds run faster than the clock at higher battle speeds.
    const double s = ((game->speed - 1) / 9.0 * 0.5 + 1.0) * battleSpeedFactor(*game);
    const float W = kWidth, H = kHeight;
    struct Row {
        double introSeconds;
        OvPx corner, centre;
        const char* what;
    };
    const Row rows[] = {
        {0.0, {7, 5, 10}, {255, 240, 210}, "closed, the flash on the split"},
        {0.3, {7, 5, 10}, {128, 128, 128}, "opening: the middle shows, the corners stay dark"},
        {0.9, {128, 128, 128}, {58, 58, 58}, "open, the dark band across the middle"},
        {1.7, {128, 128, 128}, {128, 128, 128}, "over"},
    };
    double shown = 0.0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (r.introSeconds > shown) {
            game->update((r.introSeconds - shown) / s);
            shown = r.introSeconds;
        }
        frame(kGrey, [&] { game->drawBattleIntro(); });
        EXPECT_GE(game->battle->introStartAt, 0.0) << "the first frame starts the clock";
        const OvPx c = at(4, 4), m = at(W / 2, H / 2);
        EXPECT_NEAR(c.r, r.corner.r, 4);
        EXPECT_NEAR(c.g, r.corner.g, 4);
        EXPECT_NEAR(c.b, r.corner.b, 4);
        if (r.introSeconds == 0.0) {
            // The flash is a thin line through the middle: lit, warm.
            OvPx lit{0, 0, 0};
            for (int dy = -5; dy <= 5; ++dy)
                for (int dx = -5; dx <= 5; ++dx) {
                    const OvPx q = at(W / 2 + static_cast<float>(dx), H / 2 + static_cast<float>(dy));
                    if (q.r > lit.r) lit = q;
                }
            EXPECT_GT(lit.r, 90);
            EXPECT_GE(lit.r, lit.b);
        } else {
            EXPECT_NEAR(m.r, r.centre.r, 12);
            EXPECT_NEAR(m.g, r.centre.g, 12);
            EXPECT_NEAR(m.b, r.centre.b, 12);
        }
    }
}

TEST_F(OverlayPixelsTest, ASpectatorSeesNoIntro) {
    enterMap(2, 640, 480);
    game->handleEvent(NetEvent{"onBattleStart", json::array({{{"battleFieldId", "t2"},
                                                              {"spectator", 1},
                                                              {"cList", {{"0", fighter(1, 501, 100)}}}}})});
    frame(kGrey, [&] { game->drawBattleIntro(); });
    EXPECT_EQ(changedFrom({128, 128, 128}), 0);
}

TEST_F(OverlayPixelsTest, TheScreenDimsOnlyWhileABossFights) {
    struct Row {
        int bossFlag;
        int expected;
    };
    for (const Row r : {Row{1, 87}, Row{0, 128}}) {
        SCOPED_TRACE(r.bossFlag);
        makeGame();
        enterMap(2, 640, 480);
        startBattle(json{{"0", fighter(1, 501, 100, r.bossFlag)}, {"10", fighter(1, 502, 100)}});
        frame(kGrey, [&] { game->drawBattle(); });  // the scene decides who fights
        frame(kGrey, [&] { game->drawBossDim(); });
        EXPECT_NEAR(at(kWidth / 2, kHeight / 2).g, r.expected, 3);
        EXPECT_NEAR(at(3, kHeight - 3).r, r.expected, 3);
    }
}

TEST_F(OverlayPixelsTest, AHurtPulseReddensTheEdgesAndTheGradeFollowsTheSetting) {
    enterMap(13, 640, 480);  // snow: the grade adds a cold blue
    setenv("QZ_FAKE_HURT", "1", 1);
    qz::reloadTestHooksForTest();
    struct Row {
        bool ambient;
        int centreBlue;
    };
    for (const Row r : {Row{false, 0}, Row{true, 22}}) {
        SCOPED_TRACE(r.ambient);
        ambientFx(r.ambient);
        // The hook restarts the pulse (strength 1) once 2.9 s have passed,
        // at its peak: the frame it restarts shows it at its brightest,
        // however long the frames before and after it.
        game->update(3.0);
        frame(kBlack, [&] { game->drawHurtFx(); });
        EXPECT_GT(at(1, 1).r, 200) << "the pulse starts at its peak";
        game->update(0.06);  // just past the peak
        frame(kBlack, [&] { game->drawHurtFx(); });
        const OvPx corner = at(1, 1), centre = at(kWidth / 2, kHeight / 2);
        EXPECT_GT(corner.r, 170) << "the edges glow red";
        EXPECT_LT(corner.g, 40);
        EXPECT_GT(corner.r, 3 * corner.b);
        EXPECT_LT(centre.r, 8) << "the middle stays clear";
        EXPECT_NEAR(centre.b, r.centreBlue, 4);
        game->update(0.75);  // the pulse has decayed
        frame(kBlack, [&] { game->drawHurtFx(); });
        EXPECT_LT(at(1, 1).r, 20);
    }
}

TEST_F(OverlayPixelsTest, TheGradeTintsByAmbientKind) {
    struct Row {
        int mapId;
        OvPx centre;
        const char* what;
    };
    const Row rows[] = {{13, {0, 8, 22}, "snow: cold blue"},
                        {23, {34, 10, 0}, "embers: warm red"},
                        {61, {0, 0, 0}, "ash: no base tint"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        makeGame();
        enterMap(r.mapId, 640, 480);
        ambientFx(true);
        frame(kGrey, [&] { game->drawHurtFx(); });
        const OvPx c = at(kWidth / 2, kHeight / 2), corner = at(0, 0);
        EXPECT_NEAR(c.r, 128 + r.centre.r, 4);
        EXPECT_NEAR(c.g, 128 + r.centre.g, 4);
        EXPECT_NEAR(c.b, 128 + r.centre.b, 4);
        EXPECT_LT(corner.r + corner.g + corner.b, c.r + c.g + c.b - 60) << "the corners darken";
    }
}

TEST_F(OverlayPixelsTest, BossAuraAndHeartbeatRingDrawRedAtTheirPlaces) {
    enterMap(2, 640, 480);
    const float x = 160, y = 120, p = dp();
    struct Row {
        bool boss, danger;
        float dx;  // where to look, battle units right of the centre
        bool red;
        const char* what;
    };
    const Row rows[] = {
        {true, false, 0, true, "boss glow under the combatant"},
        {false, true, 0, false, "heartbeat ring is hollow"},
        {false, true, 0.4f * 42, true, "heartbeat ring edge"},
        {false, false, 0, false, "neither"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        frame(kBlack, [&] { game->drawBossAura(x / p, y / p, r.boss, r.danger); });
        const OvPx c = at(x + r.dx * p, y);
        if (r.red) {
            EXPECT_GT(c.r, 60);
            EXPECT_GT(c.r, 2 * c.g);
        } else {
            EXPECT_LT(c.r, 25);
        }
    }
}

TEST_F(OverlayPixelsTest, TargetRingsShowSideAndRankAndTheArrowBobsOverThePrimary) {
    enterMap(2, 640, 480);
    game->update(0.5);  // the selection has faded in
    const float x = 160, y = 120, p = dp();
    struct Row {
        int rank, friendly;
        int centreMain;  // the dominant channel at the centre (additive glow)
    };
    // Friendly green (90, 230, 110), enemy red (255, 46, 40); glow 0.42 for
    // the primary, 0.28 x 0.9 for a secondary, 0.28 x 0.42 for a faint one;
    // the glow texture's middle pixel is about 0.9 of full.
    const Row rows[] = {{0, 1, 87}, {1, 1, 52}, {2, 1, 24}, {0, 0, 96}, {2, 0, 27}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "rank " << r.rank << " friendly " << r.friendly);
        frame(kBlack, [&] { game->drawTargetRing(x / p, y / p, false, r.rank, r.friendly); });
        const OvPx c = at(x, y);
        const int main = r.friendly == 1 ? c.g : c.r, other = r.friendly == 1 ? c.r : c.g;
        EXPECT_NEAR(main, r.centreMain, 6);
        EXPECT_LT(other, main);
        // The ring lies 0.4 of its width out (the primary's pulses a little).
        int ring = 0;
        for (float dx = 14 * p; dx <= 24 * p; dx += 1.0f) {
            const OvPx e = at(x + dx, y);
            ring = std::max(ring, r.friendly == 1 ? e.g : e.r);
        }
        EXPECT_GT(ring, main) << "the ring is brighter than its middle";
    }
    for (const int friendly : {1, 0}) {
        frame(kBlack, [&] { game->drawTargetArrow(x / p, y / p, friendly); });
        const OvPx a = at(x, y - 4 * p);
        if (friendly == 1) {
            EXPECT_NEAR(a.g, 230, 12);
            EXPECT_NEAR(a.r, 90, 12);
        } else {
            EXPECT_NEAR(a.r, 255, 12);
            EXPECT_NEAR(a.g, 52, 12);
        }
        EXPECT_LT(at(x, y + 4 * p).r + at(x, y + 4 * p).g, 10) << "nothing below the tip";
    }
}

TEST_F(OverlayPixelsTest, NoActingMarkerWhileNoRoundPlays) {
    enterMap(2, 640, 480);
    frame(kBlack, [&] { game->drawActiveMarker(100, 100, false); });
    EXPECT_EQ(changedFrom({0, 0, 0}), 0);
}

TEST_F(OverlayPixelsTest, TheThemedSplashShowsTheArtThenFlashesInTheThemeColourAtTheHit) {
    setenv("QZ_KO_SKIN", "gojo", 1);
    qz::reloadTestHooksForTest();
    makeGame();
    koSkinArt(*game);
    ASSERT_TRUE(game->world->env.koArt);
    struct Row {
        double c;
        const char* what;
    };
    OvPx before{};
    for (const Row r : {Row{0.2, "the art, dimmed"}, Row{0.37, "the hit: blue flash"}, Row{0.9, "after the flash"}}) {
        SCOPED_TRACE(r.what);
        frame(kGrey, [&] { game->drawKoSequence(r.c); });
        const OvPx m = at(kWidth / 2, kHeight / 2 + 5);
        if (r.c == 0.37) {
            EXPECT_GT(m.r + m.g + m.b, before.r + before.g + before.b + 60) << "brighter at the hit";
            EXPECT_GE(m.b, 250);
        } else {
            EXPECT_GT(m.b, m.r) << "gojo is blue";
        }
        before = m;
        // The grey background is covered everywhere.
        EXPECT_NE(at(2, 2).r, 128);
    }
    // A name off the theme table draws nothing at all.
    setenv("QZ_KO_SKIN", "naruto", 1);
    qz::reloadTestHooksForTest();
    koSkinArt(*game);
    frame(kGrey, [&] { game->drawKoSequence(0.2); });
    EXPECT_EQ(changedFrom({128, 128, 128}), 0);
}

}  // namespace
}  // namespace qz::test
