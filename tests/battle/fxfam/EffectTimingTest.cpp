// The timing rules of the running skill effects, the angel-faith caster's
// turn and the combatants' aura strengths, driven through the game's own
// entries: the battle start and buff events, the skill-effect launch and
// the battle screen's frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "battle/fx/EffectTiming.h"
#include "battle/playback/SkillFxState.h"
#include "game/Game.h"
#include "tests/battle/bcore/BattleFixture.h"

namespace qz::test {
namespace {

using nlohmann::json;

// The factor is the cosine of an angle that runs from 0 to pi while the caster turns and back to 0
// later. On the way back at 2.71 s, 0.06 of the 0.18 s have passed, so the angle is pi - pi/3 and
// the factor -0.5.
TEST(CasterTurnTest, TurnsOnlyBetweenTargetsOnOppositeSidesFarEnoughApart) {
    // Base time 0.36 s: f = 1, the turn starts at 1.08 s, lasts 0.18 s, and
    // turns back at 2.65 s.
    const struct {
        // Rows fill these fields by position. In the row with 108 the targets do lie on opposite
        // sides of the caster at 100, so the short distance alone keeps the factor at 1.
        float elapsed, caster, first, second, expected;
    } cases[] = {
        {0.5f, 100, 40, 160, 1.0f},        // before the turn
        {1.08f, 100, 40, 160, 1.0f},       // cos(0)
        {1.14f, 100, 40, 160, 0.5f},       // a third of the way: cos(pi/3)
        {1.2f, 100, 40, 160, -0.5f},       // two thirds: cos(2pi/3)
        {2.0f, 100, 40, 160, -1.0f},       // turned toward the ally
        {2.71f, 100, 40, 160, -0.5f},      // turning back, a third of the way
        {3.0f, 100, 40, 160, 1.0f},        // back to normal
        {2.0f, 100, 40, 108, 1.0f},        // ally only 8 units away
        {2.0f, 100, 40, 60, 1.0f},         // both targets on the same side
    };
    for (const auto& c : cases)
        EXPECT_NEAR(casterTurnAt(0.36, c.elapsed, c.caster, c.first, c.second), c.expected, 1e-3)
            << "at " << c.elapsed << " with targets at " << c.first << " and " << c.second;
}

// Kind 0 means no aura. List order decides, not the kind number: posFogo before neg gives 3.
// Entries that name no known aura (a number, "outra", a bare string) are passed over and the
// search goes on. An object in place of the array gives 0 even though it holds a known name.
TEST(AuraKindTest, FirstBuffNamingAnAuraDecides) {
    const struct {
        const char* buffs;
        int kind;
    } cases[] = {
        {R"([])", 0},
        {R"([{"aura": "anjo:neg"}])", 1},
        {R"([{"id": 3}, {"aura": "anjo:pos"}])", 2},
        {R"([{"aura": "anjo:posFogo"}, {"aura": "anjo:neg"}])", 3},
        {R"([{"aura": 5}, {"aura": "outra"}, "anjo:pos", {"aura": "anjo:neg"}])", 1},
        {R"({"aura": "anjo:pos"})", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(auraKindOfBuffs(json::parse(c.buffs)), c.kind) << c.buffs;
}

class EffectTimingGameTest : public BattleTest {
protected:
    // Keys are battle positions as strings. Position 1 starts with 0 hp, so a test can give a buff
    // to a fighter who is already down.
    static json fighters() {
        return {{"0", {{"type", 1}, {"name", "Lobo"}, {"hp", 60}, {"hpMax", 60}}},
                {"1", {{"type", 1}, {"name", "Slime"}, {"hp", 0}, {"hpMax", 50}}},
                {"10", {{"type", 1}, {"name", "Aliado"}, {"hp", 500}, {"hpMax", 500}}},
                {"12", {{"type", 1}, {"name", "Outro"}, {"hp", 500}, {"hpMax", 500}}}};
    }
    // Builds the event's argument list, for example [{"cList": {"10": {"buffs": [...]}}}]. The
    // list must be a JSON array, because an object in its place names no aura.
    void buffs(int position, const json& list) {
        event("onBattleBuffSync", json::array({{{"cList", {{std::to_string(position), {{"buffs", list}}}}}}}));
    }
    // Returns the strength and hands the kind back through the reference. The position must be one
    // from fighters().
    float aura(int position, int& kind) { return g().combatantAura(g().battle->combatants.at(position), kind); }
    // A failed ASSERT leaves just this helper, not the test that called it.
    void drawFrame() {
        ASSERT_TRUE(renderer.beginFrame());
        game->drawBattle();
        renderer.endFrame();
    }
};

TEST_F(EffectTimingGameTest, BuffsGiveFullStrengthAndTheDeadHaveNone) {
    startBattle(fighters());
    buffs(0, json::array({{{"aura", "anjo:neg"}}}));
    buffs(1, json::array({{{"aura", "anjo:pos"}}}));  // knocked out
    buffs(10, json::array({{{"aura", "anjo:posFogo"}}}));
    const struct {
        int position, kind;
        float strength;
    } cases[] = {{0, 1, 1.0f}, {1, 0, 0.0f}, {10, 3, 1.0f}, {12, 0, 0.0f}};
    for (const auto& c : cases) {
        // Starts at a value that is no valid kind, so a call that leaves it unset fails the check
        // below.
        int kind = -1;
        EXPECT_FLOAT_EQ(aura(c.position, kind), c.strength) << "position " << c.position;
        EXPECT_EQ(kind, c.kind) << "position " << c.position;
    }
}

// One step marks two fighters: position 0 with kind 1 and position 12 with kind 2. The kind is
// reported while the strength is still 0, and the strength is halfway up midway between from and
// to.
TEST_F(EffectTimingGameTest, AngelMarksRiseHoldAndLapseTwelveSecondsAfterTheirEnd) {
    startBattle(fighters());
    const json step = {{"bid", 3}, {"sid", 10}, {"tid", 0}, {"anjoFe", 1}, {"anjoFeInimigo", 0}, {"anjoFeAliado", 12}};
    g().startStepSkillFx(3, 10, 0, step, json::object());
    const auto& marks = g().battle->skillFx.auraMarks;
    ASSERT_EQ(marks.count(0), 1u);
    ASSERT_EQ(marks.count(12), 1u);
    // A copy, because the last case expects the mark to be erased while its times are still in
    // use.
    const AuraMark enemy = marks.at(0);
    EXPECT_EQ(enemy.kind, 1);
    EXPECT_EQ(marks.at(12).kind, 2);
    const double start = g().gameTime;
    // The times must ascend, since the loop reaches them by moving the clock forward.
    const struct {
        double at;
        float strength;
        int kind;
        bool kept;
    } cases[] = {
        {enemy.from - 1.0, 0.0f, 1, true},
        {(enemy.from + enemy.to) * 0.5, 0.5f, 1, true},
        {enemy.to, 1.0f, 1, true},
        {enemy.to + 8.0, 1.0f, 1, true},
        {enemy.to + 12.5, 0.0f, 0, false},  // erased: the buffs (none) decide
    };
    for (const auto& c : cases) {
        advance(c.at - g().gameTime);
        int kind = -1;
        EXPECT_NEAR(aura(0, kind), c.strength, 1e-3) << "at " << c.at - start;
        EXPECT_EQ(kind, c.kind) << "at " << c.at - start;
        EXPECT_EQ(marks.count(0), c.kept ? 1u : 0u) << "at " << c.at - start;
    }
}

// A mark without a buff is still at full strength 8 s after its end. With a buff of its own kind
// it is gone 0.01 s after, and the strength stays 1 with no gap.
TEST_F(EffectTimingGameTest, MarkGivesWayToTheBuffOfTheSameKind) {
    startBattle(fighters());
    const json step = {{"bid", 3}, {"sid", 10}, {"tid", 0}, {"anjoFe", 1}, {"anjoFeInimigo", 0}, {"anjoFeAliado", 12}};
    g().startStepSkillFx(3, 10, 0, step, json::object());
    // Taken as a number before the clock moves, since the mark itself is gone by the last check.
    const double to = g().battle->skillFx.auraMarks.at(12).to;
    buffs(12, json::array({{{"aura", "anjo:pos"}}}));
    advance(to - g().gameTime + 0.01);
    int kind = 0;
    EXPECT_FLOAT_EQ(aura(12, kind), 1.0f);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(g().battle->skillFx.auraMarks.count(12), 0u);
}

// Family 42 has the same tail as family 0. All cases share one battle, so an effect left over from
// one family would also break the size check of the next.
TEST_F(EffectTimingGameTest, RunningEffectsLeaveWhenTheirFamilyTailHasPassed) {
    startBattle(fighters());
    const struct {
        int family;
        double tail;  // in seconds past the base time; family 19 in base times
        bool perBase;
    } cases[] = {{0, 0.75, false},  {6, 1.9, false},  {7, 1.25, false}, {11, 1.9, false}, {12, 1.5, false},
                 {13, 1.0, false},  {15, 1.65, false}, {16, 0.5, false}, {17, 0.7, false}, {18, 0.95, false},
                 {19, 2.9 / 0.36, true}, {42, 0.75, false}};
    for (const auto& c : cases) {
        g().startSkillFx(c.family, 0, std::vector<int>{10}, false, 360.0);
        ASSERT_FALSE(g().battle->skillFx.running.empty()) << "family " << c.family;
        // Copied because the list is expected to be empty before the case ends.
        const SkillFx fx = g().battle->skillFx.running.back();
        // With a duration of 0.36 s, family 0 lives 0.36 + 0.75 = 1.11 s, so it must be there at
        // 1.09 s and gone at 1.13 s. Family 19 scales with the duration: 2.9 / 0.36 base times are
        // 2.9 s.
        const double life = fx.duration + (c.perBase ? c.tail * fx.duration : c.tail);
        EXPECT_NEAR(skillFxTail(c.family, fx.duration), life - fx.duration, 1e-9) << "family " << c.family;
        advance(life - 0.02);
        drawFrame();
        EXPECT_EQ(g().battle->skillFx.running.size(), 1u) << "family " << c.family << " left too early";
        advance(0.04);
        drawFrame();
        EXPECT_TRUE(g().battle->skillFx.running.empty()) << "family " << c.family << " outlived its tail";
    }
}

}  // namespace
}  // namespace qz::test
