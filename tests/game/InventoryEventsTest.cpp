// The bag, equipment, pet, skill, buff and quest-guide events: what is
// stored, what is marked for rebuilding, what the service is asked for,
// and the dump and fake-data hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "net/NetThread.h"
#include "character/CharacterState.h"
#include "inventory/InventoryState.h"
#include "panels/pets/PetsState.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ServiceCalls.h"
#include "battle/BattleState.h"
#include "hud/HudState.h"
#include "util/TestHooks.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Ids count up from 1000 and template ids from 20000, so a test can tell which entries were kept
// and in what order: items(2) holds ids 1000 and 1001. The list starts as an array, so items(0)
// gives an empty array and not null.
json items(int n) {
    json list = json::array();
    for (int i = 0; i < n; ++i) list.push_back({{"id", 1000 + i}, {"templateId", 20000 + i}, {"count", 1}});
    return list;
}

// The revision is taken as JSON because tests pass it both as text and as a number. Most callers
// leave it at "r1", so several events in a row may carry the same revision.
json inventoryEvent(const json& inventory, const json& rev = "r1") {
    return json{{"inventory", inventory}, {"rev", rev}};
}

class InventoryEventsTest : public GameTest {
protected:
    // The variables are cleared before the hooks are reloaded and before the game is made. In this
    // order a value left by the shell or by an earlier test cannot reach this test's game. A test
    // that wants a hook sets its variable afterwards, just before the push it should act on.
    void SetUp() override {
        GameTest::SetUp();
        for (const char* v : {"QZ_DUMP_EQ", "QZ_DUMP_INV", "QZ_DUMP_PETS", "QZ_TEMPBAG_FAKE", "QZ_BAG_DO"}) unsetenv(v);
        qz::reloadTestHooksForTest();
        makeGame();
    }
    // The handler is called directly, so a test can look at the state on the very next line
    // without waiting for a frame or for the network.
    void push(const std::string& name, const json& data) { game->handleEvent({name, data}); }
    // Wraps a record as the first entry of an argument list, the form most of the "on..." events
    // are pushed in here. The "qz:" events are pushed as a bare object instead.
    static json args(const json& record) { return json::array({record}); }
    // A pet without an id shows up as -1 and so fails the comparison instead of being skipped. An
    // id held as text would throw here, because value() falls back to its default only when the
    // key is missing.
    static std::vector<std::int64_t> petIds(const json& pets) {
        std::vector<std::int64_t> out;
        for (const json& p : pets) out.push_back(p.value("id", std::int64_t{-1}));
        return out;
    }
};

TEST_F(InventoryEventsTest, EquipmentIsStoredAndDumped) {
    const auto path = cache / "eq.json";
    setEnv("QZ_DUMP_EQ", path.c_str());
    // Set before the push, because the dump is written while the event is handled and must already
    // contain these properties.
    game->playerProps = json{{"hp", 5}};
    push("qz:equipment", json{{"equipment", {{"weapon", {{"itemId", 3}}}}}});
    // The outer parentheses are needed: without them the macro would take the commas inside the
    // braces as separators between its own arguments.
    EXPECT_EQ(game->characterState->equipment, (json{{"weapon", {{"itemId", 3}}}}));
    EXPECT_TRUE(game->characterState->charDirty);
    const json dumped = json::parse(readFile(path));
    EXPECT_EQ(dumped["equipment"], game->characterState->equipment);
    EXPECT_EQ(dumped["props"], game->playerProps);
    EXPECT_EQ(dumped["cdata"], game->playerData);
    EXPECT_NE(readFile(path).find("\n \"cdata\""), std::string::npos);  // one space per level

    // The flag is lowered first, so that the false check at the end shows that none of the bad
    // payloads raised it. The three shapes are an array in place of the object, an "equipment"
    // that is a number, and an object without that key. Each must leave the stored weapon as it
    // was.
    game->characterState->charDirty = false;
    for (const json& bad : {json::array(), json{{"equipment", 3}}, json{{"x", 1}}}) push("qz:equipment", bad);
    EXPECT_EQ(game->characterState->equipment, (json{{"weapon", {{"itemId", 3}}}}));
    EXPECT_FALSE(game->characterState->charDirty);
}

