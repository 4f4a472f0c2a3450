// The dye budget of the nearest dyed players, the own combat power and the
// weapon glow, with the state arriving through the program's own events.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "hud/images/ActorHelpers.h"
#include "tests/game/GameFixture.h"
#include "world/WorldState.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Feeds a signed-in map its state through game events, then asks the actor helpers for results:
// combat power, weapon glow colour and which dyed players keep their dye. Tests with a fixture
// call enter() first, since the later stats, equipment and presence events build on the entered
// map. The lift test at the end needs no game and works on a bare Actor.
class ActorHelpersTest : public GameTest {
protected:
    // The own player lands at (1000, 700), the point from which the dye test measures its
    // distances, so moving it shifts those results. The level travels in the character record,
    // apart from the stats that props() sends later.
    void enter(int level = 10) {
        makeGame();
        game->handleEvent({"qz:entered", json{{"characterId", 101},
                                              {"character", {{"name", "Eu"}, {"level", level}}},
                                              {"state", {{"posX", 1000}, {"posY", 700}, {"posDir", 0}}},
                                              {"scene", {{"mapId", 7}, {"name", "Campo"}, {"width", 2000}, {"height", 1500}}}}});
        ASSERT_EQ(game->screenState, kScreenMap);
    }
    // The record is wrapped in a one-element array because this event carries an argument list.
    void props(const json& stats) { game->handleEvent({"onInitViewProp", json::array({stats})}); }
    void equipment(const json& doc) { game->handleEvent({"qz:equipment", json{{"equipment", doc}}}); }
};

TEST_F(ActorHelpersTest, CombatPowerFromStatsAndLevel) {
    struct Case {
        json stats;
        int level;
        std::int64_t power;
    };
    // The second row gives the stats under other key names, and the last gives attack as text:
    // "120.5" at level 0 comes out as 121, so the fraction is rounded and level 0 does not wipe
    // out the result.
    const Case cases[] = {
        {{{"AF", 100}, {"DF", 50}, {"hpMax", 1000}, {"Ace", 5}, {"Vel", 10}, {"CH", 4}}, 10, 1275},
        {{{"attack", 10}, {"mAttack", 10}, {"mDefence", 10}, {"maxMp", 100}, {"dodge", 1}}, 1, 135},
        {{{"AF", 0}, {"DF", 0}, {"hpMax", 50000}}, 90, 0},  // no attack or defence: 0 whatever the level
        {{{"AF", "120.5"}}, 0, 121},
    };
    // Entering again for each row sets that row's level before its stats arrive.
    for (const Case& c : cases) {
        enter(c.level);
        props(c.stats);
        EXPECT_EQ(combatPower(*game), c.power) << c.stats.dump();
    }
}

TEST_F(ActorHelpersTest, WeaponGlowByElementOrUpgrade) {
    struct Case {
        json doc;
        bool glows;
        std::array<std::uint8_t, 4> colour;
    };
    // The weapon is the entry whose position is 3, placed second here so that a lookup by array
    // index would miss it. With upgradeNum 9, starLevel 10 glows while starLevel 9 in a later row
    // does not.
    const json weapon9and10 = json::array({{{"position", 1}}, {{"position", 3}, {"upgradeNum", 9}, {"starLevel", 10}}});
    // An element switched on by ef, as true or 1, replaces the upgrade colour; with ef false the
    // upgrade colour stays. An element without an entry at position 3 gives no glow, and neither
    // does a slots value that is not a list.
    const Case cases[] = {
        {{{"slots", weapon9and10}}, true, {170, 60, 255, 255}},
        {{{"slots", weapon9and10}, {"bodyElement", {{"ee", 3}, {"ef", true}}}}, true, {243, 239, 36, 255}},
        {{{"slots", weapon9and10}, {"bodyElement", {{"ee", 9}, {"ef", 1}}}}, true, {255, 112, 102, 255}},
        {{{"slots", weapon9and10}, {"bodyElement", {{"ee", 3}, {"ef", false}}}}, true, {170, 60, 255, 255}},
        {{{"slots", json::array({{{"position", 3}, {"upgradeNum", 9}, {"starLevel", 9}}})}}, false, {}},
        {{{"slots", json::array({{{"position", 2}, {"upgradeNum", 12}}})}, {"bodyElement", {{"ee", 1}, {"ef", true}}}},
         false, {}},
        {{{"slots", "nenhum"}}, false, {}},
    };
    for (const Case& c : cases) {
        enter();
        equipment(c.doc);
        std::uint8_t out[4] = {0, 0, 0, 0};
        ASSERT_EQ(equipGlowColor(*game, out), c.glows) << c.doc.dump();
        // Rows without a glow leave their colour empty, so only the return value counts for them.
        if (!c.glows) continue;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], c.colour[static_cast<std::size_t>(i)]) << c.doc.dump() << " " << i;
    }
}

