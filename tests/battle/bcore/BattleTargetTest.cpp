// The target rules of a pick on the battle field: a capture of a boss, an
// attack or a melee skill from the back row on the back row, a skill the
// player lacks the mana for, and a tap made while the round still plays.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "hud/HudState.h"
#include "tests/battle/bcore/BattleFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

constexpr const char* kOutOfReachText =
    "Fora de alcance: quem esta atras so acerta os de tras com ataque a distancia.";

class BattleTarget : public BattleTest {
protected:
    // Opponents 0 (a boss marked catchable), 1 (catchable), 2 (not
    // catchable); the player with 20 of 100 mana. Only the player acts (the
    // command leaves at once, no pet phase); `rear` names the back row.
    void fight(const json& rear = json::array()) {
        startBattle({{"0", {{"type", 1}, {"name", "Rei Lobo"}, {"hp", 60}, {"bossFlag", 1}, {"catchable", 1}}},
                     {"1", {{"type", 1}, {"name", "Slime"}, {"hp", 50}, {"catchable", 1}}},
                     {"2", {{"type", 1}, {"name", "Golem"}, {"hp", 50}, {"catchable", 0}}},
                     {"10", {{"type", 2}, {"id", 101}, {"cid", 101}, {"name", "Heroi"}, {"hp", 500}, {"mp", 20},
                             {"mpMax", 100}}}});
        event("onCmdReady", json::array({1, 1, rear}));
        passIntro();
        ASSERT_TRUE(game->battleCanCommand());
    }
    // The list the pick queued; null when it queued none.
    json queued() const { return game->battle->cmdQueued ? game->battle->cmdQueue : json(); }
};

TEST_F(BattleTarget, ACaptureTakesOnlyACatchableOpponentThatIsNoBoss) {
    struct Row {
        int position;
        const char* alert;  // "" none
        json list;          // what leaves; null nothing
    };
    const Row rows[] = {
        {0, "Chefes e lideres nao podem ser capturados", json()},
        {1, "", json::array({{{"tid", 1}, {"action", -70}, {"id", 0}, {"level", 0}}})},
        {2, "Este inimigo nao pode ser capturado", json()},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.position);
        fight();
        game->battleAction("b-catch", "");
        ASSERT_EQ(b().choiceMode, 2);
        b().alertText.clear();
        game->battleTarget(r.position);
        EXPECT_EQ(b().alertText, r.alert);
        EXPECT_EQ(queued(), r.list);
        if (*r.alert) EXPECT_EQ(b().choiceMode, 0) << "the refusal ends the capture choice";
    }
}

// From the back row, an opponent in the back row is out of reach of an
// attack and of a melee skill (type 1), not of a capture nor of another skill.
TEST_F(BattleTarget, TheBackRowIsOutOfReachOfABackRowAttackAndMeleeSkill) {
    struct Row {
        const char* name;
        std::function<void(BattleTarget&)> choose;
        int position;
        bool refused;
        int modeAfterRefusal;
    };
    const Row rows[] = {
        {"attack on the back row", [](BattleTarget&) {}, 1, true, 0},
        {"attack on the front row", [](BattleTarget&) {}, 2, false, 0},
        {"capture on the back row", [](BattleTarget& t) { t.g().battleAction("b-catch", ""); }, 1, false, 0},
        {"melee skill on the back row", [](BattleTarget& t) { t.g().battleChooseSkill(801, 1, false); }, 1, true, 3},
        {"other skill on the back row", [](BattleTarget& t) { t.g().battleChooseSkill(802, 1, false); }, 1, false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        skillDef(801, {{"name", "Golpe"}, {"type", 1}});
        skillDef(802, {{"name", "Raio"}, {"type", 2}});
        fight(json::array({1, 10}));
        r.choose(*this);
        b().alertText.clear();
        game->battleTarget(r.position);
        if (r.refused) {
            EXPECT_EQ(b().alertText, kOutOfReachText);
            EXPECT_TRUE(queued().is_null()) << queued().dump();
            EXPECT_EQ(b().choiceMode, r.modeAfterRefusal) << "a skill's choice stays open";
        } else {
            EXPECT_EQ(b().alertText, "");
            ASSERT_TRUE(queued().is_array());
            EXPECT_EQ(queued()[0]["tid"], r.position) << queued().dump();
        }
    }
}

// A skill that costs more mana than the player has is refused at the pick
// and the choice ends; one within the mana leaves.
TEST_F(BattleTarget, ASkillBeyondThePlayersManaIsRefusedAtThePick) {
    for (const double cost : {21.0, 20.0}) {
        SCOPED_TRACE(cost);
        skillDef(803, {{"name", "Chama"}, {"type", 2}, {"useMp", cost}});
        fight();
        game->battleChooseSkill(803, 1, false);
        ASSERT_EQ(b().choiceMode, 3);
        b().alertText.clear();
        game->battleTarget(1);
        if (cost > 20.0) {
            EXPECT_EQ(b().alertText, "Mana insuficiente");
            EXPECT_EQ(b().choiceMode, 0);
            EXPECT_TRUE(queued().is_null()) << queued().dump();
        } else {
            EXPECT_EQ(b().alertText, "");
            EXPECT_EQ(queued(), json::array({{{"tid", 1}, {"action", -50}, {"id", 803}, {"level", 1},
                                              {"lockTarget", true}}}));
        }
    }
}

// A tap while the round still plays is kept and applied when the next turn
// opens, if that comes within 8 game seconds; an older tap is dropped.
TEST_F(BattleTarget, ATapWhileTheRoundPlaysCountsWhenTheTurnOpensWithinEightSeconds) {
    for (const double later : {7.75, 8.25}) {
        SCOPED_TRACE(later);
        fight();
        playList(json::array());  // the round plays: no command may be chosen
        ASSERT_FALSE(b().cmdReady);
        game->battleTarget(2);
        EXPECT_TRUE(queued().is_null());
        advance(later);
        event("onCmdReady", json::array({2, 1, json::array()}));
        battleFrame();
        if (later <= 8.0)
            EXPECT_EQ(queued(), json::array({{{"tid", 2}, {"action", -10}, {"id", 0}, {"level", 0},
                                              {"lockTarget", true}}}));
        else
            EXPECT_TRUE(queued().is_null()) << queued().dump();
    }
}

}  // namespace
}  // namespace qz::test
