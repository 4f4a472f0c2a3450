// The round playback driven through the battle events and the per-frame
// battle driver: draw states and motion, step values, play-list timing, the
// step player's kinds, the floating texts and the buff icons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "game/Game.h"
#include "hud/settings/Settings.h"
#include "tests/battle/bcore/BattleFixture.h"
#include "tests/support/LogCapture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Plays hand-written rounds on an open battle and checks the state that playback leaves behind. A
// round is an array of groups and a group an array of steps, which stepOf builds with their values
// under "sSObj". The fixture hands a round to the play list, then moves the clock and runs single
// battle frames, so a group starts only in a frame at or after its due time. At battle speed 1 the
// step times are divided by 1.5, which is where the odd looking seconds come from. In a hit step,
// kind 5, "sid" is the one who is hurt and "tid" the one who struck.
json stepOf(int bid, int sid, int tid, json values = json::object()) {
    return {{"bid", bid}, {"sid", sid}, {"tid", tid}, {"sSObj", std::move(values)}};
}

// Each test begins with the usual fighters in an open battle and the ready command already sent.
// Tests that need other fighters call startBattle again.
class Playback : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        startBattle(usualFighters());
        cmdReady(1);
    }
    PlaybackState& p() { return b().playback; }
    // One frame of the battle driver after the clock moved on.
    void tick(double dt = 0.0) {
        // The clock has to move before the frame, because the frame decides by the clock what is
        // due. With the default of 0 the frame runs at the same instant, which is how play()
        // starts the first group without losing time.
        if (dt > 0.0) advance(dt);
        game->syncBattle();
    }
    // Plays one round and its first due groups now.
    void play(const json& groups) {
        playList(groups);
        tick();
    }
    double now() const { return game->gameTime; }
    const Combatant& at(int pos) { return b().combatants.at(pos); }
    // The pointers lead into the live text list, so they must be read before another step or frame
    // adds or removes a text.
    std::vector<const BattleFloatText*> textsAt(int pos) {
        std::vector<const BattleFloatText*> out;
        for (const BattleFloatText& t : p().battleTexts)
            if (t.position == pos) out.push_back(&t);
        return out;
    }
};

// ---- draw state and motion ----

TEST_F(Playback, PositionWithoutDrawStateIsTheSlotAndCreatesNone) {
    float sx = 0, sy = 0, x = 1, y = 1;
    ASSERT_TRUE(game->battleSlotPos(at(1), sx, sy));
    EXPECT_TRUE(game->battleActorPos(at(1), x, y));
    EXPECT_FLOAT_EQ(x, sx);
    EXPECT_FLOAT_EQ(y, sy);
    // Looking the position up with count adds no entry, so the check cannot create the state it
    // wants absent.
    EXPECT_EQ(p().battleActorStates.count(1), 0u);
}

TEST_F(Playback, SlidesStartWhereTheCombatantIsAndNeverJump) {
    // A duration of 0 puts the offset at its goal at once, with no frame in between.
    game->slideBattleActor(0, 20.0f, -10.0f, 0.0, 0);
    float x = 0, y = 0;
    game->battleSlideOffset(game->battleActorState(0), x, y);
    EXPECT_FLOAT_EQ(x, 20.0f);
    EXPECT_FLOAT_EQ(y, -10.0f);

    game->slideBattleActor(1, 40.0f, 0.0f, 1.0, 1);
    advance(0.5);
    // This slide is requested while the first still runs from 0 to 40. It has to start at the
    // offset reached so far, 40 * 0.5 = 20; starting at 40 or at 0 would make the figure jump.
    game->slideBattleActor(1, 0.0f, 0.0f, 1.0, 1);  // halfway of a smoothstep: 20
    const BattleActorState& st = game->battleActorState(1);
    EXPECT_NEAR(st.slideFromX, 20.0f, 1e-3f);
    advance(1.0);
    game->battleSlideOffset(st, x, y);
    EXPECT_FLOAT_EQ(x, 0.0f);
}