TEST_F(InventoryEventsTest, InventoryReplacesTheBagAndMarksItsViews) {
    const auto path = cache / "inv.json";
    setEnv("QZ_DUMP_INV", path.c_str());
    push("qz:inventory", inventoryEvent({{"items", items(2)}}));
    EXPECT_EQ(game->inventory["items"].size(), 2u);
    // A new inventory marks the bag and the market's view of the bag separately, so both flags are
    // checked.
    EXPECT_TRUE(game->inventoryState->bagDirty);
    EXPECT_TRUE(game->inventoryState->marketBagRefresh);
    // Only the inner inventory object goes to the file; the wrapper with its "rev" does not.
    EXPECT_EQ(json::parse(readFile(path)), (json{{"items", items(2)}}));
}

TEST_F(InventoryEventsTest, InventoryDuringABagDragIsDropped) {
    // The bag open in the map, its one item dragged 20 dp off its cell.
    game->setScreenState(kScreenMap);
    json one = items(1);
    // The press below lands on the first bag cell, so the one item is put there, in slot 2101,
    // with an instance id of its own.
    one[0]["instanceId"] = 7;
    one[0]["slotId"] = 2101;
    push("qz:inventory", inventoryEvent({{"items", one}}));
    game->openBag();
    // Turns dp into pixels. With a ratio of 1 the drag below covers 20 pixels, and the floor of
    // 0.5 keeps it from falling under 10.
    const float d = std::max(ui.dpRatio(), 0.5f);
    const SDL_FPoint p = firstBagCellPoint();
    const float x = p.x, y = p.y;
    game->mouseButtonPressed(1, 1, false);
    // The first argument is the phase of the gesture: 0 presses, 1 moves and 2 releases. The press
    // and the move must both arrive before bagDragging is set.
    game->bagPointer(0, x, y);
    game->bagPointer(1, x + 20.0f * d, y);
    ASSERT_TRUE(game->inventoryState->bagDragging);
    game->syncBag();  // the window's rebuild takes the drag in
    // The flag has to be down before the next event. If it were still up from the drag, the check
    // after that event would say nothing about the event itself.
    ASSERT_FALSE(game->inventoryState->bagDirty);
    push("qz:inventory", inventoryEvent({{"items", items(5)}}));
    EXPECT_EQ(game->inventory["items"].size(), 1u);
    EXPECT_FALSE(game->inventoryState->bagDirty);  // no view is marked
    game->bagPointer(2, x, y);  // dropped back on its own cell: nothing is sent
    ASSERT_FALSE(game->inventoryState->bagDragging);
    // The same five items are accepted once the drag is over, which shows that the drag and not
    // the payload kept them out before.
    push("qz:inventory", inventoryEvent({{"items", items(5)}}));
    EXPECT_EQ(game->inventory["items"].size(), 5u);
}

