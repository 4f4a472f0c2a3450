// The element lists of the battle effects: the spawners fill them as their
// tables say and respect the particle cap, the frame steps move, age, draw
// and drop particles, rings and glows, and each particle kind shows its
// colour through the real renderer.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/fx/FxElements.h"
#include "battle/fx/FxPrimitives.h"
#include "tests/battle/fxprim/FxFixture.h"

namespace qz::test {
namespace {

// Counts by walking the live list, so particles that have expired and been dropped do not appear.
int countKind(const FxElementsState& fx, int kind) {
    int n = 0;
    for (const BattleParticle& p : fx.battleParticles) n += p.kind == kind ? 1 : 0;
    return n;
}

// Lets every element run out through the program's own ageing.
void expireAll(FxTest& t, FxElementsState& fx) {
    // Particles age in their move step, but rings and glows age inside their draw calls. Emptying
    // all three lists therefore takes a real frame, with a step far longer than the lives used in
    // these tests.
    moveBattleParticles(fx, 1000.0f);
    t.draw([&] {
        drawBattleRings(t.canvas(), fx, 1000.0f);
        drawBattleGlows(t.canvas(), fx, 1000.0f);
    });
}

// Each row runs one spawner on a new game and compares the totals it leaves. The counts per kind
// add up to the particle total, as in 14 + 9 + 3 = 26 for the small impact, so a particle of an
// unlisted kind would show as a mismatch.
TEST_F(FxTest, BurstsSpawnTheirGroupsRingGlowAndShake) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table must not capture anything; the
        // game comes in as the argument.
        void (*burst)(Game&);
        int particles;
        std::vector<std::pair<int, int>> kinds;  // kind, count
        int rings, glows;
        float ringRadius, glowRadius;
        bool cold, blue, pink;
        float shake;
    };
    // Hearts scale with their third argument: 0.04 instead of 1 turns the glow radius 240 into 9.6
    // and the shake 0.4 into 0.016, and leaves no particles at all. A count of 0 makes the violet
    // sparks do nothing, while 3 gives three of kind 12 and two of kind 13.
    const Case cases[] = {
        {"impact", [](Game& g) { g.burstImpact(100, 100, false, 1.0f); }, 26, {{0, 14}, {1, 9}, {2, 3}}, 1, 1, 18, 80,
         false, false, false, 0.55f},
        {"big impact", [](Game& g) { g.burstImpact(100, 100, true, 2.0f); }, 76, {{0, 50}, {1, 20}, {2, 6}}, 1, 1, 58,
         300, false, false, false, 0.9f},
        {"frost impact", [](Game& g) { g.burstFrostImpact(100, 100, false, 1.0f); }, 30, {{3, 12}, {4, 10}, {5, 8}}, 1,
         1, 42, 160, true, true, false, 0.5f},
        {"big frost impact", [](Game& g) { g.burstFrostImpact(100, 100, true, 1.0f); }, 70, {{3, 30}, {4, 22}, {5, 18}},
         1, 1, 66, 300, true, true, false, 0.8f},
        {"hearts", [](Game& g) { g.burstHearts(100, 100, 1.0f, 1.0f); }, 34, {{8, 22}, {7, 12}}, 0, 1, 0, 240, false,
         false, true, 0.4f},
        {"faint hearts", [](Game& g) { g.burstHearts(100, 100, 0.04f, 1.0f); }, 0, {}, 0, 1, 0, 9.6f, false, false, true,
         0.016f},
        {"violet sparks", [](Game& g) { g.burstVioletSparks(100, 100, 3, 1.0f); }, 5, {{12, 3}, {13, 2}}, 0, 0, 0, 0,
         false, false, false, 0.0f},
        {"no violet sparks", [](Game& g) { g.burstVioletSparks(100, 100, 0, 1.0f); }, 0, {}, 0, 0, 0, 0, false, false,
         false, 0.0f},
        {"crimson sparks", [](Game& g) { g.burstCrimsonSparks(100, 100, 4, 1.0f, 1); }, 4, {{18, 4}}, 0, 0, 0, 0, false,
         false, false, 0.0f},
        {"light mote", [](Game& g) { g.addLightMote(100, 100, 1.0f, 1); }, 1, {{11, 1}}, 0, 0, 0, 0, false, false, false,
         0.0f},
    };
    for (const Case& c : cases) {
        game.reset();  // a fresh game: empty lists and no shake
        makeGame();
        // Fetched after makeGame, because the lists of the game before it went away with the
        // reset.
        FxElementsState& e = fx();
        ASSERT_TRUE(e.battleParticles.empty() && e.battleRings.empty() && e.battleGlows.empty()) << c.what;
        c.burst(*game);
        EXPECT_EQ(static_cast<int>(e.battleParticles.size()), c.particles) << c.what;
        for (const auto& [kind, n] : c.kinds) EXPECT_EQ(countKind(e, kind), n) << c.what << " kind " << kind;
        for (const BattleParticle& p : e.battleParticles) {
            EXPECT_GT(p.life, 0.0f) << c.what;
            // A new particle has its whole life ahead of it, so the two values must match exactly,
            // without a tolerance.
            EXPECT_EQ(p.life, p.maxLife) << c.what;
        }
        // These are ASSERTs because element 0 is read below when the expected count is not zero.
        ASSERT_EQ(static_cast<int>(e.battleRings.size()), c.rings) << c.what;
        ASSERT_EQ(static_cast<int>(e.battleGlows.size()), c.glows) << c.what;
        if (c.rings) {
            EXPECT_FLOAT_EQ(e.battleRings[0].radius, c.ringRadius) << c.what;
            EXPECT_EQ(e.battleRings[0].cold != 0, c.cold) << c.what;
        }
        if (c.glows) {
            EXPECT_NEAR(e.battleGlows[0].radius, c.glowRadius, 1e-3f) << c.what;
            EXPECT_EQ(e.battleGlows[0].blue != 0, c.blue) << c.what;
            EXPECT_EQ(e.battleGlows[0].pink != 0, c.pink) << c.what;
            // None of these bursts may set the red or green flag, whatever the other flags say.
            EXPECT_EQ(e.battleGlows[0].red + e.battleGlows[0].green, 0) << c.what;
        }
        EXPECT_NEAR(e.battleShake, c.shake, 1e-5f) << c.what;
    }
}