TEST_F(Playback, DodgeHopsOutAndBackAndStrikePulses) {
    // The one who dodges is "sid" 0, so the hop is read from that position and not from 10.
    play(json::array({json::array({stepOf(10140, 0, 10)})}));
    const BattleActorState& hop = game->battleActorState(0);
    EXPECT_DOUBLE_EQ(hop.stepOutStart, now());
    EXPECT_NEAR(hop.stepOutTime, 0.113, 1e-9);  // scaled(170, 80) at s = 1.5
    EXPECT_NEAR(hop.stepBackTime, 0.12, 1e-9);
    float sx = 0, sy = 0, x = 0, y = 0;
    game->battleSlotPos(at(0), sx, sy);
    advance(0.113);
    game->battleActorPos(at(0), x, y);
    EXPECT_GT(std::fabs(x - sx) + std::fabs(y - sy), 1.0f) << "at the full hop";
    // The way out takes 0.113 s and the way back 0.12 s, so 0.313 s after the start the figure is
    // on its slot again.
    advance(0.2);
    game->battleActorPos(at(0), x, y);
    EXPECT_NEAR(x, sx, 1e-3f);
    EXPECT_NEAR(y, sy, 1e-3f);

    // The striker's scale pulse: 1 at its start, 1.14 at most, 1 after 0.36 / s.
    play(json::array({json::array({stepOf(3, 1, -1)})}));
    const BattleActorState& striker = game->battleActorState(1);
    ASSERT_GE(striker.pulseStart, 0.0);
    float dx = 1, dy = 1, scale = 0, peak = 0;
    // The pulse lasts 0.36 / 1.5 = 0.24 s. Sampling it every 4 ms comes close enough to the top to
    // find the peak within 0.01, and the motion must stay without a sideways offset throughout.
    for (double t = 0.0; t < 0.24; t += 0.004) {
        game->battleMotionOffset(striker, dx, dy, scale);
        peak = std::max(peak, scale);
        EXPECT_EQ(dx, 0.0f);
        advance(0.004);
    }
    EXPECT_NEAR(peak, 1.14f, 0.01f);
    advance(0.01);
    game->battleMotionOffset(striker, dx, dy, scale);
    EXPECT_EQ(scale, 1.0f);
    tick();
    // The scale is already back at 1 by the clock, and the frame then resets the start to -1, the
    // mark for no pulse.
    EXPECT_EQ(striker.pulseStart, -1.0) << "the pulse lapses after 0.36 / s";
}

TEST_F(Playback, StepValuesApplyInTheirOrder) {
    const struct {
        json values;
        double hp, hpMax, mp, sp;
        bool dead;
    } rows[] = {
        {{{"rHp", 0}}, 0, 60, 0, 0, true},
        {{{"hpMax", 0}, {"rHp", 12}}, 12, 1, 0, 0, false},
        {{{"uHp", 40}, {"uMp", 5}, {"hMp", 9}}, 40, 60, 9, 0, false},
        {{{"uSp", 1}, {"hSp", 2}, {"rtSp", 3}}, 60, 60, 0, 3, false},
        {{{"uHp", -5}}, -5, 60, 0, 0, true},
    };
    // Position 0 starts with 60 of 60 hp. A maximum of 0 is raised to 1, yet hp 12 is not cut down
    // to it; "hMp" 9 wins over "uMp" 5, and "rtSp" 3 over both other sp keys. A value of -5 is
    // stored as it is and counts as dead. The battle is started anew for each row so that no row
    // inherits the values of the one before.
    for (const auto& r : rows) {
        startBattle(usualFighters());
        game->applyCombatantState(0, r.values);
        EXPECT_DOUBLE_EQ(at(0).hp, r.hp) << r.values.dump();
        EXPECT_DOUBLE_EQ(at(0).hpMax, r.hpMax) << r.values.dump();
        EXPECT_DOUBLE_EQ(at(0).mp, r.mp) << r.values.dump();
        EXPECT_DOUBLE_EQ(at(0).sp, r.sp) << r.values.dump();
        EXPECT_EQ(at(0).dead, r.dead) << r.values.dump();
        // A combatant without a draw state counts as not dead here. The entry is looked for first,
        // and the state is read only if it exists.
        EXPECT_EQ(p().battleActorStates.count(0) > 0 && game->battleActorState(0).dead, r.dead) << r.values.dump();
    }
    // An already fallen combatant stays at 0 through "uHp"; "rHp" revives.
    startBattle(usualFighters());
    game->applyCombatantState(0, {{"rHp", 0}});
    EXPECT_EQ(game->battleActorState(0).fadeBase, -1.0);
    // "uHp" cannot raise the dead: the 30 is ignored and hp stays 0. Only the "rHp" further down
    // brings the combatant back.
    game->applyCombatantState(0, {{"uHp", 30}});
    EXPECT_EQ(at(0).hp, 0.0);
    game->applyCombatantState(0, {{"rHp", 30}});
    EXPECT_FALSE(at(0).dead);
    EXPECT_FALSE(game->battleActorState(0).dead);
    EXPECT_EQ(game->battleActorState(0).opacity, 1.0f) << "a revived combatant shows again";
    // Neither values that are no object nor a position without a combatant may do harm; position 7
    // must not even gain a draw state.
    game->applyCombatantState(0, "lixo");
    game->applyCombatantState(7, {{"rHp", 0}});
    EXPECT_EQ(p().battleActorStates.count(7), 0u);
}