TEST_F(InventoryEventsTest, FakeTemporaryBagCopiesTheFirstItems) {
    // One run of the hook: the text put into the variable, how many items the bag holds, and the
    // expected remaining times. The length of the last list is also the expected number of copies.
    struct Case {
        const char* count;
        int available;
        std::vector<long long> expires;
    };
    std::vector<long long> twenty;
    // Each copy expires 4800 sooner than the one before it, down to a floor of 600. Entry 17 is
    // 85620 - 81600 = 4020; entry 18 would be -780 and so becomes 600, as does entry 19.
    for (int i = 0; i < 20; ++i) twenty.push_back(std::max(85620LL - 4800LL * i, 600LL));
    // Asking for 3 of 20 copies three items, and asking for 25 of 20 copies the 20 there are. A
    // count of "0" and a count that is not a number both give no copies.
    const std::vector<Case> cases = {
        {"3", 20, {85620, 80820, 76020}},
        {"25", 20, twenty},
        {"0", 4, {}},
        {"x", 4, {}},
    };
    // Checks the expected table itself. Without the floor its last entry would be 85620 - 91200 =
    // -5580.
    ASSERT_EQ(twenty[19], 600);
    for (const Case& c : cases) {
        setEnv("QZ_TEMPBAG_FAKE", c.count);
        push("qz:inventory", inventoryEvent({{"items", items(c.available)}}));
        // Indexing adds a null when the key is missing, and null has size 0. The cases that expect
        // no copies therefore hold for an absent "tempBag" as well as for an empty one.
        const json& temp = game->inventory["tempBag"];
        ASSERT_EQ(temp.size(), c.expires.size()) << c.count;
        for (std::size_t i = 0; i < temp.size(); ++i) {
            EXPECT_EQ(temp[i]["tempExpiresIn"], c.expires[i]) << c.count << " " << i;
            EXPECT_EQ(temp[i]["id"], 1000 + static_cast<int>(i));
        }
        EXPECT_FALSE(game->inventory["items"][0].contains("tempExpiresIn"));  // copies only
    }
    // The copies are taken from "items" only. With just quest items in the inventory the key is
    // not created, even though the hook asks for 3. contains() is used here because indexing would
    // add the key being checked for.
    setEnv("QZ_TEMPBAG_FAKE", "3");
    push("qz:inventory", inventoryEvent({{"questItems", items(4)}}));
    EXPECT_FALSE(game->inventory.contains("tempBag"));
}

TEST_F(InventoryEventsTest, QuestItemSignatureCountsRequiredItems) {
    // The guide's accepted quests, the inventory they are counted against, and the signature
    // expected from the two: "itemId:held;" for a required item.
    struct Case {
        json accepted;
        json inventory;
        std::string signature;
    };
    // A requirement of kind 1 enters the signature. The second requirement of the third case is of
    // kind 2, and its item 8 leaves no trace in the result.
    const json req = {{"kind", 1}, {"itemId", 7}};
    // An accepted value that is plain text gives an empty signature, while a required item that is
    // not held is still listed, as "7:0;". In the third case the stacks of 4 and 2 make 6, and the
    // two entries without a positive count add 1 between them, giving "7:7;". The last case shows
    // that quests may come as an object, requirements as an array and the kind as text; its total
    // stays 3 although two entries share template id 9.
    const std::vector<Case> cases = {
        {json("nada"), {{"items", items(1)}}, ""},
        {json::array({{{"requirementProgress", {{"a", req}}}}}), json::object(), "7:0;"},
        {json::array({{{"requirementProgress", {{"a", req}, {"b", {{"kind", 2}, {"itemId", 8}}}}}}}),
         {{"items", json::array({{{"templateId", 7}, {"stackNum", 4}}, {{"templateId", 7}, {"count", 0}}})},
          {"questItems", json::array({{{"templateId", 7}, {"num", 2}}, {{"templateId", 7}, {"templateType", 18}}})}},
         "7:7;"},
        {json::object({{"q1", {{"requirementProgress", json::array({{{"kind", "1"}, {"itemId", 9}, {"type", 19}}})}}}}),
         {{"petItems", json::array({{{"templateId", 9}, {"templateType", 18}, {"count", 3}}, {{"templateId", 9}}})}},
         "9:3;"},
    };
    for (const Case& c : cases) {
        // The inventory is assigned directly and not pushed, so the signature can only come from
        // the handling of the guide event.
        game->inventory = c.inventory;
        push("onQuestGuideSync", args({{"accepted", c.accepted}}));
        EXPECT_EQ(game->hud->questGuide, c.accepted);
        EXPECT_EQ(game->hud->questItemSignature, c.signature) << c.accepted.dump();
    }
    // "x" is no signature the counting could produce. It survives only if a panel event without an
    // accepted list leaves the signature alone.
    game->hud->questItemSignature = "x";
    push("onManuallyShowQuestPanel", args({{"outra", 1}}));
    EXPECT_EQ(game->hud->questItemSignature, "x");
}

