// The frame-sequence effect queues: which buff, heal and hit effects are
// queued and how, repeats held back, the standing cap, projectiles and
// full-screen effects, pruning, the frame loader and the measured frame box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/battle/skillfx/SkillFxFixture.h"

namespace qz::test {
namespace {

using nlohmann::json;

using SkillFxQueuesTest = SkillFxTest;

// Each case sends one effect through queueBuffFx and reads the newest standing entry. The element
// can pick a variant of 418 by adding its digit: element 3 gives 4183, while 0 and 7 leave plain
// 418. A critical hit gives mode 1 for effect 320 but leaves effect 33 at mode 0. The kind matters
// too: skill 1010 shows effect 33 as a hit and nothing as a buff.
TEST_F(SkillFxQueuesTest, BuffHealAndHitEffectsFollowTheSkillTables) {
    const struct {
        const char* name;
        int position, skill;
        const char* kind;
        bool critical;
        int element;
        int effect, mode;  // effect 0: nothing queued
        double delay;
    } cases[] = {
        {"buff effect of the buff list", 3, 1990, "buff", false, 0, 11, 0, 0.0},
        {"buff kind outside the buff list", 3, 1010, "buff", false, 0, 0, 0, 0.0},
        {"the same effect as a hit", 3, 1010, "hit", false, 0, 33, 0, 0.0},
        {"critical variant of 320", 4, 1726, "hit", true, 0, 320, 1, 0.0},
        {"plain 320", 5, 1727, "hit", false, 0, 320, 0, 0.0},
        {"critical of another effect", 6, 1010, "hit", true, 0, 33, 0, 0.0},
        {"element 3 of 418", 3, 1789, "hit", false, 3, 4183, 0, 0.0},
        {"element 0 of 418", 4, 1793, "hit", false, 0, 418, 0, 0.0},
        {"element 7 of 418", 5, 40101, "hit", false, 7, 418, 0, 0.0},
        {"delayed heal", 3, 1892, "heal", false, 0, 424, 0, 0.05},
        {"skill with a full-screen effect", 3, 1851, "hit", false, 0, 0, 0, 0.0},
        {"skill without an effect", 3, 1998, "hit", false, 0, 0, 0, 0.0},
        {"unknown kind", 3, 1990, "burst", false, 0, 0, 0, 0.0},
        {"no position", -1, 1990, "hit", false, 0, 0, 0, 0.0},
        {"no skill", 3, 0, "hit", false, 0, 0, 0, 0.0},
    };
    startGame();
    for (const auto& c : cases) {
        advance(1.3);  // past the repeat gap of any earlier case
        // The queue is not emptied between cases, so growth is measured per case. The nine cases
        // that queue something stay below the cap of 24, at which the size would stop growing.
        const std::size_t before = fx().standing.size();
        game->queueBuffFx(c.position, c.skill, c.kind, c.critical, c.element);
        // With nothing queued, back() would be an earlier case's entry, so the field checks are
        // skipped.
        if (c.effect == 0) {
            EXPECT_EQ(fx().standing.size(), before) << c.name;
            continue;
        }
        ASSERT_EQ(fx().standing.size(), before + 1) << c.name;
        const SheetFx& s = fx().standing.back();
        EXPECT_EQ(s.position, c.position) << c.name;
        EXPECT_EQ(s.effectId, c.effect) << c.name;
        EXPECT_EQ(s.mode, c.mode) << c.name;
        EXPECT_FALSE(s.fromSkill) << c.name;
        // The delay is kept beside the start and not added to it: for the heal, start is still the
        // current time and delay is 0.05.
        EXPECT_DOUBLE_EQ(s.start, game->gameTime) << c.name;
        EXPECT_DOUBLE_EQ(s.delay, c.delay) << c.name;
        // Queueing alone marks the effect's frames as requested; the test makes no loadSkillEffect
        // call.
        EXPECT_TRUE(fx().requestedEffects.count(c.effect)) << c.name;
    }
}

// A repeat is the same effect on the same position through queueBuffFx. The call 0.5 s after the
// first is refused, the one 1.3 s after it is accepted.
TEST_F(SkillFxQueuesTest, TheSameHealWithinTheGapShowsOnce) {
    startGame();
    game->queueBuffFx(3, 1892, "heal", false, 0);
    advance(0.5);
    game->queueBuffFx(3, 1892, "heal", false, 0);  // held back
    game->queueBuffFx(4, 1892, "heal", false, 0);  // another combatant
    game->queueSkillFx(3, 424, 0);                 // a skill's own effect is not a repeat
    ASSERT_EQ(fx().standing.size(), 3u);
    advance(0.8);
    game->queueBuffFx(3, 1892, "heal", false, 0);  // 1.3 s after the first
    ASSERT_EQ(fx().standing.size(), 4u);
    EXPECT_FALSE(fx().standing.back().fromSkill);
    // Index 2 is the skill's entry because the refused heal took no slot: heal on 3, heal on 4,
    // then the skill.
    EXPECT_TRUE(fx().standing[2].fromSkill);
}

TEST_F(SkillFxQueuesTest, StandingEffectsKeepTheNewestTwentyFour) {
    startGame();
    game->queueSkillFx(3, 0, 0);
    game->queueSkillFx(-1, 10001, 0);
    EXPECT_TRUE(fx().standing.empty());
    // The 25th call pushes out the oldest entry, i = 0, which leaves i = 1 at the front. The last
    // is i = 24: position 24 % 20 = 4, mode 24 % 4 = 0. Calls 20 to 24 reuse positions 0 to 4 with
    // the same effect at the same moment and still count, since queueSkillFx holds no repeats
    // back.
    for (int i = 0; i < 25; ++i) game->queueSkillFx(i % 20, 10001, i % 4);
    ASSERT_EQ(fx().standing.size(), 24u);
    EXPECT_EQ(fx().standing.front().position, 1);
    EXPECT_EQ(fx().standing.back().position, 4);
    EXPECT_EQ(fx().standing.back().mode, 0);
    EXPECT_TRUE(fx().standing.back().fromSkill);
}

TEST_F(SkillFxQueuesTest, ProjectilesAndScreenEffectsStartAfterTheirLeadAndArePruned) {
    startGame();
    advance(1.0);
    const double now = game->gameTime;
    // A projectile whose origin is also its target is refused, and so is effect 0; only the third
    // call queues.
    game->queueProjectileFx(2, 2, 435);
    game->queueProjectileFx(2, 12, 0);
    game->queueProjectileFx(2, 12, 435);
    ASSERT_EQ(fx().projectiles.size(), 1u);
    // The lead is already inside start, unlike a standing effect's delay, so the flight is timed
    // from 0.39 s after queueing.
    EXPECT_NEAR(fx().projectiles[0].start, now + 0.39, 1e-9);
    game->queueScreenFx(1851);
    game->queueScreenFx(1852);  // the same effect 403 is already queued
    game->queueScreenFx(1990);  // no full-screen effect
    ASSERT_EQ(fx().screens.size(), 1u);
    EXPECT_EQ(fx().screens[0].effectId, 403);
    EXPECT_NEAR(fx().screens[0].start, now + 0.48, 1e-9);
    game->queueSkillFx(3, 10001, 0);

    advance(0.6);  // the standing effect (0.65 s) still shows
    game->pruneSkillFx();
    EXPECT_EQ(fx().standing.size(), 1u);
    advance(0.1);
    game->pruneSkillFx();
    EXPECT_TRUE(fx().standing.empty());
    EXPECT_EQ(fx().projectiles.size(), 1u);
    advance(1.0);  // 1.7 s: the projectile is 1.31 s into its flight, the screen effect 1.22 s into 1.1 s
    game->pruneSkillFx();
    EXPECT_EQ(fx().projectiles.size(), 1u);
    EXPECT_TRUE(fx().screens.empty());
    // This makes 2.05 s since queueing, or 1.66 s into the flight, and the projectile that
    // outlived the prune at 1.31 s is dropped.
    advance(0.35);
    game->pruneSkillFx();
    EXPECT_TRUE(fx().projectiles.empty());
}

TEST_F(SkillFxQueuesTest, EffectsOffQueueNoProjectilesScreensOrBuffsButKeepSkillEffects) {
    startGame({{"opt", {{"noSkillFx", true}}}});
    game->queueProjectileFx(2, 12, 435);
    game->queueScreenFx(1851);
    // Skill 1010 as a hit queues effect 33 when effects are on, so the empty queue below comes
    // from the option.
    game->queueBuffFx(3, 1010, "hit", false, 0);
    EXPECT_TRUE(fx().projectiles.empty());
    EXPECT_TRUE(fx().screens.empty());
    EXPECT_TRUE(fx().standing.empty());
    game->queueSkillFx(3, 10001, 0);  // its callers decide
    EXPECT_EQ(fx().standing.size(), 1u);
}

TEST_F(SkillFxQueuesTest, TheLoaderAsksForEveryFrameOnceOrEveryOtherAtTheLowLevel) {
    const struct {
        int fxLevel, effect;
        std::vector<int> frames;
    } cases[] = {
        {2, 10001, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {0, 10001, {1, 3, 5, 7, 9, 11}},
        {0, 999, {3, 5, 7, 9, 11, 13, 15}},
    };
    for (const auto& c : cases) {
        startGame({{"fxLevel", c.fxLevel}});
        game->loadSkillEffect(c.effect);
        game->loadSkillEffect(c.effect);
        std::vector<int> asked;
        // The scan runs past the last frames, 12 for effect 10001 and 15 for 999, so a request
        // beyond the end would show up in the list.
        for (int k = 1; k <= 20; ++k)
            if (game->images.count(skillFxFramePath(c.effect, k))) asked.push_back(k);
        EXPECT_EQ(asked, c.frames) << "level " << c.fxLevel << " effect " << c.effect;
        // Effect 10001 is loaded at both levels; a new game per case keeps the frames asked for at
        // level 2 out of the level 0 result.
        game.reset();
    }
}

// Odd frames show a figure over source columns 60 to 200, whose middle is 130. The even frames
// move the union's centre to 120, so the box depends on which frames the level plays.
TEST_F(SkillFxQueuesTest, TheFrameBoxWaitsForEveryFrameThenStays) {
    const struct {
        int fxLevel;
        float centreX, centreY, bottom;
    } cases[] = {
        {2, 120.0f, 96.0f, 160.0f},  // odd and even frames: their union
        {0, 130.0f, 96.0f, 160.0f},  // the every-other clock shows odd frames only
    };
    for (const auto& c : cases) {
        startGame({{"fxLevel", c.fxLevel}});
        game->queueSkillFx(3, 10001, 0);
        EXPECT_EQ(game->skillFxFrameBox(10001), nullptr) << "frames still loading";
        ASSERT_TRUE(loadFrames(10001));
        const SkillFxBox* box = game->skillFxFrameBox(10001);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->sourceWidth, 240);
        EXPECT_EQ(box->sourceHeight, 192);
        EXPECT_FLOAT_EQ(box->centreX, c.centreX);
        EXPECT_FLOAT_EQ(box->centreY, c.centreY);
        EXPECT_FLOAT_EQ(box->bottom, c.bottom);
        // The same pointer comes back, so the box is measured once and then kept for the effect.
        EXPECT_EQ(game->skillFxFrameBox(10001), box);
        game.reset();
    }
}

}  // namespace
}  // namespace qz::test
