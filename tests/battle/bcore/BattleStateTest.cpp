// The battle picture: one fighter read from the service's list, the shared
// queries over the fighters, the resets, and the battle json readers.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/battle/bcore/BattleFixture.h"
#include "util/Format.h"
#include "util/Json.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Hands made-up fighters and events to the game through the battle fixture, then checks the battle
// state and the queries that read it. The entry table calls readCombatant directly, while the
// query cases send a whole battle start, some followed by a command event, before they ask.
// Starting a battle again within a case replaces the earlier fighters, so checks depend on the
// latest start. Places 0 to 9 are the opponents and 10 to 19 the own side, with the player at 10.
// The last two cases use no game and call the json and text helpers directly.
struct FighterCase {
    const char* name;
    // Need not be an object: the last case passes a bare string.
    json entry;
    std::function<void(const Combatant&)> check;
};

class ReadCombatant : public BattleTest {};

TEST_F(ReadCombatant, EntriesAreReadWithTheirDefaults) {
    // Each entry holds just the keys its rule needs, so whatever else the reader returns is a
    // default.
    const FighterCase cases[] = {
        {"hp 0 without isDead is dead", {{"hp", 0}, {"hpMax", 40}}, [](const Combatant& c) { EXPECT_TRUE(c.dead); }},
        {"no hp at all starts full", {{"hpMax", 40}}, [](const Combatant& c) {
             EXPECT_EQ(c.hp, 40.0);
             EXPECT_FALSE(c.dead);
         }},
        {"curHp stands in for hp", {{"curHp", "12"}, {"maxHp", 30}}, [](const Combatant& c) {
             // The number arrives as text here, so this also covers the conversion from a string.
             EXPECT_EQ(c.hp, 12.0);
             EXPECT_EQ(c.hpMax, 30.0);
         }},
        {"hpMax 0 gives 1", {{"hpMax", 0}}, [](const Combatant& c) { EXPECT_EQ(c.hpMax, 1.0); }},
        {"no hpMax gives 1", json::object(), [](const Combatant& c) { EXPECT_EQ(c.hpMax, 1.0); }},
        {"scale 3 gives 2", {{"scale", 3}}, [](const Combatant& c) { EXPECT_EQ(c.scale, 2.0f); }},
        {"scale 0.1 gives 0.5", {{"scale", 0.1}}, [](const Combatant& c) { EXPECT_EQ(c.scale, 0.5f); }},
        {"name shows [Dev] everywhere", {{"name", "[DEV Sr.]Ana e [DEV Sr.] Bia"}},
         [](const Combatant& c) { EXPECT_EQ(c.name, "[Dev]Ana e [Dev] Bia"); }},
        {"null stageBid is absent", {{"stageBid", nullptr}}, [](const Combatant& c) { EXPECT_EQ(c.stageSlot, 12); }},
        {"stageBid is the stage slot", {{"stageBid", 17}}, [](const Combatant& c) {
             EXPECT_EQ(c.stageSlot, 17);
             // 17 lies on the own side, as does the place 12 the entry is read for, so slot()
             // prefers it to 12.
             EXPECT_EQ(c.slot(), 17);
         }},
        {"a stage slot on the other side is not used", {{"stageBid", 3}}, [](const Combatant& c) {
             // The value is stored as sent; it is slot() that rejects it and falls back to place
             // 12.
             EXPECT_EQ(c.stageSlot, 3);
             EXPECT_EQ(c.slot(), 12);
         }},
        {"catchable, c and frontLine default to -1", {{"catchable", nullptr}}, [](const Combatant& c) {
             // A null counts as an absent key. The -1 keeps "not told" apart from an explicit 0,
             // which marks an opponent as not catchable.
             EXPECT_EQ(c.catchable, -1);
             EXPECT_EQ(c.c, -1);
             EXPECT_EQ(c.frontLine, -1);
         }},
        {"a negative quality lets the next key decide", {{"qualityCode", -1}, {"quality", 4}, {"q", 2}},
         [](const Combatant& c) { EXPECT_EQ(c.quality, 4); }},
        {"level falls back to lv", {{"lv", "9"}}, [](const Combatant& c) { EXPECT_EQ(c.level, 9); }},
        {"id falls back to entityId then cid", {{"cid", 55}}, [](const Combatant& c) {
             EXPECT_EQ(c.id, 55);
             EXPECT_EQ(c.cid, 55);
         }},
        {"type 39 is a pet", {{"type", 39}}, [](const Combatant& c) { EXPECT_TRUE(c.isPet); }},
        {"resCode falls back to baseResCode", {{"resCode", ""}, {"baseResCode", "2001"}},
         [](const Combatant& c) { EXPECT_EQ(c.resCode, "2001"); }},
        {"no buffs gives an empty list", json::object(), [](const Combatant& c) {
             // An absent list still reads as an array, not as null.
             EXPECT_TRUE(c.buffs.is_array());
             EXPECT_TRUE(c.buffs.empty());
         }},
        {"filtered meta falls back to skills",
         {{"petSkillMeta", json::array({{{"type", 11}}, {{"kind", 2}}})}, {"skills", json::array({5, 0, -1, 6})}},
         [](const Combatant& c) { EXPECT_EQ(c.petSkills, json::parse(R"([{"skillId":5},{"skillId":6}])")); }},
        {"twelve skills keep eight", {{"skills", json::array({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})}},
         [](const Combatant& c) {
             // Stops the case here if the list is short, because the next line indexes its eighth
             // element.
             ASSERT_EQ(c.petSkills.size(), 8u);
             EXPECT_EQ(c.petSkills[7]["skillId"], 8);
         }},
        {"meta objects are kept whole", {{"petSkillMeta", json::array({{{"skillId", 3}, {"type", 1}}, 7})}},
         [](const Combatant& c) { EXPECT_EQ(c.petSkills, json::parse(R"([{"skillId":3,"type":1}])")); }},
        {"not an object reads as defaults", json("lixo"), [](const Combatant& c) {
             EXPECT_EQ(c.type, 0);
             // With neither hp nor hpMax, the maximum becomes 1 and hp starts full, so the fighter
             // has 1 and is alive.
             EXPECT_EQ(c.hp, 1.0);
             EXPECT_FALSE(c.dead);
         }},
    };
    for (const FighterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All entries are read for place 12, which is where the expected fallback of 12 for the
        // stage slot comes from.
        c.check(game->readCombatant(12, c.entry));
    }
}