TEST_F(InventoryEventsTest, SkillDefinitionsAreStoredWithTheirDefaults) {
    // The index, the type and one of the costs come as text and the icon code as a number, so this
    // push also covers the conversions. The icon code is too large for 32 bits and has to keep all
    // its digits when it becomes text.
    push("onNewDataPackage", args({{"type", 52}, {"index", "31"},
                                   {"inst", {{"iconCode", 4140200171401LL}, {"lv", 4}, {"name", "Golpe"},
                                             {"desc", "forte"}, {"kind", 2}, {"type", "3"}, {"targetType", 1},
                                             {"useMp", 12.5}, {"useSp", "0.25"}}}}));
    // Checked with count() first, because indexing a map adds a default entry and would hide that
    // the skill was never stored.
    ASSERT_EQ(game->battle->skillTable.count(31), 1u);
    const SkillInfo& s = game->battle->skillTable[31];
    EXPECT_EQ(s.iconCode, "4140200171401");
    EXPECT_EQ(s.level, 4);
    EXPECT_EQ(s.name, "Golpe");
    EXPECT_EQ(s.description, "forte");
    EXPECT_EQ(s.kind, 2);
    EXPECT_EQ(s.type, 3);
    EXPECT_EQ(s.targetType, 1);
    // The payload names neither of these two fields, so 1 and -1 are the defaults. The -1 keeps
    // "not given" apart from the 0 that the next push sends and that must stay 0.
    EXPECT_EQ(s.targetNum, 1);
    EXPECT_EQ(s.areaAttack, -1);
    EXPECT_DOUBLE_EQ(s.useMp, 12.5);
    EXPECT_DOUBLE_EQ(s.useSp, 0.25);
    EXPECT_TRUE(game->battle->hotbarDirty);

    // The same skill again, now with type 140 and a numeric index; it must land on the same key,
    // 31. "level" wins over "lv", so 9 is kept and not 2, and an empty "description" gives way to
    // "info".
    push("onNewDataPackage", args({{"type", 140}, {"index", 31},
                                   {"inst", {{"iconCode", "abc"}, {"level", 9}, {"lv", 2}, {"description", ""},
                                             {"info", "info"}, {"targetNum", 3}, {"areaAttack", 0}}}}));
    EXPECT_EQ(game->battle->skillTable[31].iconCode, "abc");
    EXPECT_EQ(game->battle->skillTable[31].level, 9);
    EXPECT_EQ(game->battle->skillTable[31].description, "info");
    EXPECT_EQ(game->battle->skillTable[31].targetNum, 3);
    EXPECT_EQ(game->battle->skillTable[31].areaAttack, 0);
    EXPECT_EQ(game->battle->skillTable[31].name, "");  // replaced whole

    // A definition whose "inst" is not an object adds nothing, and neither does type 53 with an
    // empty object. The table keeps its single skill.
    push("onNewDataPackage", args({{"type", 52}, {"index", 40}, {"inst", "texto"}}));
    push("onNewDataPackage", args({{"type", 53}, {"index", 41}, {"inst", json::object()}}));
    EXPECT_EQ(game->battle->skillTable.size(), 1u);
    EXPECT_TRUE(game->battle->buffInfo.empty());
}

TEST_F(InventoryEventsTest, BuffDefinitionFillsOnlyEmptyTextsOfThePlayersBuff) {
    PlayerBuff named;
    named.name = "Meu nome";
    // Both buffs are already on the player when the definitions arrive, one with a name of its own
    // and one blank. The definition must leave the first name alone and fill in the second, while
    // buffInfo takes the definition's name in either case.
    game->battle->playerBuffs[66001] = named;
    game->battle->playerBuffs[66002] = PlayerBuff{};
    for (int id : {66001, 66002})
        push("onNewDataPackage", args({{"type", 66}, {"index", id},
                                       {"inst", {{"iconCode", 55}, {"name", "Bênção"}, {"desc", "cura"}}}}));
    EXPECT_EQ(game->battle->playerBuffs[66001].name, "Meu nome");
    EXPECT_EQ(game->battle->playerBuffs[66001].iconCode, "55");
    EXPECT_EQ(game->battle->playerBuffs[66002].name, "Bênção");
    EXPECT_EQ(game->battle->playerBuffs[66002].description, "cura");
    EXPECT_EQ(game->battle->buffInfo[66001].name, "Bênção");
    EXPECT_TRUE(game->battle->skillTable.empty());
}