// ---- play list and timing ----

TEST_F(Playback, GroupsStartOnTimeAndTheRoundEnds) {
    // "delay" 750 lasts round(750 / 1.5) = 500 ms in a battle at speed 1.
    auto timed = [](int sid) { return json{{"bid", 3}, {"sid", sid}, {"tid", -1}, {"delay", 750}, {"sSObj", json::object()}}; };
    const double start = now();
    play(json::array({json::array({timed(0)}), json::array(), json::array({timed(1)}), json::array({timed(10)})}));
    // Three groups of 0.5 s make 1.5 s, and the empty group adds nothing.
    EXPECT_NEAR(p().roundEndAt - start, 1.5, 1e-9);
    EXPECT_DOUBLE_EQ(game->battleActorState(0).motionStart, start);
    // The cursor counts the groups already started, so it stands at 1 while the first one plays.
    EXPECT_EQ(p().playCursor, 1u);
    tick(0.49);
    EXPECT_EQ(p().playCursor, 1u);
    // At 0.51 s the empty second group and the third one both start, which moves the cursor from 1
    // to 3 in a single frame.
    tick(0.02);
    EXPECT_EQ(p().playCursor, 3u) << "the empty group lets the next start in the same frame";
    EXPECT_EQ(game->battleActorState(1).motion, 2);
    tick(0.5);
    EXPECT_EQ(game->battleActorState(10).motion, 2);
    EXPECT_TRUE(b().playing);
    tick(0.5);
    EXPECT_FALSE(b().playing);

    // An empty play list ends at once.
    EXPECT_DOUBLE_EQ(game->startPlayList(json::array()), now());
    EXPECT_DOUBLE_EQ(game->startPlayList("lixo"), now());
}

TEST_F(Playback, BulletsLengthenTheirGroupUnlessEffectsAreOff) {
    const json group = json::array({json{{"bid", 3}, {"sid", 0}, {"delay", 750},
                                         {"sSObj", {{"bulletEffId", 999999}}}}});
    // The group lasts as long as its longest part. The step takes 750 / 1.5 = 500 ms, but the
    // bullet takes 970 / 1.5 = 647 ms and decides.
    EXPECT_NEAR(game->playGroupDuration(group), 0.647, 1e-9);
    game->battleSpeedChanged("10");
    EXPECT_NEAR(game->playGroupDuration(group), 0.431, 1e-9) << "round(970 / 2.25) = 431 ms beats the step's 333";
    EXPECT_NEAR(game->battleStepDuration(json{{"bid", 99}}), 0.107, 1e-9);
    // The table below holds times for the divisor 1.5, so the speed has to go back to 1 first.
    game->battleSpeedChanged("1");
    const struct {
        json step;
        double seconds;
    } rows[] = {
        {{{"bid", 3}, {"delay", 100}}, 0.127}, {{{"bid", 3}, {"delay", 5000}}, 1.067}, {{{"bid", 99}}, 0.16},
        {{{"bid", 5}}, 0.307}, {{{"bid", 10130}}, 0.867}, {{{"bid", 10500}, {"sSObj", {{"captureRatio", 5}}}}, 0.507},
        {{{"bid", 3}, {"sSObj", {{"fleeFail", "1"}}}}, 0.933}, {{{"bid", 7}}, 0.253}, {json("lixo"), 0.16},
    };
    // Delays are held within bounds before they count: 100 comes out at 127 ms instead of 67, and
    // 5000 at 1067 ms instead of 3333. An unknown kind and a step that is no object share the same
    // 160 ms, and a "fleeFail" sent as the text "1" still lengthens its step.
    for (const auto& r : rows) EXPECT_NEAR(game->battleStepDuration(r.step), r.seconds, 1e-9) << r.step.dump();
    // The player switches skill effects off in the settings: no bullet flies,
    // so the group lasts as long as its step.
    configAction(*game, "opt", "noSkillFx");
    ASSERT_TRUE(game->prefEnabled("noSkillFx"));
    EXPECT_NEAR(game->playGroupDuration(group), 0.5, 1e-9) << "the step's own 500 ms, no bullet's 647";
}