TEST_F(ReadCombatant, AStartEventStoresEntriesByTheirBattleId) {
    // The first entry's key and battleId disagree on purpose; the second has no battleId, so its
    // key 4 must serve.
    startBattle({{"3", {{"battleId", 12}, {"type", 2}, {"name", "Bia"}}}, {"4", {{"name", "Lobo"}}}});
    ASSERT_EQ(b().combatants.count(12), 1u);
    EXPECT_EQ(b().combatants.at(12).name, "Bia");
    EXPECT_EQ(b().combatants.at(12).position, 12);
    // The entry is filed once, under 12, and leaves nothing behind under its key.
    EXPECT_EQ(b().combatants.count(3), 0u);
    EXPECT_EQ(b().combatants.count(4), 1u);
}

class BattleQueries : public BattleTest {};

TEST_F(BattleQueries, LivingOpponentsSkipTheDeadAndTheVanished) {
    // Place 1 has no hp, which would read as full, so only its vanished flag rules it out. Places
    // 2 and 4 remain; 10 lives but is on the own side.
    startBattle({{"0", {{"hp", 0}}}, {"1", {{"vanished", 1}}}, {"2", {{"hp", 5}}}, {"4", {{"hp", 5}}},
                 {"10", {{"hp", 5}}}});
    EXPECT_EQ(game->firstLivingOpponent(), 2);
    EXPECT_EQ(game->livingOpponentCount(), 2);
    // isDead wins over the 9 hp left. With no opponent alive the first one is -1, which cannot be
    // mistaken for place 0.
    startBattle({{"0", {{"hp", 0}}}, {"1", {{"isDead", 1}, {"hp", 9}}}, {"10", {{"hp", 5}}}, {"15", {{"hp", 5}}}});
    EXPECT_EQ(game->firstLivingOpponent(), -1);
    EXPECT_EQ(game->livingOpponentCount(), 0);
}