TEST_F(InventoryEventsTest, PetSlotsAndReloads) {
    // The clock is fixed, so each delay can be read off the scheduled time.
    game->gameTime = 10.0;
    // An openNum of 0 gives way to petMaxNum, here sent as text, so the count is 6. The reload is
    // due 0.3 after the event, at 10.3.
    push("onInitPetSolt", args({{"openNum", 0}, {"petMaxNum", "6"}, {"openCost", 0}}));
    EXPECT_EQ(game->petsState->petSlotCount, 6);
    EXPECT_EQ(game->petsState->petSlotCost, 0);
    EXPECT_TRUE(game->inventoryState->bagDirty);
    EXPECT_TRUE(game->inventoryState->inventoryReloadPending);
    EXPECT_DOUBLE_EQ(game->inventoryState->inventoryReloadAt, 10.3);
    // A positive openNum wins over petMaxNum: 4 slots, not 6.
    push("onInitPetSolt", args({{"openNum", 4}, {"petMaxNum", 6}, {"openCost", 500}}));
    EXPECT_EQ(game->petsState->petSlotCount, 4);
    EXPECT_EQ(game->petsState->petSlotCost, 500);
    // A negative openNum with no maximum beside it is not taken, so the 4 from the push before
    // stays.
    push("onInitPetSolt", args({{"openNum", -1}}));
    EXPECT_EQ(game->petsState->petSlotCount, 4);

    push("onBagPagesOpen", json::array());
    // The new reload time replaces the pending one even though it is earlier: 10.1 in place of
    // 10.3. The pet list has a timer of its own, due 0.6 after the event.
    EXPECT_DOUBLE_EQ(game->inventoryState->inventoryReloadAt, 10.1);
    push("onAddPet", json::array());
    EXPECT_DOUBLE_EQ(game->petsState->petListRefreshAt, 10.6);
}

TEST_F(InventoryEventsTest, PetViewFromDataIsOrderedByNumericKey) {
    // The list is empty, so the pets come from "data". JSON object keys are kept in text order,
    // which would put "10" before "2"; the expected order is by number. The entry that is not an
    // object is left out of the pets but stays in the stored payload, which is why that still has
    // four entries.
    push("onInitViewPetMngP", args({{"list", json::array()},
                                    {"data", {{"10", {{"id", 10}}}, {"2", {{"id", 2}}}, {"7", {{"id", 7}}},
                                              {"9", "não é pet"}}}}));
    EXPECT_EQ(petIds(game->petsState->pets), (std::vector<std::int64_t>{2, 7, 10}));
    EXPECT_TRUE(game->petsState->petDirty);
    EXPECT_TRUE(game->inventoryState->bagDirty);
    EXPECT_TRUE(game->battle->hotbarDirty);
    EXPECT_TRUE(game->characterState->charStatsChanged);
    EXPECT_EQ(game->petsState->petPayload["data"].size(), 4u);
}