TEST_F(Playback, ANewRoundSettlesTheUnplayedOne) {
    play(json::array({json::array({stepOf(3, 10, 0)}), json::array({stepOf(5, 0, 10, {{"uHp", 0}})}),
                      json::array({stepOf(4, 0, 10)})}));
    // Only the first group has started, so the "uHp" 0 waiting in the second has not yet been
    // applied.
    ASSERT_FALSE(at(0).dead);
    // Starting a new round applies the values of the groups still waiting before the new list
    // takes over. Without that, position 0 would go on living with hp the server has already taken
    // away.
    play(json::array({json::array({stepOf(3, 15, 1)})}));
    EXPECT_TRUE(at(0).dead) << "the flush applied the values";
    EXPECT_TRUE(game->battleActorState(0).dead);
    // The cursor belongs to the new list, of which one group has started.
    EXPECT_EQ(p().playCursor, 1u);
}

TEST_F(Playback, MalformedStepsAreSkippedWithALogLineAndThePlayGoesOn) {
    // The capture has to exist before the round plays, or the log line would be missed.
    LogCapture log;
    // The first step is no object and the second has no "bid". Both are passed over, but the third
    // step of the same group still plays, and so does the next group.
    play(json::array({json::array({json("lixo"), json{{"sid", 1}}, stepOf(3, 10, 0)}), json::array({stepOf(3, 1, 10)})}));
    EXPECT_TRUE(log.contains("[batalha] passo invalido ignorado")) << log.all();
    EXPECT_EQ(game->battleActorState(10).motion, 2);
    tick(1.0);
    EXPECT_EQ(game->battleActorState(1).motion, 2);
}

TEST_F(Playback, CriticalFreezeHoldsTheRoundBack) {
    const double start = now();
    play(json::array({json::array({stepOf(3, 10, 0)}),
                      json::array({stepOf(5, 0, 10, {{"cri", 1}, {"status", {{"text", "-40"}}}})}),
                      json::array({stepOf(3, 1, 10)})}));
    tick(0.24);  // group 2 at 0.24 s (the strike's 360 ms)
    // The critical hit sets a freeze that covers the striker, 10, and the one hit, 0, in that
    // order.
    ASSERT_GT(p().hitStopUntil, 0.0);
    EXPECT_EQ(p().hitStopPos[0], 10);
    EXPECT_EQ(p().hitStopPos[1], 0);
    const double due = p().nextGroupAt;
    // Ten frames of 13 ms cover 0.13 s, more than the freeze but too little for the third group to
    // start. nextGroupAt therefore still means the same group, and its shift is the freeze alone:
    // 0.085 / 1.5 = 0.057 s, raised to 0.06.
    for (int i = 0; i < 10; ++i) tick(0.013);
    EXPECT_NEAR(p().nextGroupAt - due, 0.06, 1e-6) << "the freeze of max(0.085 / 1.5, 0.06) s";
    EXPECT_EQ(p().hitStopUntil, 0.0);
    EXPECT_GT(b().fxElements.battleShake, 0.5f);
    EXPECT_GT(game->battleActorState(0).hitFlashEnd, start);
}