// The limit shows at two levels. Violet sparks, motes and crimson sparks add nothing once the list
// holds 420, while an impact can still bring it to 421. From there neither a frost impact nor a
// direct add gets in. New particles are turned away and old ones are not overwritten.
TEST_F(FxTest, ParticleCapStopsSpawnersWithoutReplacingAnything) {
    FxElementsState& e = fx();
    // One below 420, with a life of 50 s so that these outlast the 2 s step further down. Their x
    // of 1 identifies them at the front of the list.
    for (int i = 0; i < 419; ++i) game->addBattleParticle(1, 1, 0, 0, 50.0f, 1, 6, 0);
    game->burstVioletSparks(100, 100, 5, 1.0f);
    EXPECT_EQ(e.battleParticles.size(), 420u) << "exactly one streak fits";
    EXPECT_EQ(countKind(e, 12), 1);
    game->addLightMote(100, 100, 1.0f, 0);
    game->burstCrimsonSparks(100, 100, 3, 1.0f, 0);
    EXPECT_EQ(e.battleParticles.size(), 420u) << "motes and sparks stop below 420";
    game->burstImpact(100, 100, true, 1.0f);
    EXPECT_EQ(e.battleParticles.size(), 421u) << "an impact still adds one, then skips the rest";
    EXPECT_EQ(e.battleRings.size(), 1u) << "rings and glows have no cap";
    game->burstFrostImpact(100, 100, true, 1.0f);
    game->addBattleParticle(1, 1, 0, 0, 1.0f, 1, 0, 0);
    EXPECT_EQ(e.battleParticles.size(), 421u);
    EXPECT_EQ(e.battleParticles.front().x, 1.0f) << "the oldest are kept";
    // The shake adds up but is clamped. In the burst table a big impact gives 0.9 and a big frost
    // impact 0.8, which would be 1.7 together.
    EXPECT_FLOAT_EQ(e.battleShake, 1.0f) << "two impacts raise the shake to at most 1";
    // Once older ones expire there is room again.
    moveBattleParticles(e, 2.0f);
    // The streak and the impact particle have run out within 2 s, which leaves the 419 long-lived
    // ones and room for one more streak.
    EXPECT_EQ(e.battleParticles.size(), 419u);
    game->burstVioletSparks(100, 100, 5, 1.0f);
    EXPECT_EQ(e.battleParticles.size(), 420u);
}