TEST_F(InventoryEventsTest, NewPetListKeepsOldAttributesAndAsksForDetailsOnce) {
    game->gameTime = 5.0;
    // The old pet has an attribute that the new list does not send. It must be carried over,
    // matched by id even though the new id is the text "1", while the name that is sent replaces
    // the old one.
    game->petsState->pets = json::array({{{"id", 1}, {"attStrength", 40}, {"name", "velho"}}});
    game->petsState->petShown = true;
    push("onInitViewPetMngP", args({{"list", json::array({{{"id", "1"}, {"name", "novo"}}, {{"id", 2}, {"property", 1}}})}}));
    ASSERT_EQ(game->petsState->pets.size(), 2u);
    EXPECT_EQ(game->petsState->pets[0]["attStrength"], 40);
    EXPECT_EQ(game->petsState->pets[0]["name"], "novo");
    // With the pet panel shown, the details are scheduled 3.2 after the event: 5.0 + 3.2 = 8.2.
    // The second push, at 6.0, must not move this to 9.2.
    EXPECT_DOUBLE_EQ(game->petsState->petRefreshAt, 8.2);

    game->gameTime = 6.0;
    push("onInitViewPetMngP", args({{"list", json::array({{{"id", 3}}})}}));
    EXPECT_DOUBLE_EQ(game->petsState->petRefreshAt, 8.2);  // already scheduled

    // The timer is put back to 0, which stands for nothing scheduled. Otherwise the pending time,
    // and not the hidden panel, could be what keeps a new one from being set.
    game->petsState->petRefreshAt = 0.0;
    game->petsState->petShown = false;
    push("onInitViewPetMngP", args({{"list", json::array({{{"id", 4}}})}}));
    EXPECT_DOUBLE_EQ(game->petsState->petRefreshAt, 0.0);
}

TEST_F(InventoryEventsTest, FightingPetIsTheNamedOneOnlyWhenItFights) {
    struct Case {
        json activeId;
        std::int64_t expected;
    };
    // Pet 1 rests, while pets 2 and 3 fight, with state 1 and the text "2". Both states count as
    // fighting.
    const json list = json::array({{{"id", 1}, {"state", 0}, {"property", 1}},
                                   {{"id", 2}, {"state", 1}, {"property", 1}},
                                   {{"id", 3}, {"state", "2"}, {"property", 1}}});
    // Pet 1 is named but does not fight, so the first fighting pet, 2, is taken. Pet 3 is found by
    // number or by text, and an unknown or null id falls back to 2 again.
    const std::vector<Case> cases = {{1, 2}, {3, 3}, {"3", 3}, {99, 2}, {nullptr, 2}};
    for (const Case& c : cases) {
        push("onInitViewPetMngP", args({{"list", list}, {"activePetId", c.activeId}}));
        EXPECT_EQ(game->petsState->activePet.value("id", std::int64_t{-1}), c.expected) << c.activeId.dump();
    }
    // An event without a record clears the active pet but keeps the three listed ones.
    push("onInitViewPetMngP", json::array());
    EXPECT_TRUE(game->petsState->activePet.empty());
    EXPECT_EQ(game->petsState->pets.size(), 3u);
}

TEST_F(InventoryEventsTest, PetViewIsDumped) {
    const auto path = cache / "pets.json";
    setEnv("QZ_DUMP_PETS", path.c_str());
    const json record = {{"list", json::array({{{"id", 5}, {"property", 1}}})}, {"activePetId", 5}};
    push("onInitViewPetMngP", args(record));
    // The file holds the record itself, not the argument list it arrived in.
    EXPECT_EQ(json::parse(readFile(path)), record);
}