TEST_F(Playback, FailedFlightFallsRunsBackAndIdles) {
    play(json::array({json::array({stepOf(3, 10, -1, {{"fleeFail", 1}})})}));
    const BattleActorState& st = game->battleActorState(10);
    EXPECT_EQ(st.motion, 1);
    EXPECT_EQ(st.fleePhase, 1);
    // Samples sit close on both sides of each change: the fall starts at 0.30 s, the run back
    // between 0.62 and 0.63 s, and standing still between 0.90 and 0.91 s. Times count from the
    // start of the step, so the loop advances only by the difference from the previous sample.
    const struct {
        double at;
        int motion, phase;
    } phases[] = {{0.29, 1, 1}, {0.30, 5, 2}, {0.62, 5, 2}, {0.63, 1, 3}, {0.9, 1, 3}, {0.91, 0, 0}};
    double t = 0.0;
    for (const auto& ph : phases) {
        tick(ph.at - t);
        t = ph.at;
        EXPECT_EQ(st.motion, ph.motion) << ph.at;
        EXPECT_EQ(st.fleePhase, ph.phase) << ph.at;
    }
}

// ---- the step kinds ----

TEST_F(Playback, ApproachesStopShortOfTheTarget) {
    float ox = 0, oy = 0, tx = 0, ty = 0;
    // Slides are measured from the own slot in the same percent units as the slots, so the goal is
    // the distance between both slots times a factor below 1. A factor of 1 would put the attacker
    // on top of the target.
    game->battleSlotPercent(at(10), ox, oy);
    game->battleSlotPercent(at(0), tx, ty);
    const struct {
        json step;
        float factor;
    } rows[] = {
        {stepOf(2, 10, 0), 0.7f},
        {stepOf(1, 10, 0), 0.92f},
        {json{{"bid", 1}, {"sid", 10}, {"tid", 0}, {"qilinFx", "perto"}}, 0.97f},
        {stepOf(11600, 10, 0), 0.92f},
    };
    // "qilinFx" is read from the step itself, not from its values, and brings a kind 1 approach
    // closer, from 0.92 to 0.97 of the way.
    for (const auto& r : rows) {
        play(json::array({json::array({r.step})}));
        const BattleActorState& st = game->battleActorState(10);
        EXPECT_NEAR(st.slideToX, (tx - ox) * r.factor, 1e-3f) << r.step.dump();
        EXPECT_NEAR(st.slideToY, (ty - oy) * r.factor, 1e-3f) << r.step.dump();
        EXPECT_EQ(p().activeActorPos, 10);
        play(json::array({json::array({stepOf(10080, 10, -1)})}));
        tick(1.0);
    }
    // No target: the approach is skipped.
    play(json::array({json::array({stepOf(1, 1, 9)})}));
    EXPECT_EQ(game->battleActorState(1).slideDuration, 0.0);
}

TEST_F(Playback, CounterChainAndSelfBuff) {
    play(json::array({json::array({stepOf(3, 0, 10, {{"counter", 1}}), stepOf(3, 0, 10, {{"counter", 1}})})}));
    const auto shouts = textsAt(0);
    ASSERT_EQ(shouts.size(), 1u) << "a second shout replaces the first";
    EXPECT_EQ(shouts[0]->text, "CONTRA!");
    EXPECT_EQ(shouts[0]->kind, 4);

    // The first chain sends a stack count of 0 and is kept with 1 stack, so a chain on show has at
    // least one. The second sends no count at all.
    play(json::array({json::array({stepOf(0, 1, -1, {{"chainName", "Fúria"}, {"chainElement", 2}, {"chainStacks", 0}}),
                                   stepOf(0, 0, -1, {{"chainName", "Gelo"}, {"chainElement", 3}})})}));
    // Indexing the map would add a missing chain, so its presence is checked before the fields are
    // read.
    ASSERT_EQ(p().battleChains.count(1), 1u);
    EXPECT_EQ(p().battleChains[1].stacks, 1);
    EXPECT_DOUBLE_EQ(p().battleChains[1].duration, 9.0);
    EXPECT_DOUBLE_EQ(p().battleChains[0].duration, 1800.0);
    play(json::array({json::array({stepOf(0, 0, -1, {{"chainBreak", 1}})})}));
    EXPECT_EQ(p().battleChains.count(0), 0u);

    // An effect number of 0 does not mean no effect: position 1 gets 10013 in its place. The
    // search goes through the whole list because other standing effects may be in it.
    play(json::array({json::array({stepOf(0, 1, -1, {{"selfBuff", 1}, {"selfBuffEff", 0}})})}));
    const auto& standing = b().skillFx.standing;
    EXPECT_TRUE(std::any_of(standing.begin(), standing.end(),
                            [](const SheetFx& fx) { return fx.position == 1 && fx.effectId == 10013; }));
}