// A step first moves the particle by its old speed, then applies drag as v * (1 - drag * dt), then
// adds gravity or subtracts lift times dt. Down is positive. For kind 17, vy goes from 10 to 10 *
// 0.9 - 1 = 8. Where two drags are given, they belong to the sideways and the vertical speed in
// that order.
TEST_F(FxTest, MotionRulesPerKind) {
    struct Case {
        int kind;
        float vx, vy;
        float wantVx, wantVy;  // after one step of 0.1 s
    };
    const float dt = 0.1f;
    const Case cases[] = {
        {0, 100, 0, 100 * (1 - 0.22f), -8.6f},                // drag 2.2 / 1.8, lift 86
        {1, 50, 0, 50, 40},                                   // gravity 400
        {2, 100, 100, 90, 94},                                // drag 1 / 0.6
        {3, 0, 10, 0, 10 * (1 - 0.18f) - 3},                  // lift 30
        {4, 100, 0, 94, 32},                                  // gravity 320, drag 0.6
        {6, 0, 0, 0, 6},                                      // gravity 60
        {7, 100, 0, 92, 11},                                  // gravity 110, drag 0.8
        {9, 0, 0, 0, 38},                                     // gravity 380
        {10, 0, 0, 0, -4},                                    // lift 40
        {11, 0, 0, 0, 3},                                     // gravity 30
        {17, 100, 10, 85, 10 * 0.9f - 1},                     // drag 1.5 / 1, lift 10
        {18, 0, 0, 0, 42},                                    // gravity 420
        {19, 100, 10, 88, 10 * 0.9f - 2},                     // drag 1.2 / 1, lift 20
        {40, 100, 100, 90, 94},                               // unknown: as smoke
    };
    for (const Case& c : cases) {
        FxElementsState& e = fx();
        // Clears the particle of the case before, since all cases share one game and element 0 is
        // read below.
        moveBattleParticles(e, 1000.0f);
        game->addBattleParticle(10, 20, c.vx, c.vy, 1.0f, 2, c.kind, 0);
        moveBattleParticles(e, dt);
        ASSERT_EQ(e.battleParticles.size(), 1u) << c.kind;
        const BattleParticle& p = e.battleParticles[0];
        EXPECT_NEAR(p.x, 10 + c.vx * dt, 1e-4f) << c.kind << ": moves by the old speed first";
        EXPECT_NEAR(p.y, 20 + c.vy * dt, 1e-4f) << c.kind;
        EXPECT_NEAR(p.life, 0.9f, 1e-5f) << c.kind;
        EXPECT_NEAR(p.vx, c.wantVx, 1e-3f) << c.kind;
        EXPECT_NEAR(p.vy, c.wantVy, 1e-3f) << c.kind;
    }
    // Swaying kinds set their sideways speed from position and life.
    moveBattleParticles(fx(), 1000.0f);
    // It starts with no sideways speed, so x is still 10 after the step. The formula uses the life
    // that remains after the step, 0.9, which gives sin(32.7) * 18, or about 17.3.
    game->addBattleParticle(10, 20, 0, 0, 1.0f, 2, 5, 0);
    moveBattleParticles(fx(), dt);
    EXPECT_NEAR(fx().battleParticles[0].vx, std::sin((10.0f + 0.9f) * 3.0f) * 18.0f, 1e-3f);
}