TEST_F(BattleQueries, PetMustActFollowsTheMaskAndThePet) {
    struct Row {
        const char* name;
        json pet;  // null: no pet
        // Null sends no command event, so the mask stays as the battle start set it.
        json mask;
        bool expected;
    };
    // The mask works as bits: 2 is the pet's, so 2 and 3 ask for it and 1 does not, while -1 has
    // every bit set. A pet that is dead, vanished or missing is not asked even with its bit set.
    const Row rows[] = {
        {"after the start the mask is -1", {{"hp", 5}}, nullptr, true},
        {"mask 2", {{"hp", 5}}, 2, true},
        {"mask 3", {{"hp", 5}}, 3, true},
        {"mask 1 leaves the pet out", {{"hp", 5}}, 1, false},
        {"negative mask reads as -1", {{"hp", 5}}, -7, true},
        {"dead pet", {{"hp", 0}}, 2, false},
        {"vanished pet", {{"hp", 5}, {"vanished", true}}, 2, false},
        {"no pet", nullptr, 2, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        json fighters = {{"0", {{"hp", 5}}}, {"10", {{"hp", 5}}}};
        // The pet of the player at 10 stands five places further on, at 15.
        if (!r.pet.is_null()) fighters["15"] = r.pet;
        startBattle(fighters);
        if (!r.mask.is_null()) cmdReady(1, r.mask.get<int>());
        EXPECT_EQ(game->petMustAct(), r.expected);
    }
}

TEST_F(BattleQueries, OwnSideQueries) {
    startBattle({{"0", {{"hp", 5}, {"pvpFoe", 1}}},
                 {"10", {{"type", 2}, {"hp", 5}, {"stageBid", 11}, {"frontLine", 0}}},
                 {"12", {{"type", 2}, {"hp", 5}, {"frontLine", 1}}},
                 {"13", {{"type", 2}, {"hp", 5}}},
                 {"16", {{"type", 39}, {"hp", 5}}},
                 {"17", {{"type", 39}, {"hp", 5}}}});
    // The player sits at position 10 but is shown at 11, and the own column follows the shown
    // slot.
    EXPECT_EQ(game->selfStageSlot(), 11);
    EXPECT_FALSE(game->selfDown());
    // A teammate's pet counts as own only in the own column's pet place.
    EXPECT_TRUE(game->isOwnOrOwnPet(b().combatants.at(10)));
    // 11 + 5 = 16 is the own pet's place. 17 belongs to the teammate at 12, although it is also of
    // type 39.
    EXPECT_TRUE(game->isOwnOrOwnPet(b().combatants.at(16)));
    EXPECT_FALSE(game->isOwnOrOwnPet(b().combatants.at(17)));
    EXPECT_FALSE(game->isOwnOrOwnPet(b().combatants.at(0)));
    // Player characters with a front line are found by their slot.
    ASSERT_NE(game->combatantAt(true, 12), nullptr);
    EXPECT_EQ(game->combatantAt(true, 12)->position, 12);
    EXPECT_EQ(game->combatantAt(true, 13), nullptr);  // no front line
    EXPECT_EQ(game->combatantAt(false, 12), nullptr);
    // Hover: not on a PvP foe nor an empty enemy place; an empty own place is fine.
    EXPECT_FALSE(game->battleSlotHoverable(0));
    EXPECT_FALSE(game->battleSlotHoverable(5));
    EXPECT_TRUE(game->battleSlotHoverable(19));
    EXPECT_TRUE(game->battleSlotHoverable(12));

    // Stage slot 4 is on the opponents' side, so the player's slot falls back to position 10.
    startBattle({{"0", {{"hp", 5}}}, {"10", {{"hp", 0}, {"stageBid", 4}}}});
    EXPECT_TRUE(game->selfDown());
    EXPECT_EQ(game->selfStageSlot(), 10);
    startBattle({{"0", {{"hp", 5}}}});
    // A player missing from the list counts as down, just like one with 0 hp.
    EXPECT_TRUE(game->selfDown());
}

TEST_F(BattleQueries, OutOfReachOnlyBehindTheLines) {
    startBattle({{"0", {{"hp", 5}}}, {"5", {{"hp", 5}}}, {"10", {{"hp", 5}}}, {"15", {{"hp", 5}}}});
    // The event carries the turn, the mask and the back row, in that order.
    event("onCmdReady", json::array({1, -1, json::array({5, 15, "x", -2})}));
    EXPECT_EQ(b().rearPositions, (std::vector<int>{5, 15, 0}));  // "x" reads as 0, -2 is dropped
    // The arguments are attacker, target and skill, with 0 for the plain attack. Both 15 and 5 are
    // in the back row, so the blow cannot reach.
    EXPECT_TRUE(game->outOfReach(15, 5, 0));
    EXPECT_FALSE(game->outOfReach(10, 5, 0));   // the attacker stands in front
    EXPECT_FALSE(game->outOfReach(15, 15, 0));  // own side
    EXPECT_FALSE(game->outOfReach(15, 5, 999));  // a skill missing from the skill table
}

TEST_F(BattleQueries, IntroPlaysUntilTheSceneStartsItAndThenForAWhile) {
    startBattle(usualFighters());
    EXPECT_TRUE(game->battleIntroPlaying());
    // Time alone must not end the intro: its clock starts with the first battle frame, so a slow
    // load does not eat it up.
    advance(30.0);
    EXPECT_TRUE(game->battleIntroPlaying());  // -2 whatever the clock says
    battleFrame();
    EXPECT_TRUE(game->battleIntroPlaying());
    // Counted from that frame, 1.2 s is enough for the intro to be over.
    advance(1.2);
    EXPECT_FALSE(game->battleIntroPlaying());
}

TEST_F(BattleQueries, ResetRestoresTheDefaultsAndCloseWithoutAnOpenBattleRequestsNothing) {
    startBattle(usualFighters(), {{"spectatorCount", 4}});
    // Turn 3, mask 1 and the four spectators all differ from the defaults, so the checks below can
    // tell a reset from values never touched.
    cmdReady(3, 1);
    ASSERT_TRUE(b().battleOpen);
    game->closeBattle();
    EXPECT_FALSE(b().battleOpen);
    EXPECT_FALSE(b().inBattle);
    EXPECT_EQ(b().battlePhase, 1);
    EXPECT_EQ(b().actorMask, -1);
    EXPECT_EQ(b().battleTurn, 0);
    EXPECT_TRUE(b().combatants.empty());
    EXPECT_EQ(b().spectatorCount, 0);
    EXPECT_EQ(b().petSwapSeq, -1);
    // Armed is the resting state; choosing a pet skill is what clears it.
    EXPECT_TRUE(b().petAttackArmed);
    EXPECT_EQ(b().namesRmlCache, "\x01");
    EXPECT_FALSE(game->battleBusy());
    // Closing again: nothing open, nothing requested, nothing breaks.
    game->closeBattle();
    EXPECT_FALSE(b().battleOpen);
}

TEST(BattleReaders, JsonHasAndNumbers) {
    const json obj = {{"a", nullptr}, {"b", 0}, {"t", "250"}, {"e", ""}, {"y", true}, {"n", false},
                      {"arr", json::array({3})}};
    // A key holding null counts as absent, while one holding 0 counts as present.
    EXPECT_FALSE(jsonHas(obj, "a"));
    EXPECT_TRUE(jsonHas(obj, "b"));
    // An array has no keys, so even a text that looks like an index finds nothing.
    EXPECT_FALSE(jsonHas(json::array({1}), "0"));
    EXPECT_FALSE(jsonHas(obj, "zz"));
    EXPECT_EQ(jsonNumOr(obj, "t", 1), 250);
    // Empty text gives the fallback, unlike text without digits, which gives 0 further down.
    EXPECT_EQ(jsonNumOr(obj, "e", 1), 1);
    EXPECT_EQ(jsonNumOr(obj, "y", 1), 1);
    EXPECT_EQ(jsonNumOr(obj, "n", 1), 0);
    EXPECT_EQ(jsonNumOr(obj, "arr", 1), 1);
    EXPECT_EQ(jsonNumOr(obj, "a", 7), 7);
    // Text is read up to the first character that is no digit, after skipping leading blanks.
    EXPECT_EQ(jsonAsNumber(json("12abc"), 5), 12);
    EXPECT_EQ(jsonAsNumber(json("  8"), 5), 8);
    EXPECT_EQ(jsonAsNumber(json("abc"), 5), 0);
    // A value that cannot be a number at all gives the fallback.
    EXPECT_EQ(jsonAsNumber(json::object(), 5), 5);
}

TEST(BattleReaders, GroupedDigitsAndColours) {
    // Groups of three are counted from the right, so 1234567 becomes 1.234.567. Negative amounts
    // show as 0.
    const std::pair<std::int64_t, const char*> rows[] = {
        {0, "0"}, {999, "999"}, {1000, "1.000"}, {100, "100"}, {1234567, "1.234.567"}, {1000000, "1.000.000"},
        {-5, "0"}};
    for (const auto& [n, text] : rows) EXPECT_EQ(groupDigits(n), text) << n;
    // The fraction is cut off, not rounded: 1234.9 stays at 1.234.
    EXPECT_EQ(groupDigitsD(1234.9), "1.234");
    EXPECT_EQ(groupDigitsD(-3.5), "0");
    EXPECT_EQ(hexColor(0xFFCC00u), "#ffcc00");
    // Only the low 24 bits count, so the top byte 7F is dropped and the colour equals the one
    // above.
    EXPECT_EQ(hexColor(0x7FFFCC00u), "#ffcc00");
    EXPECT_EQ(hexColor(static_cast<std::uint32_t>(-1)), "#ffffff");
}

}  // namespace
}  // namespace qz::test