TEST_F(Playback, CapturesAndSwaps) {
    LogCapture log;
    play(json::array({json::array({stepOf(10500, 10, 0, {{"captureRatio", 33.5}})})}));
    const auto capture = textsAt(0);
    ASSERT_EQ(capture.size(), 1u);
    // The ratio is cut, not rounded: 33.5 shows as 33%.
    EXPECT_EQ(capture[0]->text, "Capturando... 33%");
    EXPECT_EQ(game->battleActorState(10).motion, 2);
    // The target does not defend at once. The step only notes a time in defendAt, and a later
    // frame starts the motion when that time has come.
    EXPECT_GE(game->battleActorState(0).defendAt, now());
    tick(0.2);
    EXPECT_EQ(game->battleActorState(0).motion, 4) << "the delayed defend";

    play(json::array({json::array({stepOf(99, 0, -1, {{"catchFailed", 1}, {"captureRatio", 33.5}})})}));
    EXPECT_EQ(game->battleActorState(0).defendAt, -1.0);

    // Position 3 holds nobody: nothing swaps. The own pair swaps and swaps back.
    play(json::array({json::array({stepOf(14000, 3, 8)})}));
    EXPECT_TRUE(b().swappedColumns.empty());
    // The row may start out either way round, so the test compares with the earlier value. The
    // second swap names the same pair in reverse order and must restore it.
    const bool before = b().selfRowSwapped;
    play(json::array({json::array({stepOf(14000, 10, 15)})}));
    EXPECT_NE(b().selfRowSwapped, before);
    EXPECT_EQ(game->battleActorState(15).motion, 1);
    play(json::array({json::array({stepOf(14000, 15, 10)})}));
    EXPECT_EQ(b().selfRowSwapped, before);
}

TEST_F(Playback, PetSwitchInResetsTheSlot) {
    play(json::array({json::array({stepOf(10110, 15, 15, {{"petSwitch", 1}, {"psPhase", "out"}})})}));
    EXPECT_EQ(game->battleActorState(15).fadeTo, 0.0f);
    // The second phase puts the new pet's data on the same position. The number 2060 is kept as
    // the text "2060", and "psHp" 0 makes the newcomer dead, yet it still fades in from opacity 0
    // to 1.
    play(json::array({json::array({stepOf(10110, 15, 15,
                                          {{"petSwitch", 1}, {"psPhase", "in"}, {"psInName", "Raposa"},
                                           {"psInRes", 2060}, {"psHpMax", 90}, {"psHp", 0}})})}));
    EXPECT_EQ(at(15).name, "Raposa");
    EXPECT_EQ(at(15).resCode, "2060");
    EXPECT_TRUE(at(15).dead);
    EXPECT_EQ(game->battleActorState(15).opacity, 0.0f);
    EXPECT_EQ(game->battleActorState(15).fadeTo, 1.0f);
}

TEST_F(Playback, OneHitKnockOutOfAPlayerIsMarked) {
    // The player has 50 of 500 hp, so one hit is enough to bring it to 0. The knock-out then has
    // to name position 0 as the killer.
    startBattle({{"0", {{"type", 1}, {"name", "Lobo"}, {"hp", 60}, {"hpMax", 60}}},
                 {"10", {{"type", 2}, {"id", 101}, {"name", "Heroi"}, {"hp", 50}, {"hpMax", 500}}}});
    play(json::array({json::array({stepOf(3, 0, 10)}), json::array({stepOf(5, 10, 0, {{"uHp", 0}})}),
                      json::array({stepOf(4, 10, 0)})}));
    tick(1.0);
    tick(1.0);
    EXPECT_TRUE(p().koFired);
    EXPECT_EQ(p().koKiller, 0);
    EXPECT_EQ(p().actorCountState, 2);
}

// ---- floating texts ----