TEST_F(InventoryEventsTest, PetUpdatesNeedATextKey) {
    game->petsState->pets = json::array({{{"id", 4}, {"hp", 1}}, {{"id", 5}, {"hp", 1}}});
    // The active pet is an object of its own beside the list entry with the same id, so an update
    // has to reach both. The checks below look at each of them.
    game->petsState->activePet = json{{"id", 5}, {"hp", 1}};
    settlePetView();
    // The arguments are the pet id, the name of the field and its new value. These three pushes
    // have a number as the name, no value at all, and an object in place of the list.
    push("onUpdatePet", json::array({5, 7, 99}));
    push("onUpdatePet", json::array({5, "hp"}));
    push("onUpdatePet", json{{"0", 5}});
    EXPECT_EQ(game->petsState->activePet["hp"], 1);
    EXPECT_EQ(game->petsState->pets[1]["hp"], 1);
    EXPECT_FALSE(game->petsState->petDirty);
    EXPECT_FALSE(game->characterState->charStatsChanged);

    // The id may be text as long as the field's name is text too. Pet 5 changes in both places and
    // pet 4 keeps its value.
    push("onUpdatePet", json::array({"5", "hp", 80}));
    EXPECT_EQ(game->petsState->activePet["hp"], 80);
    EXPECT_EQ(game->petsState->pets[1]["hp"], 80);
    EXPECT_EQ(game->petsState->pets[0]["hp"], 1);
    EXPECT_TRUE(game->petsState->petDirty);
    EXPECT_TRUE(game->inventoryState->bagDirty);
    EXPECT_TRUE(game->characterState->charStatsChanged);
}

TEST_F(InventoryEventsTest, LongBuffsGoIntoThePlayersBuffList) {
    // The two events are pushed in different shapes, a list holding a record with "bid" and a bare
    // object with "id", and both end up under their number in the same map.
    push("onAddLongBuff", args({{"bid", 7001}, {"name", "Sorte"}, {"timeLeft", 60}}));
    push("upLongBuff", json{{"id", 7002}, {"name", "Força"}, {"permanent", true}});
    ASSERT_EQ(game->battle->playerBuffs.count(7001), 1u);
    EXPECT_EQ(game->battle->playerBuffs[7001].name, "Sorte");
    EXPECT_EQ(game->battle->playerBuffs.count(7002), 1u);
    // A list that holds no record adds no entry, so the two buffs from before remain the only
    // ones.
    push("upLongBuff", json::array({"x"}));
    EXPECT_EQ(game->battle->playerBuffs.size(), 2u);
}

TEST_F(InventoryEventsTest, PayloadsOfOtherShapesAreIgnored) {
    const std::vector<std::string> names = {"qz:equipment", "qz:inventory", "onNewDataPackage", "onInitPetSolt",
                                            "onBagPagesOpen", "onAddPet", "onInitViewPetMngP", "onUpdatePet",
                                            "onAddLongBuff", "upLongBuff", "onManuallyShowQuestPanel",
                                            "onQuestGuideSync"};
    // Each event gets each payload, 12 times 8 or 96 pushes, all into the same game. A payload
    // must therefore neither throw by itself nor leave behind something that makes a later one
    // throw.
    const std::vector<json> payloads = {json(nullptr), json("x"), json(1), json::array(), json::array({nullptr, 2}),
                                        json::object(), json{{"inventory", json::array()}},
                                        json::array({{{"list", "x"}, {"data", 3}, {"inst", 1}, {"accepted", 2}}})};
    for (const std::string& name : names)
        for (const json& p : payloads) EXPECT_NO_THROW(push(name, p)) << name << " " << p.dump();
    EXPECT_TRUE(game->characterState->equipment.empty());
    EXPECT_TRUE(game->battle->skillTable.empty());
}

// What the service is asked for after an inventory arrives.
class InventoryCallsTest : public InventoryEventsTest {
protected:
    // Repeats the parent's steps and does not call them, because the parent would make a game
    // without the service's address.
    void SetUp() override {
        GameTest::SetUp();
        for (const char* v : {"QZ_DUMP_EQ", "QZ_DUMP_INV", "QZ_DUMP_PETS", "QZ_TEMPBAG_FAKE", "QZ_BAG_DO"}) unsetenv(v);
        qz::reloadTestHooksForTest();
        // A fatal failure here leaves SetUp before the game is made, and GoogleTest then skips the
        // test body, so no test runs without the service.
        ASSERT_TRUE(service.running()) << service.error();
        makeGame(service.baseUrl());
    }

    // The test:: prefix is needed. Without it the name would find this member, which takes no
    // arguments, and not the shared function.
    std::vector<json> rpcsUpToMarker() { return test::rpcsUpToMarker(*game, service); }

