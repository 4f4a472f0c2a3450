// Which scripted skill effects a played step starts, on whom, for how long,
// with which flag and count; the cap of six; the angel's aura timetable; the
// effects preference; the speed factor; the screenshot schedule.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/battle/skillfx/SkillFxFixture.h"

namespace qz::test {
namespace {

using nlohmann::json;

// Starts skill effects on a game and compares the records that appear in the running list with the
// ones wanted. startStepSkillFx picks them from the keys of a played step, while startSkillFx
// takes family, caster, targets, flag and duration directly. New records go to the end of the list
// and the oldest leave at the front, so the tests read the newest from the back. Aura marks are
// kept apart from the list, by position. The screenshot test runs in a process of its own, because
// its schedule depends on an environment variable.
struct Started {
    int family;
    std::vector<int> targets;
    bool flag = false;
    int extra = 0;
};

// One played step and the records it has to start, in starting order. "step" holds the keys of the
// step itself and "values" those of its value object, and the difference matters: kind 7 takes its
// effect words from the values and ignores the same words on the step, while kind 3 reads most
// from the step but the tiger's "contra" from the values.
struct StepCase {
    const char* name;
    int bid, caster, target;
    json step, values;
    std::vector<Started> want;
};

class SkillFxLaunchTest : public SkillFxTest {
protected:
    // The records started at the current clock: the newest ones, at the end.
    std::vector<SkillFx> startedNow() {
        // The comparison can be exact because a record carries the very clock value it was started
        // at. Copies are returned, so they stay valid when the running list changes.
        std::vector<SkillFx> out;
        for (const SkillFx& f : fx().running)
            if (f.start == game->gameTime) out.push_back(f);
        return out;
    }