TEST_F(Playback, StatusTextsTakeTheirKind) {
    const struct {
        int bid;
        json values;
        int kind;
        std::string text;
    } rows[] = {
        {6, {{"rHp", 120}}, 1, "+120"},
        {6, {{"rHp", 120}, {"status", {{"text", "+50"}}}}, 1, "+50"},
        {6, {{"rHp", 120}, {"status", {{"text", "Cura"}}}}, 3, "Cura"},
        {5, {{"status", {{"text", "-35"}}}}, 0, "-35"},
        {10140, {{"status", "-35"}}, 3, "-35"},
        {0, {{"rMp", 7}}, 2, "+7"},
    };
    std::size_t count = 0;
    // A status text takes the place of the number made from "rHp". With "+50" the kind stays 1,
    // while the word "Cura" changes it to 3. The status may also be a bare string instead of an
    // object with "text".
    for (const auto& r : rows) {
        game->addBattleStatusText(1, r.values, r.bid);
        ASSERT_EQ(p().battleTexts.size(), ++count) << r.values.dump();
        EXPECT_EQ(p().battleTexts.back().kind, r.kind) << r.values.dump();
        EXPECT_EQ(p().battleTexts.back().text, r.text) << r.values.dump();
    }
    game->addBattleStatusText(1, json::object(), 5);
    EXPECT_EQ(p().battleTexts.size(), count) << "an empty text is never added";
    // Six texts are already there, so 25 more make 31. The list keeps the newest 24, t1 to t24,
    // and drops the six old ones and t0.
    for (int i = 0; i < 25; ++i) game->addBattleStatusText(0, {{"status", {{"text", "t" + std::to_string(i)}}}}, 7);
    ASSERT_EQ(p().battleTexts.size(), 24u);
    EXPECT_EQ(p().battleTexts.front().text, "t1");
}

TEST_F(Playback, ShieldsAndHitTotals) {
    // An absorbed amount below 1 shows nothing, so no shield text appears for 0.6.
    game->addHitTotalTexts(1, 10, {{"absorbed", 0.6}});
    EXPECT_TRUE(p().battleTexts.empty());
    game->addHitTotalTexts(1, 10, {{"absorbed", 300}, {"shieldBroken", 1}});
    ASSERT_EQ(p().battleTexts.size(), 1u);
    EXPECT_EQ(p().battleTexts[0].text, "300");
    EXPECT_EQ(p().battleTexts[0].label, "ESCUDO QUEBROU");

    auto hit = [](const std::string& text) { return stepOf(5, 1, 10, {{"status", {{"text", text}}}}); };
    // The hits are spread over two groups, and "1a" is no clean number, so it counts neither as a
    // hit nor in the sum: 30 + 45 = 75 from x2.
    play(json::array({json::array({stepOf(3, 10, 1), hit("30")}), json::array({hit("1a"), hit("45")})}));
    // While the second group is still to come there is no total, since its hits would be missing
    // from the sum.
    EXPECT_TRUE(std::none_of(p().battleTexts.begin(), p().battleTexts.end(), [](const auto& t) { return t.kind == 5; }));
    tick(1.0);
    const auto total = std::find_if(p().battleTexts.begin(), p().battleTexts.end(), [](const auto& t) { return t.kind == 5; });
    ASSERT_NE(total, p().battleTexts.end());
    EXPECT_EQ(total->text, "x2");
    EXPECT_EQ(total->label, "TOTAL 75");
}

TEST_F(Playback, OwnPlayerHurtStrength) {
    enterWithHotbar(json::array());
    startBattle(usualFighters());
    const struct {
        std::string text;
        float strength;
    } rows[] = {{"-5", 0.142f}, {"-250", 1.0f}};
    for (const auto& r : rows) {
        // Moving the clock before each hit makes the hurtTime check prove that this very hit wrote
        // the time.
        advance(1.0);
        game->addBattleStatusText(10, {{"status", {{"text", r.text}}}}, 5);
        // Strength does not grow in proportion to the damage: 250 is fifty times 5, but 1.0 is
        // only about seven times 0.142.
        EXPECT_NEAR(p().hurtStrength, r.strength, 1e-4f) << r.text;
        EXPECT_DOUBLE_EQ(p().hurtTime, now());
    }
}

