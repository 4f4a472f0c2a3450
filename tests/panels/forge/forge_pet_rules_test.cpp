// The pet equipment tab's rules and clicks: which items count as pet
// equipment and where they come from, what each operation takes and when
// its button may be pressed, the chances, and what every act of the tab
// changes or sends.
#include "ForgeFixture.h"

#include "market/MarketState.h"
#include "panels/pets/PetsState.h"

#include <cmath>
#include <string>
#include <vector>

namespace qz::test::pet_rules {
namespace {

using json = nlohmann::json;

// The tables are stepped: a level takes the entry of the last step it has reached. 75 still gives
// 10 base items, as 60 does, while 139 gives 25 and 140 gives 50. A level under the first step,
// such as -5, falls back to the first entry. 200 keeps the base count of 140, but its bind count
// has gone on from 16 to 24.
TEST(ForgePetLevelTables, TakeTheGreatestLevelNotAboveTheRequirement) {
    const struct {
        int level, base, bind;
    } cases[] = {
        {39, 5, 1}, {40, 5, 1}, {60, 10, 1}, {75, 10, 1},  // no bind step at 60
        {80, 15, 2}, {139, 25, 8}, {140, 50, 16}, {200, 50, 24}, {-5, 5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(Forge::petBaseItems(c.level), c.base);
        EXPECT_EQ(Forge::petBindItems(c.level), c.bind);
    }
}

// The count is 1 doubled once per colour, doubled again at positions 56 and 57, and once more when
// such a piece carries a class list. Colour 3 at 57 gives 8 x 2 = 16; colour 1 at 56 with "|1|3|"
// gives 2 x 2 x 2 = 8. Colour 3 takes template 2335, the other rows 2334. When no step is possible
// the count is 0, but the template and the name are still filled in.
TEST(ForgePetColorNeed, DoublesPerColourAndGrowsOnTheUpperSlots) {
    // The fourth row uses "colour" and "pos" where the others use "color" and "position": both
    // spellings have to be read, with the same result.
    const struct {
        json item;
        std::vector<int> templates;
        int count;
        const char* name;
    } cases[] = {
        {{{"kind", 9}, {"color", 0}, {"position", 50}}, {2334}, 1, "Lingjia esmagada"},
        {{{"kind", 9}, {"color", 2}, {"position", 50}}, {2334}, 4, "Lingjia esmagada"},
        {{{"kind", 9}, {"color", 3}, {"position", 57}}, {2335}, 16, "Espírito da alma"},
        {{{"kind", 9}, {"colour", 1}, {"pos", 56}, {"reqClassId", "|1|3|"}}, {2334}, 8, "Lingjia esmagada"},
        {{{"kind", 9}, {"color", -3}, {"position", 56}}, {2334}, 2, "Lingjia esmagada"},  // below 0 taken as 0
        {{{"kind", 9}, {"color", 4}}, {2334}, 0, "Lingjia esmagada"},                    // already orange
        {{{"kind", 1}, {"color", 1}}, {2334}, 0, "Lingjia esmagada"},                    // not pet equipment
        {json::array(), {2334}, 0, "Lingjia esmagada"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item.dump());
        const Forge::PetColorNeed need = Forge::petColorNeed(c.item);
        EXPECT_EQ(need.templateIds, c.templates);
        EXPECT_EQ(need.count, c.count);
        EXPECT_EQ(need.name, c.name);
    }
}

// The cost is the whole level squared, times 10. 61.9 is cut to 61 before squaring, so it costs 61
// x 61 x 10 = 37210 and not the 38316 of the uncut level. An item without a level costs nothing.
TEST(ForgePetReaders, CostClassListAndUpperSlot) {
    EXPECT_EQ(Forge::petOpCost({{"reqLevel", 60}}), 36000);
    EXPECT_EQ(Forge::petOpCost({{"needLevel", 61.9}}), 37210);
    EXPECT_EQ(Forge::petOpCost(json::object()), 0);
    // A level far beyond any real one still gives a number, not an overflow.
    EXPECT_GT(Forge::petOpCost({{"reqLevel", 1e300}}), 0);
    // A class list is a text that starts with a bar and ends with another one. "||" passes with
    // nothing between the bars, while a lone "|" fails because one character cannot be both ends.
    // A number or null is refused and not converted.
    const struct {
        json ids;
        bool list;
    } lists[] = {{"|1|", true}, {"||", true}, {"|", false}, {"1|2", false}, {"|1", false}, {12, false}, {nullptr, false}};
    for (const auto& c : lists) EXPECT_EQ(Forge::hasClassList({{"reqClassId", c.ids}}), c.list) << c.ids.dump();
    // A position given as the text "57" counts like the number, and "pos" is read as well as
    // "position".
    EXPECT_TRUE(Forge::isUpperPetSlot({{"position", 56}}));
    EXPECT_TRUE(Forge::isUpperPetSlot({{"pos", "57"}}));
    EXPECT_FALSE(Forge::isUpperPetSlot({{"position", 55}}));
}

// The star value picks a percentage per stone, which the stones multiply: 16 at star 3, so 2
// stones give 32. Both inputs are first brought into range. Stones are held to 2 to 5, so at star
// 6, with 10 per stone, 9 stones give 50 and 0 stones give 20. Star 25 gives what star 9 gives,
// and star -2 counts as 0, with 20 per stone.
TEST(ForgePetStarChance, FollowsTheRateOfTheStarValueAndTheStonesSpent) {
    const struct {
        int star, stones, percent;
    } cases[] = {{3, 2, 32}, {0, 5, 100}, {9, 5, 30}, {25, 5, 30}, {-2, 4, 80}, {6, 9, 50}, {6, 0, 20}};
    for (const auto& c : cases)
        EXPECT_EQ(Forge::petStarChance(c.star, c.stones), c.percent) << c.star << " with " << c.stones;
}

// The shared bag, built once and handed out by const reference, so no test can change it for
// another. 505 is ordinary equipment and must not be listed, the row with id 0 has no usable id,
// and the second 501 is a duplicate that must lose to the first. 506 carries its id and slot under
// the short keys. No row is a material, and a test that needs one sends its own bag.
const json& petBag() {
    static const json doc = json::array({
        {{"instanceId", 501}, {"kind", 9}, {"position", 50}, {"binded", 1}, {"color", 2}, {"reqLevel", 60}, {"name", "Coleira"}},
        {{"instanceId", 502}, {"type", 903}, {"name", "Sela"}},
        {{"instanceId", 503}, {"kind", 9}, {"templateType", "18"}, {"name", "Garra"}},
        {{"instanceId", 504}, {"kind", 9}, {"templateType", 18}, {"name", "Garra numérica"}},  // "18" read as text
        {{"instanceId", 505}, {"kind", 1}, {"position", 3}, {"name", "Espada"}},
        {{"id", 506}, {"pos", 57}, {"name", "Asa"}},
        {{"instanceId", 0}, {"position", 51}},
        {{"instanceId", 501}, {"position", 52}, {"name", "Repetida"}},
    });
    return doc;
}

class ForgePetTest : public ForgeViewTest {
protected:
    // Loads the panel, gives it the bag and the pet list, and only then opens tab 5. The check on
    // the tab number makes a failed tab change show up here and not as an odd list further on.
    Forge& petTab(const json& inv, const json& pets = json::array()) {
        Forge& p = loaded();
        inventory(inv);
        // The event takes an array of arguments, whose one argument is an object holding the pets
        // under "list".
        game->handleEvent({"onInitViewPetMngP", json::array({{{"list", pets}}})});
        act(p, "tab", "5");
        EXPECT_EQ(p.tab, 5);
        return p;
    }
    // Keeps the order and any repeats of the list, so comparing the result with a vector checks
    // the order and the absence of duplicates along with the ids.
    std::vector<std::int64_t> ids(const std::vector<Forge::EquipEntry>& list) {
        std::vector<std::int64_t> out;
        for (const auto& e : list) out.push_back(e.instanceId);
        return out;
    }
    // A side-list pick of the open operation (a double click).
    void place(Forge& p, const std::string& key, std::int64_t iid) {
        // The side entry has to be opened first, because a pick goes into the slot of the
        // operation that is open. Placing an id that this slot already holds takes it out again.
        act(p, "side", key);
        pick(p, "auxpet", std::to_string(iid));
    }
};

// The order is part of the result: "items", then "petItems", then what the pets carry. Id 501 is
// in the bag and on a pet, and the bag's entry wins, which the name "Coleira" at index 0 proves. A
// member without an id is dropped. Members are read from an object under "petEquips", or under
// "equipments" inside the pet's "data".
TEST_F(ForgePetTest, ListsTheBagsPetEquipmentThenWhatThePetsCarryEachOnce) {
    const json pets = json::array({
        {{"id", 1},
         {"petEquips", {{"a", {{"instance_id", 7}, {"payload", {{"templateId", 900}}}}},
                        {"b", {{"id", 501}, {"name", "Coleira no pet"}}},  // also in the bag
                        {"c", {{"data", {{"instanceId", 8}, {"name", "Peitoral"}}}}},
                        {"d", {{"name", "sem id"}}}}},
         {"data", {{"equipments", {{"x", {{"instanceId", 9}}}}}}}},
        {{"id", 2}, {"petEquips", json::array({{{"instanceId", 10}}})}},  // a list is not walked
        {{"id", 3}, {"equips", "{\"z\": {\"id\": 11}}"}},                 // nor is a text
    });
    Forge& p = petTab({{"items", petBag()}, {"petItems", json::array({{{"instanceId", 520}, {"type", 900}}})}}, pets);
    const auto list = p.petEquipList();
    EXPECT_EQ(ids(list), (std::vector<std::int64_t>{501, 502, 503, 504, 506, 520, 7, 8, 9}));
    // The checks below index the list up to 7, so a shorter list must end the test here.
    ASSERT_EQ(list.size(), 9u);
    EXPECT_EQ(list[0].state, "bag");
    EXPECT_EQ(list[0].item["name"], "Coleira");
    EXPECT_EQ(list[6].state, "equipped");
    EXPECT_EQ(list[6].source, "petequip");
    // An equipped piece wrapped in "payload" comes out as the payload's own content. The wrapper's
    // "instance_id" is written into both "id" and "instanceId", and "templateType" is filled in as
    // "18". The comparison is exact, so any further key added on the way fails it.
    EXPECT_EQ(list[6].item, (json{{"templateId", 900}, {"id", 7}, {"instanceId", 7}, {"templateType", "18"}}));
    EXPECT_EQ(list[7].item["name"], "Peitoral");
}

// An id is read as far as it makes sense: "12abc" gives 12, and 1e300 is held at the largest
// 64-bit value, 9223372036854775807. Negative and NaN ids drop the member. A member given as JSON
// text is parsed, although the whole container given as text is not. Id 15 stays out because a
// type of 1e300 does not count as pet equipment.
TEST_F(ForgePetTest, HostilePetListsAndBagsListWhatTheyCanAndNothingElse) {
    const struct {
        const char* name;
        json pets;
        json bag;
        std::vector<std::int64_t> listed;
    } cases[] = {
        {"members of every type", json::array({{{"id", 1}, {"petEquips", {{"a", 5}, {"b", "x"}, {"c", nullptr},
                                                                     {"d", json::array({1})}, {"e", {{"id", "12abc"}}}}}}}),
         json::array(), {12}},
        {"a member as JSON text", json::array({{{"id", 2}, {"equips", {{"a", "{\"instanceId\": 13}"}}}}}), json::array(), {13}},
        {"huge, negative and NaN ids", json::array({{{"id", 3}, {"petEquips", {{"a", {{"instanceId", 1e300}}},
                                                                           {"b", {{"instanceId", -4}}},
                                                                           {"c", {{"instanceId", std::nan("")}}}}}}}),
         json::array(), {9223372036854775807}},
        {"a payload that is no object", json::array({{{"id", 4}, {"petEquips", {{"a", {{"id", 14}, {"payload", 3}}}}}}}),
         json::array(), {14}},
        {"pets that are no objects", json::array({3, "pet", nullptr, json::array({1})}), json::array(), {}},
        {"bag entries that are no objects", json::array(),
         json::array({7, "x", nullptr, {{"instanceId", 1e300}, {"position", 50}}, {{"instanceId", 15}, {"type", 1e300}}}),
         {9223372036854775807}},
    };
    // Each case's pets have ids of their own: a new list keeps what an old
    // pet of the same id had.
    Forge& p = petTab({{"items", json::array()}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        inventory({{"items", c.bag}});
        game->handleEvent({"onInitViewPetMngP", json::array({{{"list", c.pets}}})});
        view();
        EXPECT_EQ(ids(p.petEquipList()), c.listed);
        // Listing is not enough: each operation page is also opened on the same data, and the side
        // entries must still be in the markup afterwards.
        for (const char* key : {"pet-star", "pet-equip", "pet-color", "pet-bind", "pet-reset", "pet-sublime", "pet-contain"}) {
            act(p, "side", key);
            EXPECT_NE(p.lastMarkup.find("data-act=\"side\""), std::string::npos) << key << ": the tab still draws";
        }
    }
}

// Reset, sublimation and containment each hold a pick of their own, while the star and upgrade
// pages share petPick. An id of 0 or below is never stored, so 0 can stand for an empty slot.
TEST_F(ForgePetTest, EachOperationKeepsItsOwnPickAndASecondClickTakesItOut) {
    Forge& p = petTab({{"items", petBag()}});
    place(p, "pet-equip", 501);
    place(p, "pet-reset", 503);
    place(p, "pet-sublime", 502);
    act(p, "side", "pet-contain");
    pick(p, "auxpet", "0");
    pick(p, "auxpet", "-4");
    EXPECT_EQ(p.petContainPick, 0);
    EXPECT_EQ(p.petPick, 501);
    EXPECT_EQ(p.petResetPick, 503);
    EXPECT_EQ(p.petSublimePick, 502);
    act(p, "tab", "0");
    act(p, "tab", "5");
    EXPECT_EQ(p.petPick, 501) << "a tab change keeps the picks";
    place(p, "pet-star", 501);  // pet-star shares the pick of pet-equip
    EXPECT_EQ(p.petPick, 0);
    act(p, "side", "pet-reset");
    // petclear empties the slot of the open operation only: the reset pick goes, and the
    // sublimation pick of 502 must survive.
    act(p, "petclear");
    EXPECT_EQ(p.petResetPick, 0);
    EXPECT_EQ(p.petSublimePick, 502);
}

// The numbers come from the level tables and the slot. At level 100 the upgrade takes 20 items and
// 100 x 100 x 10 silver. An upper slot makes it 20 x 1.5 = 30, and a class list there 20 x 2 = 40.
// At level 40, 5 x 1.5 = 7.5 is rounded up to 8.
TEST_F(ForgePetTest, RequirementsFollowTheItemTheBagAndTheSilver) {
    // Several rows sit one unit off a limit: 19 items of 20, 99999 silver of 100000, 29999 of
    // 30000. "nextEquTid" of 0 marks the last tier, while a missing key leaves the upgrade open.
    // The bind rows carry silver 30000 with no money in the bag and one is still enabled, so there
    // the silver is reported but does not gate the button.
    const struct {
        const char* name;
        const char* key;
        json item;
        json materials;  // template -> count in the bag
        double money;
        int need;
        std::int64_t silver;
        bool enabled;
    } cases[] = {
        {"star, nothing at 10", "pet-star", {{"kind", 9}, {"starLevel", 9}}, json::object(), 0, 1, 0, true},
        {"star at the top", "pet-star", {{"kind", 9}, {"star", 10}}, {{"5", 3}}, 0, 1, 0, false},
        {"star on other equipment", "pet-star", {{"kind", 1}, {"position", 50}}, {{"5", 3}}, 0, 1, 0, false},
        {"upgrade", "pet-equip", {{"kind", 9}, {"binded", 1}, {"reqLevel", 100}}, {{"2333", 20}}, 1e5, 20, 100000, true},
        {"upgrade short of silver", "pet-equip", {{"kind", 9}, {"binded", 1}, {"reqLevel", 100}}, {{"2333", 20}}, 99999, 20, 100000, false},
        {"upgrade short of items", "pet-equip", {{"kind", 9}, {"binded", 1}, {"reqLevel", 100}}, {{"2333", 19}}, 1e6, 20, 100000, false},
        {"upgrade unbound", "pet-equip", {{"kind", 9}, {"reqLevel", 100}}, {{"2333", 20}}, 1e6, 20, 100000, false},
        {"upgrade, upper slot with classes", "pet-equip",
         {{"kind", 9}, {"binded", 1}, {"position", 56}, {"reqLevel", 100}, {"reqClassId", "|2|4|"}}, {{"2333", 40}}, 1e6, 40, 100000, true},
        {"upgrade, upper slot one class", "pet-equip",
         {{"kind", 9}, {"binded", 1}, {"position", 56}, {"reqLevel", 100}, {"reqClassId", "2"}}, {{"2333", 40}}, 1e6, 30, 100000, true},
        {"upgrade, 1.5 rounded", "pet-equip", {{"kind", 9}, {"bind", 1}, {"position", 57}, {"reqLevel", 40}}, json::object(), 1e6, 8, 16000, false},
        {"upgrade at the last tier", "pet-equip", {{"kind", 9}, {"binded", "sim"}, {"nextEquTid", 0}}, {{"2333", 50}}, 1e6, 5, 0, false},
        {"upgrade without a next key", "pet-equip", {{"kind", 9}, {"binded", true}}, {{"2333", 50}}, 0, 5, 0, true},
        {"colour", "pet-color", {{"kind", 9}, {"binded", 1}, {"color", 3}, {"position", 57}}, {{"2335", 16}}, 0, 16, 0, true},
        {"colour, the other material", "pet-color", {{"kind", 9}, {"binded", 1}, {"color", 3}, {"position", 57}}, {{"2334", 16}}, 0, 16, 0, false},
        {"colour at the top", "pet-color", {{"kind", 9}, {"binded", 1}, {"color", 4}}, {{"2334", 16}}, 0, 0, 0, false},
        {"colour without a colour", "pet-color", {{"kind", 9}, {"binded", 1}}, {{"2334", 1}}, 0, 1, 0, true},
        {"bind", "pet-bind", {{"kind", 9}, {"binded", 1}, {"position", 56}, {"reqLevel", 100}, {"reqClassId", "|1|"}}, {{"2809", 16}}, 0, 16, 30000, true},
        {"bind, upper slot one class", "pet-bind", {{"kind", 9}, {"binded", 1}, {"position", 56}, {"reqLevel", 100}}, {{"2809", 7}}, 0, 8, 30000, false},
        {"reset", "pet-reset", {{"kind", 9}, {"binded", 1}, {"color", 3}}, {{"3491", 1}}, 30000, 1, 30000, true},
        {"reset below purple", "pet-reset", {{"kind", 9}, {"binded", 1}, {"color", 2}}, {{"3491", 1}}, 30000, 1, 30000, false},
        {"reset, orange upper", "pet-reset", {{"kind", 9}, {"binded", 1}, {"color", 4}, {"pos", 56}}, {{"3491", 8}}, 30000, 8, 30000, true},
        {"reset short of silver", "pet-reset", {{"kind", 9}, {"binded", 1}, {"color", 3}}, {{"3491", 1}}, 29999, 1, 30000, false},
        {"sublime", "pet-sublime", {{"kind", 9}, {"binded", 1}, {"color", 3}, {"sublimeView", {{"dustNeed", 3}}}}, {{"4841", 3}}, 0, 3, 0, true},
        {"sublime at 50", "pet-sublime", {{"kind", 9}, {"binded", 1}, {"color", 3}, {"sublimeId", 50}}, {{"4841", 3}}, 0, 1, 0, false},
        {"sublime, need below 1", "pet-sublime", {{"kind", 9}, {"binded", 1}, {"color", 3}, {"sublimeView", {{"dustNeed", -2}}}}, {{"4841", 1}}, 0, 1, 0, true},
    };
    Forge& p = petTab({{"items", json::array()}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json bag = json::array();
        json item = c.item;
        // The case rows leave out the id and the template type. Both are added to a copy here, so
        // that each item can be placed as 701.
        item["instanceId"] = 701;
        item["templateType"] = "18";
        bag.push_back(item);
        // Material ids start at 801, away from the item's 701, so a material can never be dropped
        // as a repeat of the item.
        int iid = 800;
        for (auto it = c.materials.begin(); it != c.materials.end(); ++it)
            bag.push_back({{"instanceId", ++iid}, {"templateId", std::stoi(it.key())}, {"itemType", 552}, {"stackNum", it.value()}});
        inventory({{"items", bag}, {"currencies", {{"money", c.money}}}});
        place(p, c.key, 701);
        // petPlaced looks the pick up in a freshly read list, so it sees the bag sent just above.
        // The rule means nothing without a placed item, hence the hard stop on the next line.
        const Forge::PetPlaced placed = p.petPlaced(p.petEquipList());
        ASSERT_TRUE(placed.placed);
        const Forge::PetRule rule = p.petRule(c.key, placed);
        EXPECT_EQ(rule.need, c.need);
        EXPECT_EQ(rule.silver, c.silver);
        EXPECT_EQ(rule.enabled, c.enabled);
        pick(p, "auxpet", "701");  // taken out again for the next case
    }
}

// Three things are pinned: an element must be chosen, it must differ from the item's
// "sublimeElement", and a sublimation of 0 blocks the button while a missing sublimation key does
// not. The material row has no "stackNum" and still counts as enough.
TEST_F(ForgePetTest, ContainmentNeedsAnotherElementAndASublimation) {
    const struct {
        const char* name;
        json item;
        int element;
        bool enabled;
    } cases[] = {
        {"no element chosen", {{"kind", 9}, {"sublimeId", 3}}, 0, false},
        {"a new element", {{"kind", 9}, {"sublimeId", 3}, {"sublimeElement", 2}}, 4, true},
        {"the element it has", {{"kind", 9}, {"sublimeId", 3}, {"sublimeElement", 4}}, 4, false},
        {"the element it has, no sublimation key", {{"kind", 9}, {"element", 4}}, 4, true},
        {"sublimation 0", {{"kind", 9}, {"sublime", 0}}, 4, false},
    };
    Forge& p = petTab({{"items", json::array()}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        json item = c.item;
        item["instanceId"] = 702;
        item["templateType"] = "18";
        inventory({{"items", json::array({item, {{"instanceId", 900}, {"templateId", 4842}, {"itemType", 552}}})},
                   {"currencies", {{"money", 5}}}});
        place(p, "pet-contain", 702);
        // The case without an element has to come first. "0" is not accepted as a choice and
        // leaves petElement as it was, so after a case that chose 4 nothing here could bring it
        // back to 0.
        act(p, "petelem", std::to_string(c.element));
        if (c.element == 0) EXPECT_EQ(p.petElement, 0);
        EXPECT_EQ(p.petRule("pet-contain", p.petPlaced(p.petEquipList())).enabled, c.enabled);
        pick(p, "auxpet", "702");
    }
}

// A piece worn by a pet reaches the placed state with neither "kind" nor "binded", yet counts as
// pet equipment and as bound. For a bag item both have to come from its own keys.
TEST_F(ForgePetTest, AnEquippedPieceIsBoundAndPetEquipmentWithoutKeys) {
    const json pets = json::array({{{"id", 1}, {"petEquips", {{"a", {{"instanceId", 44}}}}}}});
    Forge& p = petTab({{"items", json::array()}}, pets);
    place(p, "pet-bind", 44);
    const Forge::PetPlaced placed = p.petPlaced(p.petEquipList());
    EXPECT_TRUE(placed.placed);
    EXPECT_TRUE(placed.isPet);
    EXPECT_TRUE(placed.bound);
    // A bag item without "kind" 9 is listed but not pet equipment.
    inventory({{"items", json::array({{{"instanceId", 45}, {"position", 51}, {"binded", 1}}})}});
    // Picking a different id replaces 44 in the slot. Only picking the same id again empties it.
    pick(p, "auxpet", "45");
    const Forge::PetPlaced bag = p.petPlaced(p.petEquipList());
    EXPECT_TRUE(bag.placed);
    EXPECT_FALSE(bag.isPet);
}

// Each row starts from the state the row before left, so the order matters. The stones stay within
// 2 to 5 and the target within 1 to 10: -3 from 4 stops at 2. Steps too large for the type end at
// the limit and do not wrap round. "2x" is read as 2, which takes the target from 1 to 3, and "x2"
// as 0. An element outside 1 to 6 is ignored, not clamped.
TEST_F(ForgePetTest, SteppersAndTheElementStayInTheirRanges) {
    Forge& p = petTab({{"items", petBag()}});
    const struct {
        const char* act;
        const char* id;
        int qty, target, element;
    } steps[] = {
        {"pstarqty", "1", 5, 1, 0},     // starts at 5
        {"pstarqty", "-1", 4, 1, 0},   {"pstarqty", "-3", 2, 1, 0}, {"pstarqty", "-1", 2, 1, 0},
        {"pstartarget", "3", 2, 4, 0}, {"pstartarget", "99999999999999999999", 2, 10, 0},
        {"pstartarget", "1", 2, 10, 0}, {"pstartarget", "-9223372036854775808", 2, 1, 0},
        {"pstartarget", "2x", 2, 3, 0}, {"pstartarget", "x2", 2, 3, 0},
        {"petelem", "6", 2, 3, 6},     {"petelem", "7", 2, 3, 6},   {"petelem", "0", 2, 3, 6},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.act) + " " + s.id);
        act(p, s.act, s.id);
        EXPECT_EQ(p.petStarQty, s.qty);
        EXPECT_EQ(p.petStarTarget, s.target);
        EXPECT_EQ(p.petElement, s.element);
    }
}

// The options are the elements 1 to 6 without the placed item's own, so an option's position is
// not its element number. With element 3 placed the list is 1, 2, 4, 5, 6, and the third answer
// means 4. An answer past the end changes nothing, just like a cancel.
TEST_F(ForgePetTest, TheElementListLeavesOutTheCurrentElement) {
    const struct {
        const char* answer;  // QZ_MODAL_AUTO: option N - 1 taken, "0" cancels
        json element;        // the placed item's element; null: nothing placed
        int chosen;          // -1: the element stays
    } cases[] = {
        {"3", 3, 4},        // Luz, Escuridão, Terra: the third is 4
        {"3", nullptr, 3},  // all six offered
        {"5", 6, 5},        // the last of five
        {"6", 1, -1},       // only five offered
        {"0", 2, -1},       // cancelled
    };
    json bag = json::array();
    // The id 710 + i ties a bag item to its case. The case with a null element gets no item, so
    // nothing can be placed for it.
    for (int i = 0; i < 5; ++i)
        if (!cases[i].element.is_null())
            bag.push_back({{"instanceId", 710 + i}, {"kind", 9}, {"templateType", "18"}, {"sublimeElement", cases[i].element}});
    Forge& p = petTab({{"items", bag}});
    act(p, "side", "pet-contain");
    for (int i = 0; i < 5; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(std::string(c.answer) + " on " + c.element.dump());
        if (!c.element.is_null()) pick(p, "auxpet", std::to_string(710 + i));
        // The chosen element carries over from case to case, so "stays" can only be checked
        // against the value just before the click.
        const int before = p.petElement;
        setEnv("QZ_MODAL_AUTO", c.answer);
        act(p, "petcombo");
        // The automatic answer is removed and the hooks are read again at once, so that it cannot
        // answer a later dialog.
        unsetenv("QZ_MODAL_AUTO");
        qz::reloadTestHooksForTest();
        EXPECT_EQ(p.petElement, c.chosen < 0 ? before : c.chosen);
        // Empties the slot by picking its item a second time. Otherwise the case with nothing
        // placed would still run on the previous item.
        if (p.petContainPick != 0) pick(p, "auxpet", std::to_string(p.petContainPick));
    }
}

// petBag holds none of the materials, yet the calls go out: act reaches the handler whether or not
// the rule would let the page offer the button. The lists compared at the end are exact, so a call
// sent too early or twice fails the test.
TEST_F(ForgePetTest, OperationButtonsSendTheirMethodsWithThePickAndTheSteppers) {
    Forge& p = petTab({{"items", petBag()}});
    act(p, "side", "pet-star");
    act(p, "pstarone");
    // With an empty slot the star button gives a message and sends nothing, which the single
    // starOne call expected below confirms.
    EXPECT_EQ(toast(), "Escolha um equipamento de mascote.");
    pick(p, "auxpet", "501");
    act(p, "pstarqty", "-1");
    act(p, "pstarone");
    // The target starts at 1, and 12 more would make 13. It stops at 10, the value starAll must
    // send, together with the 4 stones left after one step down from 5.
    act(p, "pstartarget", "12");
    act(p, "pstarall");
    act(p, "petgo");  // no operation of its own on the star page
    const struct {
        const char* key;
        std::int64_t pick;
        const char* method;
        json args;
    } sends[] = {
        {"pet-equip", 501, "petEquLevelUp", {501, nullptr}},
        {"pet-color", 501, "petEquModColor", {501, nullptr}},
        {"pet-bind", 501, "petEquModBind", {501, nullptr}},
        {"pet-reset", 503, "petEquModPre", {503, nullptr}},
        {"pet-sublime", 504, "sublimePetEquip", {504, nullptr, false}},
    };
    for (const auto& s : sends) {
        act(p, "side", s.key);
        // The guard is needed because the pages for 501 share one slot: picking 501 again on the
        // colour page would take it out, and petgo would have nothing to send.
        if (p.petPickRef() != s.pick) pick(p, "auxpet", std::to_string(s.pick));
        act(p, "petgo");
    }
    place(p, "pet-contain", 506);
    act(p, "petgo");
    EXPECT_EQ(toast(), "Escolha o elemento de contenção (1-6).");
    act(p, "petelem", "6");
    act(p, "petgo");
    EXPECT_EQ(calls("starOne"), (std::vector<json>{{4, 501, nullptr}}));
    EXPECT_EQ(calls("starAll"), (std::vector<json>{{4, 501, 10, nullptr}}));
    for (const auto& s : sends) EXPECT_EQ(calls(s.method), (std::vector<json>{s.args})) << s.method;
    EXPECT_EQ(calls("restrainPetEquip"), (std::vector<json>{{506, nullptr, 6, false}}));
}

// The index names the material cell of the open page. A cell leads to a fixed offer in the buy
// dialog, to a market search, or to a message that the material comes from events; an index of -1
// gives that message too on the containment page.
TEST_F(ForgePetTest, TheShopButtonOpensTheOfferOrTheMarket) {
    // The cases that say something come last: until then nothing is said.
    const struct {
        const char* key;
        const char* index;
        std::int64_t offer;  // 0: the buy dialog keeps what it had
        bool search;         // the market opens on its pet tab
        const char* said;
    } cases[] = {
        {"pet-color", "1", 3532, false, ""},
        {"pet-star", "0", 2086, false, ""},
        {"pet-star", "1", 0, true, ""},
        {"pet-reset", "1", 0, true, ""},
        {"pet-sublime", "0", 0, false, "Este material e obtido em eventos."},
        {"pet-contain", "-1", 0, false, "Este material e obtido em eventos."},
    };
    Forge& p = petTab({{"items", petBag()}});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.index);
        act(p, "side", c.key);
        // Both values outlive a case, so they are taken before the click. A case that should not
        // touch the dialog or the market is compared with what was there, not with an empty state.
        const std::int64_t offerBefore = game->marketState->buyEntry.shopSlotId;
        const std::string tabBefore = game->marketState->marketTab;
        act(p, "petshop", c.index);
        EXPECT_EQ(game->marketState->buyEntry.shopSlotId, c.offer > 0 ? c.offer : offerBefore);
        EXPECT_EQ(game->marketState->marketTab, c.search ? std::string("pet") : tabBefore);
        EXPECT_EQ(toast(), c.said);
        if (c.offer == 3532) {
            EXPECT_EQ(game->marketState->buyEntry.name, "Espirito da alma (roxo->laranja)");
            EXPECT_DOUBLE_EQ(game->marketState->buyEntry.gold, 150);
            EXPECT_DOUBLE_EQ(game->marketState->buyEntry.point, 0);
            EXPECT_EQ(game->marketState->buyEntry.color, 3);
        }
    }
}

}  // namespace
}  // namespace qz::test::pet_rules