// Draws one particle at a time on black and compares hues. Some kinds are looked at halfway
// through their life, after a step of 0.5 s.
TEST_F(FxTest, ParticleKindsShowTheirColours) {
    struct Case {
        int kind, variant;
        float age;  // seconds of a 1 s life already spent
        FxRgb hue;
    };
    // Streak kinds move fast to the right, so their tail reaches back to x 145.
    const Case cases[] = {
        {0, 0, 0.5f, {255, 122, 32}},  {1, 1, 0.0f, {255, 160, 48}},   {3, 0, 0.5f, {159, 227, 255}},
        {4, 1, 0.0f, {159, 227, 255}}, {6, 0, 0.0f, {255, 191, 90}},   {7, 2, 0.0f, {255, 61, 139}},
        {8, 0, 0.5f, {255, 122, 182}}, {9, 0, 0.0f, {127, 240, 196}},  {10, 0, 0.5f, {47, 199, 149}},
        {11, 0, 0.0f, {255, 211, 107}}, {12, 2, 0.0f, {160, 96, 255}}, {13, 2, 0.0f, {160, 96, 255}},
        {14, 3, 0.0f, {255, 211, 107}}, {15, 2, 0.5f, {160, 96, 255}}, {15, 4, 0.5f, {255, 211, 107}},
        {16, 1, 0.0f, {198, 255, 74}},  {17, 2, 0.5f, {95, 214, 189}},  {18, 2, 0.0f, {255, 74, 58}},
        {19, 2, 0.0f, {255, 74, 58}},   {20, 2, 0.5f, {255, 130, 40}},  {21, 13, 0.0f, {155, 77, 255}},
        {22, 2, 0.5f, {125, 255, 154}}, {23, 1, 0.0f, {255, 106, 85}},
    };
    for (const Case& c : cases) {
        FxElementsState& e = fx();
        moveBattleParticles(e, 1000.0f);
        // Streaks are sampled at 145, behind their head at 160. All of them have age 0 in the
        // table, because at this speed a step of 0.5 s would carry them 500 units away.
        const bool streak = c.kind == 1 || c.kind == 12 || c.kind == 18 || c.kind == 21;
        game->addBattleParticle(160, 120, streak ? 1000.0f : 0.0f, 0, 1.0f, 8, c.kind, c.variant);
        // Position is updated from the old speed, which is 0 here, so even kinds with gravity or
        // lift are still at 160, 120 after this single step.
        if (c.age > 0) moveBattleParticles(e, c.age);  // starts still: the step keeps its place
        draw([&] { drawBattleParticleList(canvas(), e); });
        EXPECT_TRUE(sameHue(at(streak ? 145 : 160, 120), c.hue)) << "kind " << c.kind << " variant " << c.variant;
        // A far corner must stay black, so a draw that floods the whole canvas cannot pass as the
        // right colour.
        EXPECT_EQ(at(40, 40).r, 0) << c.kind;
    }
}

TEST_F(FxTest, SmokeIsUnderEveryOtherKindAndUnknownKindsAreNeverDrawn) {
    FxElementsState& e = fx();
    // Smoke darkens what is behind it, which could not be seen on black. The grey has 128 in each
    // colour channel, and smoke alone must bring the red below 110.
    const std::uint32_t grey = 0xff808080u;
    game->addBattleParticle(160, 120, 0, 0, 1.0f, 10, 6, 0);  // gold spark, then smoke over it in the list
    game->addBattleParticle(160, 120, 0, 0, 1.0f, 10, 2, 0);
    draw([&] { drawBattleParticleList(canvas(), e); }, grey);
    // Copied, because the next draw replaces the pixels it is compared with.
    const std::vector<std::uint8_t> sparkFirst = pixels;
    moveBattleParticles(e, 1000.0f);
    game->addBattleParticle(160, 120, 0, 0, 1.0f, 10, 2, 0);
    game->addBattleParticle(160, 120, 0, 0, 1.0f, 10, 6, 0);
    draw([&] { drawBattleParticleList(canvas(), e); }, grey);
    EXPECT_EQ(sparkFirst, pixels) << "the list order does not matter";
    // The smoke alone darkens the grey.
    moveBattleParticles(e, 1000.0f);
    game->addBattleParticle(160, 120, 0, 0, 1.0f, 10, 2, 0);
    draw([&] { drawBattleParticleList(canvas(), e); }, grey);
    EXPECT_LT(at(160, 120).r, 110);
    // An unknown kind moves and expires but is never drawn.
    moveBattleParticles(e, 1000.0f);
    // Life 0.3 s lasts through one step of 0.2 s but not two. The first step moves it by 10 * 0.2
    // = 2, from 160 to 162.
    game->addBattleParticle(160, 120, 10, 0, 0.3f, 10, 77, 0);
    draw([&] { drawBattleParticleList(canvas(), e); });
    // Counting quads proves that nothing was submitted, whereas black pixels could also come from
    // a particle too faint to see.
    EXPECT_EQ(quads, 0);
    moveBattleParticles(e, 0.2f);
    ASSERT_EQ(e.battleParticles.size(), 1u);
    EXPECT_FLOAT_EQ(e.battleParticles[0].x, 162.0f);
    moveBattleParticles(e, 0.2f);
    EXPECT_TRUE(e.battleParticles.empty());
}

// The first particle's life equals the step, so it lands exactly on 0 and must go at once. The one
// behind it in the list must survive that removal unharmed, with its own position and life.
TEST_F(FxTest, ParticleRunningOutInItsStepIsNotDrawn) {
    FxElementsState& e = fx();
    game->addBattleParticle(160, 120, 0, 0, 0.1f, 10, 6, 0);
    game->addBattleParticle(100, 120, 0, 0, 0.5f, 10, 6, 0);
    moveBattleParticles(e, 0.1f);
    ASSERT_EQ(e.battleParticles.size(), 1u) << "life exactly 0 is gone";
    draw([&] { drawBattleParticleList(canvas(), e); });
    EXPECT_EQ(at(160, 120).r, 0);
    EXPECT_GT(at(100, 120).r, 100) << "the other keeps its place and shows";
}