    void expectStarted(const StepCase& c, const std::vector<SkillFx>& started) {
        // A wrong number of records ends this helper here, before the loop could index past the
        // shorter list. The calling test goes on with its next case.
        ASSERT_EQ(started.size(), c.want.size()) << c.name;
        for (std::size_t i = 0; i < started.size(); ++i) {
            EXPECT_EQ(started[i].family, c.want[i].family) << c.name << " #" << i;
            EXPECT_EQ(started[i].caster, c.caster) << c.name;
            EXPECT_EQ(started[i].targets, c.want[i].targets) << c.name << " #" << i;
            EXPECT_EQ(started[i].flag, c.want[i].flag) << c.name << " #" << i;
            EXPECT_EQ(started[i].extra, c.want[i].extra) << c.name << " #" << i;
            EXPECT_FALSE(started[i].impactDone || started[i].launched) << c.name;
        }
    }
};

TEST_F(SkillFxLaunchTest, StepKeysChooseFamiliesTargetsAndCounts) {
    // A "solo" shuts out the other effects of its step, even when it has no target and starts
    // nothing itself. In the wave list "2x" reads as 2 and 3.7 as 3; the caster 10, -1 and the
    // object fall out, and the repeated 1 stays. Basalt moves target 2 to the front of {5, 2, 5},
    // giving {2, 5, 5}. A blocked counter sets the flag for the number 1 but not for the text "1".
    // A heartbeat count of 4.9 is cut to 4, and 0, -3 or text become 1.
    const StepCase cases[] = {
        {"solo stands alone", 3, 10, 2, {{"wukongFx", "solo"}, {"tigreFx", "rei"}, {"jadeFx", "fases"}}, json::object(),
         {{0, {2}}}},
        {"solo without a target", 3, 10, -1, {{"wukongFx", "solo"}, {"jadeFx", "fases"}}, json::object(), {}},
        {"solo on itself", 3, 10, 10, {{"wukongFx", "solo"}}, json::object(), {}},
        {"wave list", 7, 10, 1, json::object(),
         {{"wukongFx", "onda"}, {"wukongAlvos", json::array({1, "2x", 10, -1, json::object(), 1, 3.7})}},
         {{1, {1, 2, 1, 3}}}},
        {"tiger king and heartbeat on the cast", 7, 10, 3, json::object(),
         {{"tigreFx", "rei"}, {"coelhaFx", "batimento"}}, {{2, {3}}, {5, {3}}}},
        {"cast keys are not read from the step", 7, 10, 3, {{"tigreFx", "rei"}, {"wukongFx", "onda"}},
         json::object(), {}},
        {"roar list without the caster", 3, 10, 4, {{"tigreFx", "rugido"}, {"tigreAlvos", {4, 10, 5}}},
         json::object(), {{3, {4, 5}}}},
        {"roar list that is no list", 3, 10, 4, {{"tigreFx", "rugido"}, {"tigreAlvos", "4"}}, json::object(), {}},
        {"counter blocked", 3, 10, 4, json::object(), {{"tigreFx", "contra"}, {"tigreBloqueou", 1}}, {{4, {4}, true}}},
        {"counter with a text count", 3, 10, 4, json::object(), {{"tigreFx", "contra"}, {"tigreBloqueou", "1"}},
         {{4, {4}, false}}},
        {"king before counter", 3, 10, 4, {{"tigreFx", "rei"}}, {{"tigreFx", "contra"}}, {{2, {4}}}},
        {"heartbeat count of zero", 3, 10, 4, {{"coelhaFx", "batimento"}, {"coelhaSeguido", 0}}, json::object(),
         {{5, {4}, false, 1}}},
        {"heartbeat count below zero", 3, 10, 4, {{"coelhaFx", "batimento"}, {"coelhaSeguido", -3}}, json::object(),
         {{5, {4}, false, 1}}},
        {"heartbeat count", 3, 10, 4, {{"coelhaFx", "batimento"}, {"coelhaSeguido", 4.9}}, json::object(),
         {{5, {4}, false, 4}}},
        {"heartbeat count as text", 3, 10, 4, {{"coelhaFx", "batimento"}, {"coelhaSeguido", "5"}}, json::object(),
         {{5, {4}, false, 1}}},
        {"phases without a list", 3, 10, -1, {{"jadeFx", "fases"}}, json::object(), {{6, {10}}}},
        {"phases list then caster", 3, 10, 1, {{"jadeFx", "fases"}, {"jadeAlvos", {1, 2}}}, json::object(),
         {{6, {1, 2, 10}}}},
        {"breath with an empty list", 7, 10, 1, json::object(), {{"jadeFx", "sopro"}, {"jadeAlvos", json::array()}}, {}},
        {"breath list keeps the caster", 7, 10, 1, json::object(), {{"jadeFx", "sopro"}, {"jadeAlvos", {10, 2}}},
         {{7, {10, 2}}}},
        {"hunt without a list", 3, 10, 4, {{"ametistaFx", "caca"}}, json::object(), {{12, {10}}}},
        {"deterrence without a list", 3, 10, 4, {{"ametistaFx", "dissuasao"}}, json::object(), {{11, {4}}}},
        {"basalt without a list or a target", 3, 10, -1, {{"ametistaFx", "basalto"}}, json::object(), {}},
        {"basalt puts the target first", 3, 10, 2, {{"ametistaFx", "basalto"}, {"ametistaAlvos", {5, 2, 5}}},
         json::object(), {{13, {2, 5, 5}}}},
        {"poison on the caster", 3, 10, -1, {{"abacaxiFx", "veneno"}}, json::object(), {{14, {10}}}},
        {"protection on the target", 3, 10, 3, {{"abacaxiFx", "protecao"}, {"abacaxiAlvos", json::array()}},
         json::object(), {{15, {3}}}},
        {"darts and blades on the cast", 7, 10, 3, json::object(),
         {{"relutanteFx", "dardo"}, {"caoFx", "passo"}, {"caoAlvos", {10}}}, {{16, {3}}, {18, {3}}}},
        {"blades without anyone to aim at", 7, 10, 10, json::object(), {{"caoFx", "laminas"}}, {}},
        {"darts on the hit count", 3, 10, 3, {{"relutanteFx", "dardo"}, {"relutanteSeguido", 3}}, json::object(),
         {{16, {3}, false, 3}}},
        {"qilin strikes", 3, 10, 6, {{"qilinFx", "seguido"}, {"qilinGolpe", 2}}, json::object(), {{10, {6}, false, 2}}},
        {"qilin ghosts", 3, 10, 6, {{"qilinFx", "fantasmas"}}, json::object(), {{8, {6}}}},
        {"qilin without a target", 3, 10, -1, {{"qilinFx", "espirito"}}, json::object(), {}},
        {"other step kinds start nothing", 5, 10, 3, {{"wukongFx", "solo"}, {"qilinFx", "fantasmas"}},
         {{"tigreFx", "rei"}}, {}},
        {"angel without an enemy", 3, 10, -1, {{"anjoFe", 1}, {"anjoFeAliado", 12}}, json::object(), {}},
        {"angel failed", 3, 10, 4, {{"anjoFe", 1}, {"anjoFeFalhou", 1}}, json::object(), {{19, {4}, true, 0}}},
    };
    startGame();
    for (const StepCase& c : cases) {
        // A new clock reading per case tells its records from the earlier ones.
        advance(0.05);
        game->startStepSkillFx(c.bid, c.caster, c.target, c.step, c.values);
        expectStarted(c, startedNow());
        // The cases share one game and older records may still be running, so the limit is checked
        // after each of them.
        EXPECT_LE(fx().running.size(), SkillFxState::kMaxRunning);
    }
}

TEST_F(SkillFxLaunchTest, AngelFaithMarksTheEnemyAndTheAlly) {
    startGame();
    advance(1.0);
    // "4x" reads as 4 and takes precedence over the step's own target, 2. The fire key ends up in
    // the extra count as 1.
    game->startStepSkillFx(3, 10, 2, {{"anjoFe", 1}, {"anjoFeInimigo", "4x"}, {"anjoFeAliado", 12}, {"anjoFeFogo", 1}},
                           json::object());
    ASSERT_EQ(fx().running.size(), 1u);
    const SkillFx& f = fx().running[0];
    EXPECT_EQ(f.family, 19);
    EXPECT_EQ(f.targets, (std::vector<int>{4, 12}));
    EXPECT_FALSE(f.flag);
    EXPECT_EQ(f.extra, 1);
    const double s = f.start, d = f.duration;
    EXPECT_DOUBLE_EQ(d, 0.36);
    // Indexing the marks would add a missing position, so their number is checked first.
    ASSERT_EQ(fx().auraMarks.size(), 2u);
    EXPECT_EQ(fx().auraMarks[4].kind, 1);
    // With a duration of 0.36 s the enemy's mark runs from 0.46 to 1.16 s after the start and the
    // ally's from 1.60 to 2.20 s, so the second begins only when the first is over.
    EXPECT_NEAR(fx().auraMarks[4].from, s + d + 0.10, 1e-9);
    EXPECT_NEAR(fx().auraMarks[4].to, s + d + 0.80, 1e-9);
    EXPECT_EQ(fx().auraMarks[12].kind, 3);
    EXPECT_NEAR(fx().auraMarks[12].from, s + d + 1.24, 1e-9);
    EXPECT_NEAR(fx().auraMarks[12].to, s + d + 1.84, 1e-9);
    // A later faith without fire replaces the ally's mark; the enemy defaults to the step's target.
    advance(0.5);
    // There is one mark for each position, so the new one for 12 overwrites kind 3 with kind 2. A
    // value of 2 in "anjoFe" works as well as 1.
    game->startStepSkillFx(3, 10, 5, {{"anjoFe", 2}, {"anjoFeAliado", 12}}, json::object());
    EXPECT_EQ(fx().auraMarks[12].kind, 2);
    EXPECT_EQ(fx().auraMarks[5].kind, 1);
    EXPECT_EQ(fx().running.back().targets, (std::vector<int>{5, 12}));
    EXPECT_EQ(fx().running.back().extra, 0);
}

TEST_F(SkillFxLaunchTest, TheSeventhEffectPushesOutTheOldestAndStillGetsItsCount) {
    startGame();
    for (int i = 0; i < 6; ++i) {
        // Families 0 to 5 fill the list in order, which lets the later checks tell by family who
        // was pushed out.
        game->startSkillFx(i, 10, {i}, false, -1.0);
        advance(0.05);
    }
    ASSERT_EQ(fx().running.size(), 6u);
    game->startStepSkillFx(3, 10, 4, {{"relutanteFx", "dardo"}, {"relutanteSeguido", 5}}, json::object());
    ASSERT_EQ(fx().running.size(), 6u);
    // Family 0, the oldest, is gone.
    EXPECT_EQ(fx().running.front().family, 1);
    EXPECT_EQ(fx().running.back().family, 16);
    // The count is set after the record is added. In a full list the size does not grow by adding,
    // so the count still has to land on the new record at the end.
    EXPECT_EQ(fx().running.back().extra, 5);
    // Two in the same step while full: both counted.
    game->startStepSkillFx(3, 10, 4, {{"coelhaFx", "batimento"}, {"coelhaSeguido", 2}, {"qilinFx", "seguido"},
                                      {"qilinGolpe", 3}},
                           json::object());
    ASSERT_EQ(fx().running.size(), 6u);
    // After both starts the families are 3, 4, 5, 16, 5, 10. The heartbeat meant here is the one
    // at index 4; the one at index 2 is left from the filling loop.
    EXPECT_EQ(fx().running[4].family, 5);
    EXPECT_EQ(fx().running[4].extra, 2);
    EXPECT_EQ(fx().running[5].family, 10);
    EXPECT_EQ(fx().running[5].extra, 3);
}

TEST_F(SkillFxLaunchTest, EffectsOffStartNothingAndWriteNothing) {
    startGame({{"opt", {{"noSkillFx", true}}}});
    ASSERT_TRUE(game->prefEnabled("noSkillFx"));
    game->startStepSkillFx(3, 10, 4, {{"anjoFe", 1}, {"anjoFeAliado", 12}, {"coelhaFx", "batimento"}}, json::object());
    // The direct call is checked too, so the preference has to hold at both entry points, even
    // with a duration given.
    game->startSkillFx(2, 10, {4}, false, 500.0);
    EXPECT_TRUE(fx().running.empty());
    EXPECT_TRUE(fx().auraMarks.empty());
}

TEST_F(SkillFxLaunchTest, DurationsFollowTheSpeedWithAFloor) {
    startGame({{"speed", 10}});
    game->handleEvent(NetEvent{"qz:entered", json{{"characterId", 101},
                                                  {"state", {{"posX", 300}, {"posY", 300}}},
                                                  {"scene", {{"mapId", 1001}, {"width", 1400}, {"height", 800}}}}});
    // The battle screen opens through the battle's start event; the speed factor is then 2.25.
    game->handleEvent(NetEvent{"onBattleStart",
                               json::array({{{"battleFieldId", "t1"},
                                             {"cList", {{"0", {{"type", 1}, {"id", 7}, {"hp", 5}, {"hpMax", 5}}}}}}})});
    // The factor of 2.25 applies only with the battle open, so without it the durations below
    // would mean nothing.
    ASSERT_TRUE(game->battle->battleOpen);
    const struct {
        int family;
        double ms, seconds;
    } cases[] = {{2, -1.0, 0.16}, {1, 0.0, 0.169}, {3, 200.0, 0.16}, {4, 900.0, 0.4}};
    // 900 ms become 900 / 2.25 = 400 ms. 200 ms would become 89 ms and are raised to the floor of
    // 160. Neither -1 nor 0 is taken as a length: the family's own duration is used, and results
    // are in whole milliseconds, as 0.169 shows.
    for (const auto& c : cases) {
        game->startSkillFx(c.family, 10, {1}, false, c.ms);
        EXPECT_DOUBLE_EQ(fx().running.back().duration, c.seconds) << c.family << " " << c.ms;
    }
}

// The schedule as a run started with the hook set makes it: checked in a
// fresh run of this test program (gtest's re-executing death test).
TEST_F(SkillFxLaunchTest, ScreenshotsAreScheduledAtTheFamilyMultiplesUpToTwelve) {
    // In this style the child process starts the test program again and runs this test from its
    // beginning, so nothing computed earlier in the parent is carried over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The variable has to be set before the child starts its game. Its value is the front part of
    // each picture path.
    setEnv("QZ_WK_SHOT", "/tmp/wk-");
    // The statement runs in the child, whose failed checks would not reach the parent as test
    // failures. They are gathered as text instead and turned into exit code 1. The phases add 3
    // shots, the poison 2 and the angel 3, which makes 8; the five solos then fill the list to its
    // limit of 12. The number in a path is the shot's place in the list, so the angel's first is 5
    // and the last solo is 11.
    EXPECT_EXIT(
        {
            std::string problems;
            const auto check = [&](bool ok, const std::string& what) {
                // A failed check does not stop the run, which is why the conditions test the size
                // again before they index the list.
                if (!ok) problems += what + "\n";
            };
            startGame();
            advance(1.0);
            const double now = game->gameTime;
            game->startSkillFx(6, 10, {1}, false, -1.0);  // phases: 1.9, 3 and 4.2 times 0.36 s
            const auto& shots = fx().wkShots;
            check(shots.size() == 3, "three phase shots");
            check(shots.size() == 3 && std::abs(shots[0].first - (now + 1.9 * 0.36)) < 1e-9, "first at 1.9");
            check(shots.size() == 3 && std::abs(shots[2].first - (now + 4.2 * 0.36)) < 1e-9, "last at 4.2");
            check(shots.size() == 3 && shots[0].second == "/tmp/wk-fases0.bmp", "first path");
            game->startSkillFx(14, 10, {1}, false, -1.0);  // poison: two shots
            game->startSkillFx(19, 10, {1}, false, -1.0);  // angel: shot as darts
            check(shots.size() == 8, "eight after poison and angel");
            check(shots.size() == 8 && shots[4].second == "/tmp/wk-veneno4.bmp", "poison path");
            check(shots.size() == 8 && shots[5].second == "/tmp/wk-dardo5.bmp", "angel path");
            for (int i = 0; i < 5; ++i) game->startSkillFx(0, 10, {1}, false, -1.0);
            check(shots.size() == 12, "twelve at most");
            check(!shots.empty() && shots.back().second == "/tmp/wk-solo11.bmp", "last path");
            std::fputs(problems.c_str(), stderr);
            std::exit(problems.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace qz::test