    // Keeps the order in which the calls were made. A body without a "method" compares as empty
    // text and is left out.
    static std::vector<json> callsOf(const std::vector<json>& bodies, const std::string& method) {
        std::vector<json> out;
        for (const json& b : bodies)
            if (b.value("method", "") == method) out.push_back(b);
        return out;
    }

    // As a member it is constructed before SetUp, which needs its address. Each test gets a new
    // fixture and so a new service, and calls do not carry over from one test to the next.
    FakeService service;
};

TEST_F(InventoryCallsTest, QuestGuideIsSyncedOnlyWhenRequiredCountsChange) {
    // The guide arrives while nothing is held, so the signature starts with a count of 0 for item
    // 7. The first inventory has only template 20000 and changes nothing. The second brings two of
    // item 7, giving "7:2;" and one sync. The third differs only in its revision, so no second
    // call follows.
    push("onQuestGuideSync",
         args({{"accepted", json::array({{{"requirementProgress", {{"r", {{"kind", 1}, {"itemId", 7}}}}}}})}}));
    const json none = {{"items", items(1)}};
    const json two = {{"items", json::array({{{"id", 1}, {"templateId", 7}, {"count", 2}}})}};
    push("qz:inventory", inventoryEvent(none));  // same counts as when the guide arrived
    push("qz:inventory", inventoryEvent(two));
    push("qz:inventory", inventoryEvent(two, 5));
    const std::vector<json> bodies = rpcsUpToMarker();
    const std::vector<json> syncs = callsOf(bodies, "syncQuestGuide");
    ASSERT_EQ(syncs.size(), 1u);
    // The first argument is null and comes before a call's own ones; the move and split calls
    // below have it as well.
    EXPECT_EQ(syncs[0]["args"], json::array({nullptr}));
    EXPECT_EQ(game->hud->questItemSignature, "7:2;");
}

TEST_F(InventoryCallsTest, ScriptedBagMoveRunsOnceAndSchedulesAReload) {
    setEnv("QZ_BAG_DO", "move:11:22");
    game->gameTime = 3.0;
    push("qz:inventory", inventoryEvent({{"items", items(1)}}));
    EXPECT_TRUE(game->inventoryState->inventoryReloadPending);
    // The script's own reload is due 0.4 after the event: 3.0 + 0.4 = 3.4.
    EXPECT_DOUBLE_EQ(game->inventoryState->inventoryReloadAt, 3.4);
    // The hook is still set when the second inventory arrives, so a single moveItem call means
    // that the script is remembered as done.
    push("qz:inventory", inventoryEvent({{"items", items(1)}}));
    const std::vector<json> moves = callsOf(rpcsUpToMarker(), "moveItem");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0]["args"], json::array({nullptr, 11, 22}));
}

TEST_F(InventoryCallsTest, ScriptedBagSplitAndABrokenScript) {
    setEnv("QZ_BAG_DO", "split:5:2");
    push("qz:inventory", inventoryEvent({{"items", items(1)}}));
    const std::vector<json> splits = callsOf(rpcsUpToMarker(), "splitBagSlot");
    ASSERT_EQ(splits.size(), 1u);
    // The two numbers of the script are passed on in the order they were written.
    EXPECT_EQ(splits[0]["args"], json::array({nullptr, 5, 2}));

    // A script runs once per game: the broken one is the next game's.
    game.reset();
    setEnv("QZ_BAG_DO", "??:x");
    makeGame(service.baseUrl());
    // The new game must start with no reload pending, or the last check could not tell whether the
    // broken script had scheduled one.
    ASSERT_FALSE(game->inventoryState->inventoryReloadPending);
    // Neither an unknown command nor an argument that is not a number may throw out of the event
    // handler, and no reload follows.
    EXPECT_NO_THROW(push("qz:inventory", inventoryEvent({{"items", items(1)}})));
    EXPECT_FALSE(game->inventoryState->inventoryReloadPending);
}

}  // namespace
}  // namespace qz::test