// Rings and glows age while they are drawn, and one that runs out in a frame is still drawn in it
// before it leaves the list. The frame after that has nothing left to draw.
TEST_F(FxTest, RingsAndGlowsDrawOnceMoreThenLeave) {
    FxElementsState& e = fx();
    const std::uint32_t grey = 0xff808080u;
    game->burstImpact(160, 120, true, 2.0f);  // hot ring of radius 58, life 2.2
    game->burstFrostImpact(60, 200, false, 1.0f);
    // Drops the particles of both bursts. The rings remain even after such a long step, because
    // this call does not age them.
    moveBattleParticles(e, 1000.0f);
    ASSERT_EQ(e.battleRings.size(), 2u);
    draw([&] { drawBattleRings(canvas(), e, 0.05f); }, grey);
    const FxPx scorch = at(160, 120);
    EXPECT_LT(scorch.r, 100) << "the hot ring scorches the ground";
    // 0.75 of the radius 58 is 43.5, hence the sample 43 to the right of the centre. The frost
    // ring below has radius 42, so its sample sits at 31.
    EXPECT_TRUE(sameHue(at(160 + 43, 120), FxRgb{255, 160, 48})) << "ember arc at 0.75 of the radius";
    const FxPx frost = at(60 + 31, 200);
    EXPECT_GT(frost.b, frost.r) << "cold ring";
    EXPECT_GT(frost.b, 160);
    // The frame in which a ring runs out still draws it; the next one does not.
    draw([&] { drawBattleRings(canvas(), e, 5.0f); }, grey);
    EXPECT_GT(quads, 0);
    EXPECT_TRUE(e.battleRings.empty());
    draw([&] { drawBattleRings(canvas(), e, 0.05f); }, grey);
    EXPECT_EQ(quads, 0);
    // Glows stay at full strength for their first quarter.
    game.reset();
    // A new game also clears the glows left by the two impacts above, so the list holds just the
    // one under test.
    makeGame();
    FxElementsState& f = fx();
    game->burstFrostImpact(60, 200, false, 1.0f);
    ASSERT_EQ(f.battleGlows.size(), 1u);
    draw([&] { drawBattleGlows(canvas(), f, 0.05f); });
    // Sampled 30 above the burst point. Multiplying the channels by 4 keeps their ratio, so the
    // comparison is still about hue and not brightness.
    const FxPx first = at(60, 170);
    EXPECT_TRUE(sameHue(FxPx{first.r * 4, first.g * 4, first.b * 4}, FxRgb{143, 216, 255}));
    draw([&] { drawBattleGlows(canvas(), f, 0.05f); });
    // Both short steps must fall within the first quarter of the glow's life; if fading began
    // earlier, the second frame would be darker than the first.
    EXPECT_EQ(at(60, 170).b, first.b);
    draw([&] { drawBattleGlows(canvas(), f, 1.0f); });
    EXPECT_GT(quads, 0);
    EXPECT_TRUE(f.battleGlows.empty());
}

// The bursts start at different heights, 134, 150 and 120, yet all are sampled at 160, 120. Their
// y values are chosen to suit that shared point, so the two must change together.
TEST_F(FxTest, GlowFlagsPickTheirColours) {
    struct Case {
        void (*spawn)(Game&);
        FxRgb hue;
    };
    const Case cases[] = {
        {[](Game& g) { g.burstImpact(160, 134, false, 1.0f); }, {255, 138, 48}},
        {[](Game& g) { g.burstFrostImpact(160, 150, false, 1.0f); }, {143, 216, 255}},
        {[](Game& g) { g.burstHearts(160, 120, 0.5f, 1.0f); }, {255, 138, 192}},
    };
    for (const Case& c : cases) {
        FxElementsState& e = fx();
        // The glow of the case before would mix its colour into this one, and moving the particles
        // alone would not remove it.
        expireAll(*this, e);
        c.spawn(*game);
        // A very short step, so the glow is sampled near the start of its life.
        draw([&] { drawBattleGlows(canvas(), e, 0.01f); });
        const FxPx p = at(160, 120);
        EXPECT_TRUE(sameHue(FxPx{p.r * 4, p.g * 4, p.b * 4}, c.hue));
    }
}

}  // namespace
}  // namespace qz::test