TEST_F(Playback, MarkupShowsTheNewestNumberAndTypesThePetSpeech) {
    // All four steps share one group and so start at the same instant. Of the two plain numbers
    // over position 1 only the later, -22, may reach the markup.
    play(json::array({json::array({stepOf(5, 1, 10, {{"status", {{"text", "-11"}}}}),
                                   stepOf(5, 1, 10, {{"status", {{"text", "-22"}}}}),
                                   stepOf(5, 0, 10, {{"cri", 1}, {"status", {{"text", "-99"}}}}),
                                   stepOf(0, 15, -1, {{"petSpeech", "Olá"}})})}));
    std::string markup;
    game->syncBattleActors(markup);
    EXPECT_EQ(markup.find(">-11<"), std::string::npos) << markup;
    EXPECT_NE(markup.find(">-22</div>"), std::string::npos) << markup;
    EXPECT_NE(markup.find("<div class=\"fl crit\""), std::string::npos) << markup;
    EXPECT_NE(markup.find(">CRÍTICO!</div>-99</div>"), std::string::npos) << markup;
    EXPECT_NE(markup.find("<div class=\"sp\""), std::string::npos) << markup;
    EXPECT_NE(markup.find(">|</div>"), std::string::npos) << "nothing typed yet: " << markup;
    // The samples lie 5 ms past each 40 ms letter. "á" takes two bytes in UTF-8 but has to appear
    // as one letter, since cutting it in half would give broken text. The cursor bar is gone once
    // the line has been complete for a while.
    const struct {
        double at;
        std::string shown;
    } typing[] = {{0.045, ">O|</div>"}, {0.085, ">Ol|</div>"}, {0.125, ">Olá|</div>"}, {0.6, ">Olá</div>"}};
    double t = 0.0;
    for (const auto& ty : typing) {
        advance(ty.at - t);
        t = ty.at;
        game->syncBattleActors(markup);
        EXPECT_NE(markup.find(ty.shown), std::string::npos) << ty.at << " " << markup;
    }
    advance(1.2);
    // The same string is passed in for each frame, so finding no speech box also shows that
    // nothing of the earlier frames stays in it.
    game->syncBattleActors(markup);
    EXPECT_EQ(markup.find("class=\"sp\""), std::string::npos) << markup;
}

TEST_F(Playback, TextsLeaveAfterTheirTime) {
    game->pushBattleText(1, 4, "CONTRA!", "", 0);
    // Together the two frames pin the life of this text between 1.18 s and 1.191 s.
    tick(1.18);
    EXPECT_EQ(p().battleTexts.size(), 1u);
    tick(0.011);
    EXPECT_TRUE(p().battleTexts.empty());
}

// ---- buff icons ----

TEST_F(Playback, BuffIconsShowAfterTheirStep) {
    const json buffs = json::array({{{"buffId", 7}, {"name", "Pele"}, {"negative", false}},
                                    {{"buffId", 8}, {"name", "Veneno"}, {"negative", true}}});
    // The round is handed over without running a frame, unlike with play(), so the buff list
    // arrives before any step has played and has to wait for its steps.
    playList(json::array({json::array({stepOf(3, 10, 1)}), json::array({stepOf(0, 1, -1, {{"buffId", 7}})}),
                          json::array({stepOf(5, 1, 10, {{"skillId", 5}})})}));
    event("onBattleBuffSync", json::array({{{"cList", {{"1", {{"buffs", buffs}}}}}}}));
    ASSERT_TRUE(at(1).buffsPending);
    tick();
    // The strike takes 0.24 s, so after 0.3 s the second group has started. Its step names buff 7,
    // and only that icon may show.
    tick(0.3);
    ASSERT_TRUE(at(1).buffs.is_array());
    ASSERT_EQ(at(1).buffs.size(), 1u) << at(1).buffs.dump();
    EXPECT_EQ(at(1).buffs[0]["buffId"], 7);
    tick(0.3);
    tick(0.25);  // past the hit of any effect the hit queued
    EXPECT_EQ(at(1).buffs.size(), 2u) << "the negative one added after the hit: " << at(1).buffs.dump();
    // Once the round is well past, the list has to equal the one the server sent, in content and
    // in order, with nothing left pending.
    tick(3.5);
    EXPECT_FALSE(at(1).buffsPending);
    EXPECT_EQ(at(1).buffs, buffs);
}

}  // namespace
}  // namespace qz::test