TEST_F(ActorHelpersTest, OnlyTheEightNearestDyedPlayersShowTheirDye) {
    enter();
    json list = json::array();
    // Ten dyed players 5, 10, ... 50 units to the right; 201 and 202 at 35
    // units like the seventh, whose id is higher.
    for (int i = 1; i <= 10; ++i)
        list.push_back({{"id", 300 - i}, {"name", "P" + std::to_string(i)}, {"posX", 1000 + 5 * i}, {"posY", 700},
                        {"bodyDyeHue", 40}});
    list.push_back({{"id", 202}, {"name", "Igual"}, {"posX", 1000}, {"posY", 735}, {"bodyDyeHue", 40}});
    list.push_back({{"id", 201}, {"name", "Igual2"}, {"posX", 1000}, {"posY", 665}, {"bodyDyeHue", 40}});
    // Undyed and only 1 unit away: if it used up a place, one of the two players at 35 units would
    // lose theirs.
    list.push_back({{"id", 400}, {"name", "Sem"}, {"posX", 1001}, {"posY", 700}});
    game->handleEvent({"qz:presence", list});
    frame(1.0);
    auto shown = [&](std::int64_t id) { return actorDyeInBudget(*game, game->world->scenePlayers.at(id)); };
    // Six players at 5 to 30 units leave two of the eight places for three players at 35: ids 201,
    // 202 and 293. The lower ids win although 293 comes first in the list.
    for (int i = 1; i <= 6; ++i) EXPECT_TRUE(shown(300 - i)) << i * 5 << " units away";
    EXPECT_TRUE(shown(201)) << "same distance: the lower ids first";
    EXPECT_TRUE(shown(202));
    for (int i = 7; i <= 10; ++i) EXPECT_FALSE(shown(300 - i)) << i * 5 << " units away";
    EXPECT_FALSE(shown(400)) << "no dye: never in the budget";
    EXPECT_TRUE(actorDyeInBudget(*game, game->player));
    // An actor that is not among the scene's players is not counted against the budget, just like
    // the own player above.
    Actor npcLike;
    npcLike.id = 999999;
    EXPECT_TRUE(actorDyeInBudget(*game, npcLike)) << "not another player";
}

TEST(ActorLift, EasesTowardFlyingRidingOrTheGround) {
    struct Case {
        const char* what;
        bool flying;
        const char* mount;
        bool inBattle;
        float flyerLift, mountLift, start;
        double dt;
        float expected;
    };
    // The flight rows move at flyerLift / 1.9 units a second: 190 / 1.9 = 100, so 0.1 s raises the
    // actor by 10. The riding rows check that a long step stops exactly on its target, 35 or 0,
    // instead of passing it.
    const Case cases[] = {
        {"landing from a flight", false, "", false, 105.0f, 35.0f, 105.0f, 1.0, 105.0f - 105.0f / 1.9f},
        {"taking off", true, "", false, 105.0f, 35.0f, 0.0f, 0.5, 105.0f / 1.9f * 0.5f},
        {"a high flyer rises faster", true, "", false, 190.0f, 35.0f, 0.0f, 0.1, 10.0f},
        {"riding stops on the rider's lift", false, "2060100500001", false, 105.0f, 35.0f, 30.0f, 1.0, 35.0f},
        {"riding in battle stands on the ground", false, "2060100500001", true, 105.0f, 35.0f, 20.0f, 1.0, 0.0f},
        {"on the ground nothing moves", false, "", false, 105.0f, 35.0f, 0.0f, 1.0, 0.0f},
    };
    for (const Case& c : cases) {
        Actor a;
        a.isFlying = c.flying;
        a.mountResCode = c.mount;
        a.inBattle = c.inBattle;
        a.flyerLift = c.flyerLift;
        a.mountLift = c.mountLift;
        a.height = c.start;
        easeActorLift(a, c.dt);
        EXPECT_NEAR(a.height, c.expected, 1e-3) << c.what;
    }
}

}  // namespace
}  // namespace qz::test
