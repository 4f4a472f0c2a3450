// The Forge's view, tree, item sources and clicks: opened by its key, fed
// its forge data and the inventory the way the game receives them, clicked
// through its action operation and checked on the markup it writes into
// "dyn".
#include "ForgeFixture.h"

#include "rml/Rml.h"

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace qz::test {
namespace {

using json = nlohmann::json;


TEST_F(ForgeViewTest, BeforeTheDataOnlyTheFrameTabsLoadingTextAndCloseShow) {
    // The panel is opened here without its forge data; loaded() in the other tests would already
    // have replaced the loading text.
    Forge& p = open();
    const std::string& m = markup(p);
    EXPECT_NE(m.find("web/forge-wide-0.png"), std::string::npos);
    EXPECT_EQ(hits(m, "data-act=\"tab\""), 6);
    EXPECT_NE(m.find(">Carregando receitas...</div>"), std::string::npos);
    EXPECT_NE(m.find("data-act=\"close\""), std::string::npos);
    EXPECT_EQ(m.find("data-act=\"side\""), std::string::npos);
    Rml::Element* dyn = p.document->GetElementById("dyn");
    ASSERT_NE(dyn, nullptr);
    EXPECT_EQ(dyn->GetInnerRML().empty(), false);
    // The tab bar works before the data: tab 3 takes the synthesis frame.
    act(p, "tab", "3");
    EXPECT_EQ(p.tab, 3);
    EXPECT_NE(markup(p).find("web/forge-wide-2.png"), std::string::npos);
    EXPECT_NE(markup(p).find(">Carregando receitas...</div>"), std::string::npos);
}

TEST_F(ForgeViewTest, EachTabTakesItsFrameAndTheOperationTabsTheirLists) {
    Forge& p = loaded();
    EXPECT_EQ(markup(p).find("Carregando"), std::string::npos);
    // The rows cover three layouts: the tree of tab 0, the operation lists of tabs 1, 4 and 5, and
    // tabs 2 and 3, which have no list. An empty firstRow skips the check of the box.
    struct Case {
        int tab;
        const char* frame;
        int sideRows;     // operation rows (or tree groups on tab 0)
        int labels;       // operation labels drawn by the list
        const char* firstRow;  // the box of the first row's click area
    };
    const Case cases[] = {
        {0, "forge-wide-0", 4, 0, "left:14.90dp; top:64.70dp; width:95.70dp; height:28.40dp;"},
        {1, "forge-wide-1", 12, 12, "left:13.40dp; top:64.70dp; width:95.70dp; height:20.50dp;"},
        {2, "forge-wide-2", 0, 0, ""},
        {3, "forge-wide-2", 0, 0, ""},
        {4, "forge-wide-4", 8, 8, "left:13.40dp; top:64.70dp; width:95.70dp; height:28.40dp;"},
        {5, "forge-wide-2", 7, 7, "left:13.40dp; top:68.00dp; width:95.70dp; height:28.40dp;"},  // drawn by the tab's body
    };
    for (const Case& c : cases) {
        act(p, "tab", std::to_string(c.tab));
        const std::string& m = markup(p);
        EXPECT_NE(m.find(std::string("web/") + c.frame + ".png"), std::string::npos) << c.tab;
        EXPECT_EQ(hits(m, "data-act=\"side\""), c.sideRows) << c.tab;
        // The comparison counts as 0 or 1, so tab 1 expects 2 - 1 = 1 line in the chosen colour,
        // tabs 4 and 5 expect 2, and a tab without labels expects none.
        EXPECT_EQ(hits(m, "color:#fff3c0"), c.labels > 0 ? 2 - (c.tab == 1) : 0) << c.tab << " chosen label lines";
        EXPECT_NE(m.find(std::string("web/fg-tab") + std::to_string(c.tab) + "-on.png"), std::string::npos) << c.tab;
        // Finding the tab's own lit picture does not rule out a second one, so all six are counted
        // and the sum must be 1.
        int litTabs = 0;
        for (int t = 0; t < 6; ++t) litTabs += hits(m, "web/fg-tab" + std::to_string(t) + "-on.png");
        EXPECT_EQ(litTabs, 1) << c.tab;
        if (*c.firstRow) EXPECT_NE(m.find(c.firstRow), std::string::npos) << c.tab << "\n" << m;
    }
    // The loop ends on tab 5, so this is the operation that tab starts on.
    EXPECT_EQ(p.side, "pet-star");
    // The pet tab asks for the pets; the other tabs do not.
    EXPECT_EQ(calls("initViewPetMngP"), std::vector<json>{json::array({nullptr})});
}

TEST_F(ForgeViewTest, TheTreeShowsTheGroupsAndSlotsTheChosenClassCanCraft) {
    Forge& p = loaded();
    struct Case {
        const char* name;
        const char* cls;          // "classopt" id, empty: none chosen
        std::vector<std::string> rows;  // the tree's click areas in order
    };
    // The primary group is open at the start and shows its eight slots; the three closed groups
    // show their heading alone. A class that can craft nothing in a hand group loses the heading
    // too, while armour and accessories stay for every class in the table.
    const std::vector<std::string> all = {"side:primary", "sub:primary-100", "sub:primary-101", "sub:primary-102",
                                          "sub:primary-103", "sub:primary-104", "sub:primary-105", "sub:primary-106",
                                          "sub:primary-107", "side:secondary", "side:armor", "side:accessory"};
    const Case cases[] = {
        {"no class: every group and slot", "", all},
        {"class 1 crafts a sword only", "1", {"side:primary", "sub:primary-103", "side:armor", "side:accessory"}},
        {"class 3 a staff", "3", {"side:primary", "sub:primary-101", "side:armor", "side:accessory"}},
        {"class 5 has no hand recipe", "5", {"side:armor", "side:accessory"}},
    };
    for (const Case& c : cases) {
        // The first case sends no act, so it must stay first: it checks the tree before any class
        // has been chosen.
        if (*c.cls) act(p, "classopt", c.cls);
        std::vector<std::string> rows;
        const std::string& m = markup(p);
        // Click areas are read in the order they are drawn, so both the choice and the sequence of
        // rows are compared. The search text is 22 characters long, which makes at + 22 the start
        // of the act's name; 9 is likewise the length of the data-id opening. Other acts are
        // skipped, as the tree shares the markup with tabs and recipes.
        for (std::size_t at = m.find("class=\"hit\" data-act=\""); at != std::string::npos;
             at = m.find("class=\"hit\" data-act=\"", at + 1)) {
            const std::size_t a = at + 22, ae = m.find('"', a);
            const std::string actName = m.substr(a, ae - a);
            if (actName != "side" && actName != "sub") continue;
            const std::size_t i = m.find("data-id=\"", ae) + 9;
            rows.push_back(actName + ":" + m.substr(i, m.find('"', i) - i));
        }
        EXPECT_EQ(rows, c.rows) << c.name;
    }
    // Row heights: two-line names get tall rows.
    act(p, "classopt", "0");
    const std::string& m = markup(p);
    // The open heading reaches from 64.70 to 93.10 and the first slot starts at 95.00, a gap of
    // 1.90. A change to the height of two-line rows therefore moves every row below.
    EXPECT_NE(m.find("fg-tree-p2-open.png\" style=\"left:14.90dp; top:64.70dp; width:95.70dp; height:28.40dp;"),
              std::string::npos);
    EXPECT_NE(m.find(">Mão<br/>primária</div>"), std::string::npos);
    EXPECT_NE(m.find("fg-tree-c1-off.png\" style=\"left:14.90dp; top:95.00dp; width:95.70dp; height:19.80dp;"),
              std::string::npos) << "Martelo";
    EXPECT_NE(m.find(">Arma de<br/>Laser</div>"), std::string::npos);
    EXPECT_NE(m.find("fg-tree-p1-closed.png"), std::string::npos) << "Armadura";
    // Closing the open group hides its slots; a slot pick opens its group.
    act(p, "side", "primary");
    EXPECT_EQ(p.side, "");
    EXPECT_EQ(hits(markup(p), "data-act=\"sub\""), 0);
    act(p, "sub", "armor-305");
    EXPECT_EQ(p.side, "armor");
    EXPECT_EQ(p.subSlot, "armor-305");
    EXPECT_NE(markup(p).find("fg-tree-c1-on.png"), std::string::npos);
    act(p, "sub", "armor-999");
    EXPECT_EQ(p.subSlot, "armor-305") << "an unknown slot changes no choice";
}

TEST_F(ForgeViewTest, ChoosingAClassKeepsOnlyASlotTheTreeStillShows) {
    Forge& p = loaded();
    // With no class chosen the staff slot is in the tree; class 1 takes it away. The choice has to
    // be dropped with it, or a slot would stay chosen that the tree no longer shows.
    act(p, "sub", "primary-101");
    act(p, "classopt", "1");
    EXPECT_EQ(p.profession, 1);
    EXPECT_EQ(p.subSlot, "") << "class 1 has no staff";
    act(p, "sub", "armor-300");
    act(p, "classopt", "3");
    EXPECT_EQ(p.subSlot, "armor-300") << "armour is shown for every class";
    act(p, "sub", "primary-101");
    act(p, "recipe", "7002");
    // Class 3 is already chosen here, so this is a repeated choice. It still clears the recipe,
    // while the staff slot stays because class 3 can craft it.
    act(p, "classopt", "3");
    EXPECT_EQ(p.subSlot, "primary-101");
    EXPECT_EQ(p.recipeId, 0) << "a class choice clears the recipe";
    act(p, "classpick");
    EXPECT_TRUE(p.classPickOpen);
    act(p, "classpick");
    EXPECT_FALSE(p.classPickOpen);
    act(p, "classpick");
    act(p, "tab", "2");
    EXPECT_TRUE(p.classPickOpen) << "switching tabs keeps the chooser";
    act(p, "qty", "1");
    EXPECT_FALSE(p.classPickOpen) << "any later act closes it";
}

TEST_F(ForgeViewTest, TabsAndOperationsKeepOrDropThePick) {
    Forge& p = loaded();
    // A seal material: the stone-seal pages keep only picks among their candidates.
    inventory({{"items", json::array({{{"instanceId", 900}, {"templateId", 101}, {"itemType", 601}, {"stackNum", 2}}})}});
    act(p, "tab", "1");
    act(p, "mat", "900");
    EXPECT_EQ(p.pickedItem, 900);
    struct Case {
        const char* name;
        const char* act;
        const char* id;
        int tab;
        const char* side;
        std::int64_t picked;
    };
    // The rows form one sequence, each starting from the state the row before left. A tab number
    // outside 0 to 5 changes nothing; a real change of tab or operation clears the pick, and a
    // repeated one does not.
    const Case cases[] = {
        {"tab outside the bar", "tab", "6", 1, "open", 900},
        {"negative tab", "tab", "-1", 1, "open", 900},
        {"same tab keeps the pick", "tab", "1", 1, "open", 900},
        {"same operation keeps it", "side", "open", 1, "open", 900},
        {"another operation drops it", "side", "prefix", 1, "prefix", 0},
        {"tab 4 starts on its first operation", "tab", "4", 4, "weapon", 0},
        {"an operation of tab 4", "side", "transfer", 4, "transfer", 0},
        {"back to tab 1 starts over", "tab", "1", 1, "open", 0},
        {"tab 0 closes every group", "tab", "0", 0, "", 0},
    };
    for (const Case& c : cases) {
        // The row's name takes part in the logic: a row with "keeps" in it gets its pick back if
        // an earlier row dropped it. In the present order both such rows still find 900, so this
        // matters once rows are moved or renamed.
        if (p.pickedItem == 0 && std::string(c.name).find("keeps") != std::string::npos) act(p, "mat", "900");
        act(p, c.act, c.id);
        EXPECT_EQ(p.tab, c.tab) << c.name;
        EXPECT_EQ(p.side, c.side) << c.name;
        EXPECT_EQ(p.pickedItem, c.picked) << c.name;
    }
}

TEST_F(ForgeViewTest, SideListPicksNeedTwoClicksOnTheSameCell) {
    Forge& p = loaded();
    // Three stacks with template ids of their own, so that no two cells could be taken for the
    // same item.
    json stacks = json::array();
    for (int iid : {11, 12, 13})
        stacks.push_back({{"instanceId", iid}, {"templateId", 500 + iid}, {"itemType", 602}, {"stackNum", 3}});
    inventory({{"items", stacks}});
    act(p, "tab", "2");
    act(p, "aux", "11");
    EXPECT_EQ(p.pickedItem, 0) << "one click picks nothing";
    act(p, "aux", "12");
    EXPECT_EQ(p.pickedItem, 0) << "a click on another cell starts a new pair";
    act(p, "aux", "12");
    EXPECT_EQ(p.pickedItem, 12);
    // An id of 0 clears the pick. Without this, the next check could not tell a wrong pick of 12
    // from the one already made.
    act(p, "mat", "0");
    act(p, "aux", "12");
    EXPECT_EQ(p.pickedItem, 0) << "the third click starts a new pair";
    act(p, "aux", "12");
    EXPECT_EQ(p.pickedItem, 12);
    act(p, "aux", "13");
    // Half a second lies beyond the double-click limit. The late click is not lost, though: it
    // opens a new pair, which is why one more click is enough to pick 13.
    stepUndrawn(0.5);
    act(p, "aux", "13");
    EXPECT_EQ(p.pickedItem, 12) << "too slow for a double click";
    act(p, "aux", "13");
    EXPECT_EQ(p.pickedItem, 13);
}

TEST_F(ForgeViewTest, PagingCountsUpFromZeroAndQuantitiesStayInRange) {
    Forge& p = loaded();
    struct Case {
        const char* id;
        int page;
    };
    // Each id is a page list's name, a bar and a delta, applied to the page the row before left:
    // 0, 1, 2, 7, 4, then 4 - 9 held at 0. A missing or unreadable delta counts as 0 and moves
    // nothing.
    const Case pages[] = {{"mat|-1", 0}, {"mat|1", 1}, {"mat|1", 2}, {"mat|5", 7}, {"mat|-3", 4}, {"mat|-9", 0},
                          {"mat", 0}, {"mat|x", 0}};
    for (const Case& c : pages) {
        act(p, "bagpg", c.id);
        EXPECT_EQ(p.bagPage["mat"], c.page) << c.id;
    }
    // The part before the bar is the key. A parser that kept the whole id would leave an entry
    // under "mat|x" and page a list that nothing draws.
    EXPECT_EQ(p.bagPage.count("mat|x"), 0u);
    // The delta is too large for a 32-bit number. The check asks just for a page of at least 1,
    // which a wrap to a negative value, held at 0, would miss.
    act(p, "bagpg", "big|99999999999");
    EXPECT_GE(p.bagPage["big"], 1) << "a huge delta saturates";
    for (int i = 0; i < 3; ++i) act(p, "qty", "1");
    EXPECT_EQ(p.mixQty, 5);
    for (int i = 0; i < 6; ++i) act(p, "gemqty", "-1");
    EXPECT_EQ(p.gemQty, 2);
    // From 5 the lowest int takes the sum far below zero, and the quantity must come back as its
    // floor of 2.
    act(p, "qty", "-2147483648");
    EXPECT_EQ(p.mixQty, 2);
    // The call may already have been made while the panel was loaded, so the refresh is checked as
    // one call more.
    const std::size_t before = calls("getForgeData").size();
    act(p, "refresh");
    const std::vector<json> data = calls("getForgeData");
    ASSERT_EQ(data.size(), before + 1);
    EXPECT_EQ(data.back(), json::array({nullptr})) << "a refresh asks for the whole document";
}

// Bag items as the service sends them, and what the Forge lists of them.
const json& forgeBag() {
    // Each entry carries one quirk: other key names (colorCode, count, itemName, or id, itemId,
    // typeId and num), "kind" in place of an item type, colours outside the range, an instance of
    // 0, and the equipment type as text, number or "18.0". Entry 5 has a material's item type but
    // type "18", and so turns up in neither list. Tests edit entries [0] and [2] by position, so
    // the order has to stay.
    static const json doc = {
        {"items", json::array({
            {{"instanceId", 1}, {"templateId", 20}, {"itemType", 601}, {"color", 2}, {"stackNum", 4}, {"slotId", 5}},
            {{"instanceId", 2}, {"templateId", 10}, {"itemType", 503}, {"colorCode", 9}, {"count", 2}, {"slotId", 9},
             {"itemName", "Joia"}},
            {{"instanceId", 3}, {"templateId", 10}, {"itemType", 503}, {"color", 9}, {"stackNum", 1}, {"slotId", 2}},
            {{"instanceId", 4}, {"templateId", 30}, {"kind", 6}, {"color", -2}, {"slotId", 1}},
            {{"instanceId", 5}, {"templateId", 40}, {"itemType", 601}, {"templateType", "18"}},
            {{"instanceId", 0}, {"templateId", 50}, {"itemType", 601}},
            {{"id", 6}, {"itemId", 60}, {"typeId", 602}, {"num", 3}},
            {{"instanceId", 7}, {"templateId", 70}, {"itemType", 501}},
            {{"instanceId", 8}, {"templateId", 2101}, {"templateType", 18}, {"kind", 1}},
            {{"instanceId", 9}, {"templateId", 2102}, {"templateType", "18.0"}, {"kind", 1}},
            {{"instanceId", 0}, {"templateId", 2103}, {"templateType", "18"}, {"type", 300}},
            {{"instanceId", 10}, {"templateId", 2104}, {"templateType", "18"}, {"itemType", 499}},
        })}};
    return doc;
}

TEST_F(ForgeViewTest, TheMaterialListNormalisesAndOrdersTheBagsMaterials) {
    Forge& p = loaded();
    inventory(forgeBag());
    const json mats = p.materialItems();
    std::vector<std::pair<std::int64_t, int>> got;
    for (const json& m : mats) got.push_back({m["instanceId"].get<std::int64_t>(), m["color"].get<int>()});
    // Template 10 first, bag slot 2 before 9 within its colour.
    const std::vector<std::pair<std::int64_t, int>> want = {{3, 6}, {2, 6}, {1, 2}, {4, 0}, {6, 0}};
    EXPECT_EQ(got, want) << mats.dump();
    EXPECT_EQ(mats[1]["stackNum"], 2);
    EXPECT_EQ(mats[1]["name"], "Joia");
    EXPECT_EQ(mats[4]["templateId"], 60);
    EXPECT_EQ(mats[4]["itemType"], 602);
    // Instances 1 and 6, with item types 601 and 602, are the seal materials; 2 and 3, with type
    // 503, are the gems.
    EXPECT_EQ(p.sealMaterials().size(), 2u);
    EXPECT_EQ(p.jewelItems().size(), 2u);
    EXPECT_EQ(p.synthMaterials().size(), 2u);
    // Template 10 lies in two stacks, one with its number under "count" and one under "stackNum":
    // 2 + 1 = 3.
    EXPECT_EQ(p.materialCount(10), 3);
    EXPECT_EQ(p.bagCountOf(10), 3);
    EXPECT_EQ(p.bagItemsWithIds({20, 60}).size(), 2u);
    std::vector<std::int64_t> equipment;
    for (const Forge::EquipEntry& e : p.bagEquipment()) {
        equipment.push_back(e.instanceId);
        EXPECT_EQ(e.source, "bag");
    }
    EXPECT_EQ(equipment, (std::vector<std::int64_t>{8, 10})) << "number 18 passes, text 18.0 does not, no id no entry";
    // An empty bag falls back on the forge data's materials, as they are.
    inventory({{"items", json::array()}});
    EXPECT_TRUE(p.materialItems().empty()) << "the service's document has no materials";
}

TEST_F(ForgeViewTest, PicksFindASplitOrMergedStackAgain) {
    Forge& p = loaded();
    act(p, "tab", "1");
    act(p, "side", "gem");
    inventory(forgeBag());
    // A pick stores template 10 and colour 6 beside the instance. Stacks get merged and renumbered
    // by the service, and those two values are what leads back to the pieces once the instance is
    // gone.
    pick(p, "aux", "3");
    EXPECT_EQ(p.sealStone, 3);
    EXPECT_EQ(p.sealStoneTemplate, 10);
    EXPECT_EQ(p.sealStoneColor, 6);
    json merged = forgeBag();
    // The bag is changed in a copy, as forgeBag() is one shared constant. Index 2 is instance 3;
    // removing it leaves instance 1 at index 0, where the move below changes it.
    merged["items"].erase(2);  // stack 3 went into stack 2 (same template and colour)
    inventory(merged);
    // The look-up also repairs the stored pick: stack 3 is no longer there, stack 2 has the same
    // template and colour, and sealStone itself becomes 2.
    EXPECT_EQ(p.currentSealStone(), 2);
    EXPECT_EQ(p.sealStone, 2);
    act(p, "mat", "1");
    EXPECT_FALSE(p.pickFrom(p.sealMaterials(), true).is_null());
    EXPECT_EQ(p.pickedTemplate, 20);
    json moved = merged;
    moved["items"][0]["instanceId"] = 99;
    inventory(moved);
    // With false the look-up goes by the instance alone, so a vanished stack gives null and the
    // pick is cleared to 0. With true it may follow the template.
    EXPECT_TRUE(p.pickFrom(p.sealMaterials(), false).is_null());
    EXPECT_EQ(p.pickedItem, 0);
    act(p, "mat", "1");
    // Instance 1 is no longer in the bag when it is picked again, so the template 20 remembered
    // from before is what finds the stack, now numbered 99, and pickedItem takes the new number.
    const json again = p.pickFrom(p.sealMaterials(), true);
    EXPECT_EQ(again.value("instanceId", 0), 99);
    EXPECT_EQ(p.pickedItem, 99);
}

TEST_F(ForgeViewTest, UpgradeSlotsFillInTurnAndPrefixMaterialsNeedARecipe) {
    Forge& p = loaded();
    inventory(forgeBag());
    act(p, "tab", "1");
    act(p, "side", "upgrade");
    // Each pick goes into the current slot and moves on to the next, up to slot 2, where it stays:
    // 101, 102, 103, and then 104 replaces 103. These ids are not in the bag, so the upgrade page
    // takes them without looking them up.
    for (const char* id : {"101", "102", "103", "104"}) pick(p, "aux", id);
    EXPECT_EQ(p.upgradeMats, (std::array<std::int64_t, 3>{101, 102, 104})) << "the fourth overwrites the last slot";
    EXPECT_EQ(p.upgradeSlot, 2);
    act(p, "side", "prefix");
    game->hud->toastText.clear();
    pick(p, "aux", "7");
    EXPECT_EQ(toast(), "") << "not a seal material: nothing";
    // Instance 1 passes the test for seal materials that instance 7 fails, and so reaches the next
    // condition: no equipment with a recipe is chosen. The three prefix slots stay 0, which stands
    // for empty.
    pick(p, "aux", "1");
    EXPECT_EQ(toast(), "Selecione um equipamento com receita de forja.");
    EXPECT_EQ(p.prefixMats, (std::array<std::int64_t, 3>{}));
    act(p, "tab", "4");
    pick(p, "aux", "1");
    EXPECT_EQ(p.pickedItem, 0) << "the celestial tab picks nothing from the list";
}

TEST_F(ForgeViewTest, TheBagFingerprintRebuildsTheViewAndSurvivesHostileBags) {
    Forge& p = loaded();
    inventory(forgeBag());
    // bagStamp() works the fingerprint out from the bag as it is now, while invStamp is the one
    // the view was last built from. The two being equal after an update shows that the view has
    // caught up.
    const std::int64_t first = p.bagStamp();
    EXPECT_EQ(p.invStamp, first);
    json changed = forgeBag();
    changed["items"][0]["stackNum"] = 5;
    inventory(changed);
    EXPECT_NE(p.bagStamp(), first) << "a stack count alone changes the fingerprint";
    EXPECT_EQ(p.invStamp, p.bagStamp());
    // A piece that only becomes bound keeps its count and id; the pages that
    // offer bound or unbound pieces must still redraw.
    for (const json& bound : {json(1), json(true)}) {
        for (const char* key : {"binded", "bind"}) {
            // Every round starts from the unbound bag, put back at the end of the round before.
            // Otherwise the second spelling of the flag would be compared with a bag that is
            // already bound, and a key that is ignored could go unnoticed.
            const std::int64_t before = p.bagStamp();
            json b = changed;
            b["items"][0][key] = bound;
            inventory(b);
            EXPECT_NE(p.bagStamp(), before) << key << " = " << bound.dump();
            EXPECT_EQ(p.invStamp, p.bagStamp()) << "the view took the new fingerprint";
            inventory(changed);
        }
    }
    // Four kinds of bad bag: no list at all, entries that are no objects, numbers far outside the
    // integer range, and a number sent as text too long for 64 bits. The fingerprint, the material
    // list and the drawing must get through each of them, with colours still held to 6.
    const json hostile[] = {
        json{{"items", "nada"}},
        json{{"items", json::array({1, "x", nullptr, json::array()})}},
        json{{"items", json::array({{{"instanceId", 1e300}, {"stackNum", -1e300}, {"templateId", "nan"},
                                     {"itemType", 601}, {"color", 1e300}}})}},
        json{{"items", json::array({{{"instanceId", "9223372036854775807999"}, {"stackNum", 9.3e18},
                                     {"kind", 6}, {"templateId", 5}}})}},
    };
    for (const json& inv : hostile) {
        inventory(inv);
        p.bagStamp();
        const json mats = p.materialItems();
        for (const json& m : mats) EXPECT_LE(m["color"].get<int>(), 6) << inv.dump();
        EXPECT_FALSE(markup(p).empty());
    }
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

// The window drawn through the real renderer: each tab's frame, tab bar and
// body differ from every other tab's, and the frame's art is on screen.
TEST_F(ForgeViewTest, TheSixTabsDrawDifferentFrames) {
    Forge& p = loaded();
    // Until the loading screen has gone, the pictures would show it in place of the tabs.
    ASSERT_TRUE(passLoadingScreen(0.25));
    std::vector<std::vector<std::uint8_t>> shots;
    int w = 0, h = 0;
    for (int tab = 0; tab < 6; ++tab) {
        act(p, "tab", std::to_string(tab));
        settleDrawn(12);
        shots.push_back(renderer.readPixels(w, h));
        // Four bytes a pixel. The loops below index into the pictures without further checks, so a
        // picture of another size has to end the test here.
        ASSERT_EQ(shots.back().size(), static_cast<std::size_t>(w) * h * 4);
    }
    // The panel's 750 x 410 dp sit in the middle of the 1280 x 720 window.
    const int x0 = w / 2 - 370, x1 = w / 2 + 370, y0 = h / 2 - 200, y1 = h / 2 + 200;
    auto differing = [&](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        long n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
                // The channels widen to int before the subtraction, so it cannot wrap. The sum of
                // the three differences is compared with 30 and the outcome added as 0 or 1, which
                // lets small changes of shade pass; the fourth byte is ignored.
                n += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 30;
            }
        return n;
    };
    // All 15 pairs are compared, not just neighbours, so two distant tabs sharing one drawing are
    // found too. 300 pixels are about a tenth of a percent of the 296000 in the area.
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b) EXPECT_GT(differing(shots[a], shots[b]), 300) << "tabs " << a << " and " << b;
    // The frame's gold border runs along the panel's top edge, where the
    // panel's scale (grown so that its smallest text reads) puts it.
    long gold = 0;
    const std::vector<std::uint8_t>& first = shots[0];
    // Half of the 410 dp height times the scale, measured from the window's middle. At scale 1 the
    // edge would lie at 360 - 205 = 155; a larger scale moves it up. The ten rows around it leave
    // room for rounding.
    const int top = h / 2 - static_cast<int>(205 * p.panelScale());
    for (int x = x0; x < x1; ++x)
        for (int y = top - 5; y < top + 5; ++y) {
            const std::uint8_t* px = &first[(static_cast<std::size_t>(y) * w + x) * 4];
            // Gold here means strong red, fairly strong green and a blue well below the red.
            // Comparing red with blue keeps white and grey pixels from counting.
            gold += px[0] > 170 && px[1] > 130 && px[2] < 130 && px[0] > px[2] + 60;
        }
    EXPECT_GT(gold, 400) << "the frame art is drawn";
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

TEST_F(ForgeViewTest, MaterialNeedsReadEveryRequirementShapeAndCountTheBag) {
    Forge& p = loaded();
    // This replaces the forge data that loaded() brought. Template 101 differs from the bag's copy
    // in name, icon and colour, so the checks show which source was used; template 8 arrives as
    // JSON inside a text.
    result("getForgeData", true,
           {{"recipes", json::array()},
            {"materialTemplates", {{"101", {{"name", "Pó do modelo"}, {"iconCode", "img/t.png"}, {"color", 5}}},
                                   {"8", R"({"name": "Cristal", "color": 3, "description": "Raro."})"}}}});
    inventory({{"items", json::array({
        {{"instanceId", 1}, {"templateId", 101}, {"itemType", 601}, {"stackNum", 2}, {"color", 2}, {"name", "Pó Dourado"},
         {"iconCode", "img/p.png"}},
        {{"instanceId", 2}, {"templateId", 101}, {"itemType", 601}, {"stackNum", 3}, {"color", 1}}})}});
    // Three of the eight entries are usable: the pair [101, 3], the keys "i" and "n", and "itemId"
    // with its number as text. The others fall out: a required number of 0, a pair without its
    // second half, a bare text, a pair of texts and a negative id.
    const json op = {{"requirements", json::array({json::array({101, 3}),
                                                   {{"i", 7}, {"n", 2}},
                                                   {{"templateId", 7}, {"required", 0}},
                                                   json::array({9}),
                                                   "texto",
                                                   json::array({"a", "b"}),
                                                   {{"itemId", 8}, {"num", "2"}},
                                                   json::array({-4, 2})})}};
    const std::vector<Forge::MaterialNeed> needs = p.materialNeeds(op);
    // The number has to be right before the entries are read by index, so this check ends the test
    // when it fails.
    ASSERT_EQ(needs.size(), 3u);
    EXPECT_EQ(needs[0].templateId, 101);
    EXPECT_EQ(needs[0].required, 3);
    EXPECT_EQ(needs[0].have, 5) << "both stacks count";
    EXPECT_EQ(needs[0].name, "Pó Dourado") << "the bag's copy wins over the template";
    EXPECT_EQ(needs[0].iconCode, "img/p.png");
    // The colour comes from the first stack in the bag: 2, not the 1 of the second stack nor the 5
    // of the template.
    EXPECT_EQ(needs[0].color, 2);
    EXPECT_EQ(needs[1].templateId, 7);
    EXPECT_EQ(needs[1].have, 0);
    // Template 7 is neither in the bag nor among the templates, so it gets a name made from its
    // id, no icon, and a tip that holds just these two values.
    EXPECT_EQ(needs[1].name, "Material 7");
    EXPECT_EQ(needs[1].iconCode, "");
    EXPECT_EQ(needs[1].tip, (json{{"templateId", 7}, {"name", "Material 7"}}));
    EXPECT_EQ(needs[2].name, "Cristal") << "a template sent as text is read";
    EXPECT_EQ(needs[2].color, 3);
    EXPECT_EQ(needs[2].required, 2);
    EXPECT_EQ(needs[2].tip.value("description", ""), "Raro.");
    EXPECT_TRUE(p.materialNeeds(json::object()).empty());
    EXPECT_TRUE(p.materialNeeds("requirements").empty());
    EXPECT_TRUE(p.materialNeeds({{"requirements", "nada"}}).empty());
}

TEST_F(ForgeViewTest, ACraftTakesOneWholeStackPerRequirementOfTheChosenColour) {
    Forge& p = loaded();
    // Recipe 7001 asks for template 101 twice, 4 and 3 pieces, so that two requirements draw on
    // the same stacks. Its level is the higher one, which puts it second although it is sent
    // first.
    result("getForgeData", true,
           {{"recipes", json::array({{{"id", 7001}, {"type", 103}, {"reqLevel", 20},
                                      {"requirements", json::array({json::array({101, 4}), json::array({101, 3}),
                                                                    json::array({202, 2})})}},
                                     {{"id", 7002}, {"type", 103}, {"reqLevel", 10},
                                      {"requirements", json::array({json::array({101, 5})})}}})}});
    const json dust = {{"templateId", 101}, {"itemType", 601}, {"color", 2}, {"name", "Pó"}};
    auto stack = [&](int iid, int count, int slot) {
        json s = dust;
        s["instanceId"] = iid;
        s["stackNum"] = count;
        s["slotId"] = slot;
        return s;
    };
    // One piece where recipe 7001 wants two. It is not constant, because the count is raised later
    // to make the recipe complete.
    json crystal = {{"instanceId", 13}, {"templateId", 202}, {"itemType", 602}, {"color", 1}, {"stackNum", 1},
                    {"slotId", 1}, {"name", "Cristal"}};
    inventory({{"items", json::array({stack(11, 10, 9), stack(12, 10, 4), crystal})}});
    act(p, "sub", "primary-103");
    const json recipes = p.slotRecipes();
    ASSERT_EQ(recipes.size(), 2u);
    EXPECT_EQ(recipes[0]["id"], 7002) << "lowest level first";
    act(p, "recipe", "7001");
    auto assign = [&](std::vector<Forge::UsedStack>& used, std::vector<std::string>& missing,
                      std::vector<std::string>& uncoloured) {
        // The recipe is looked up anew on each call, since the tests change both the chosen recipe
        // and the bag between calls.
        return p.assignCraftMaterials(p.currentRecipe(p.slotRecipes()), used, missing, &uncoloured);
    };
    {
        pick(p, "aux", "11");  // a dust stack: its colour becomes the dust's choice
        EXPECT_EQ(p.pickedItem, 0) << "a recipe material is no item pick";
        std::vector<Forge::UsedStack> used;
        std::vector<std::string> missing, uncoloured;
        // Clicking stack 11 chose its colour, not the stack itself. Stack 12 has the same colour
        // and the lower bag slot, and it can serve both needs: 10 - 4 - 3 = 3 pieces remain. The
        // keys "1" and "2" are the places of the requirements in the recipe, counted from 1.
        const json mats = assign(used, missing, uncoloured);
        EXPECT_EQ(mats, (json{{"1", {{"id", 12}, {"num", 4}, {"tid", 101}, {"color", 2}}},
                              {"2", {{"id", 12}, {"num", 3}, {"tid", 101}, {"color", 2}}}}))
            << "the lower bag slot serves both, and keeps 3 pieces";
        ASSERT_EQ(used.size(), 2u);
        EXPECT_EQ(used[1].pieces, 3);
        // The crystal is reported twice for two reasons: the bag is short of it, and no colour was
        // chosen for it. The text gives the number wanted, 2, not the number lacking.
        EXPECT_EQ(missing, std::vector<std::string>{"Cristal x2"});
        EXPECT_EQ(uncoloured, std::vector<std::string>{"Cristal"});
    }
    pick(p, "aux", "13");  // one crystal where the recipe wants two: no colour taken
    EXPECT_EQ(p.pickedItem, 0);
    crystal["stackNum"] = 2;
    inventory({{"items", json::array({stack(11, 10, 9), stack(12, 10, 4), crystal})}});
    pick(p, "aux", "13");
    {
        std::vector<Forge::UsedStack> used;
        std::vector<std::string> missing, uncoloured;
        const json mats = assign(used, missing, uncoloured);
        EXPECT_EQ(mats.size(), 3u);
        EXPECT_EQ(mats["3"], (json{{"id", 13}, {"num", 2}, {"tid", 202}, {"color", 1}}));
        EXPECT_TRUE(missing.empty());
        EXPECT_TRUE(uncoloured.empty());
    }
    // Another recipe clears the choices; five pieces in two stacks of three
    // are not one stack of five.
    act(p, "recipe", "7002");
    // The colour is taken while stack 11 still holds ten pieces. After the bag shrinks to three, a
    // click would be refused, like the one on the single crystal above.
    pick(p, "aux", "11");
    // The two stacks hold 3 + 3 = 6 pieces, more than the five wanted, yet each requirement has to
    // come out of one stack, so the assignment stays empty.
    inventory({{"items", json::array({stack(11, 3, 9), stack(12, 3, 4), crystal})}});
    {
        std::vector<Forge::UsedStack> used;
        std::vector<std::string> missing, uncoloured;
        EXPECT_EQ(assign(used, missing, uncoloured), json::object());
        EXPECT_EQ(missing, std::vector<std::string>{"Pó x5"});
        EXPECT_TRUE(uncoloured.empty()) << "a colour was chosen";
        EXPECT_TRUE(used.empty());
    }
    pick(p, "aux", "13");
    EXPECT_EQ(p.pickedItem, 13) << "not a material of this recipe: an item pick";
    std::vector<Forge::UsedStack> used;
    std::vector<std::string> missing;
    // An empty recipe has no requirements, so nothing is assigned and nothing is missing. The list
    // of materials without a colour is optional and left out here.
    EXPECT_EQ(p.assignCraftMaterials(json::object(), used, missing), json::object());
    EXPECT_TRUE(missing.empty());
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

class ForgeCraftTest : public ForgeViewTest {
protected:
    // A sword recipe of three dusts and one crystal, the slot and recipe chosen.
    Forge& withRecipe(const json& extra = json::object()) {
        Forge& p = loaded();
        json recipe = {{"id", 7001}, {"type", 103},
                       {"requirements", json::array({json::array({101, 3}), json::array({202, 1})})}};
        // The update replaces whole keys: a row that passes "requirements" gets its own list in
        // place of the dust and the crystal, not in addition to them.
        recipe.update(extra);
        result("getForgeData", true, {{"recipes", json::array({recipe})}});
        // The slot comes first, since the recipe is then looked up among the recipes of the chosen
        // slot.
        act(p, "sub", "primary-103");
        act(p, "recipe", "7001");
        return p;
    }
    static json stack(int iid, int tid, int colour, int count, int slot) {
        return {{"instanceId", iid}, {"templateId", tid}, {"itemType", 601}, {"color", colour}, {"stackNum", count},
                {"slotId", slot}, {"name", "Material " + std::to_string(tid)}};
    }
};

TEST_F(ForgeCraftTest, CyclingWalksTheOfferedColoursAndAutoSkipsTheTopOnes) {
    Forge& p = withRecipe();
    // Three dusts are wanted, so colours 1, 3 and 5 hold enough with 5, 9 and 4 pieces, and colour
    // 4 with 2 does not. The crystal lies in the top colours 5 and 6 alone, which the automatic
    // choice leaves out.
    inventory({{"items", json::array({stack(1, 101, 1, 5, 1), stack(2, 101, 3, 9, 2), stack(3, 101, 5, 4, 3),
                                      stack(4, 202, 5, 1, 4), stack(5, 202, 6, 3, 5), stack(6, 101, 4, 2, 6)})}});
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        act(p, "cycle", "101");
        // The count is asked first because reading matColor[101] would create an entry with colour
        // 0, and the panel would then take colour 0 as chosen.
        seen.push_back(p.matColor.count(101) ? p.matColor[101] : -1);
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 5, -1, 3})) << "best stack, next offered, none, best again (4 holds too few)";
    act(p, "auto");
    EXPECT_EQ(p.matColor[101], 3);
    EXPECT_EQ(p.matColor.count(202), 0u) << "colours 5 and 6 are never chosen automatically";
    act(p, "cycle", "202");
    // Colour 6 has 3 pieces against 1 of colour 5. Cycling is the player's own choice, so it may
    // offer a top colour that the automatic choice passes over.
    EXPECT_EQ(p.matColor[202], 6) << "no fitting stack of 0 to 4: the colour with the most pieces";
    act(p, "cycle", "999");
    EXPECT_EQ(p.matColor.count(999), 0u) << "nothing offered, nothing chosen";
    // -1 stands for "no colour", as 0 is a colour of its own. Without a recipe, requiredOf() falls
    // back on 1 piece, so any stack is enough.
    EXPECT_EQ(p.defaultMatColor(999, 1), -1);
    EXPECT_EQ(p.requiredOf(nullptr, 101), 1);
    EXPECT_EQ(p.requiredOf(p.currentRecipe(p.slotRecipes()), 101), 3);
}

TEST_F(ForgeCraftTest, TheCraftTestHoldsTheServersAllowancesAndTheBag) {
    struct Case {
        const char* name;
        json extra;
        bool can;
    };
    // The bag matches the recipe exactly, with three dusts and one crystal. Allowances the server
    // does not send count as given, as the first row shows, while an explicit refusal or lock is
    // decisive. A recipe without requirements cannot be crafted, although nothing is missing for
    // it.
    const Case cases[] = {
        {"everything held", json::object(), true},
        {"class refused", {{"classAllowed", false}}, false},
        {"level refused", {{"levelAllowed", false}}, false},
        {"forge locked", {{"forgeLocked", true}}, false},
        {"allowances given", {{"classAllowed", true}, {"levelAllowed", true}, {"forgeLocked", false}}, true},
        {"not enough crystal", {{"requirements", json::array({json::array({202, 2})})}}, false},
        {"no requirement", {{"requirements", json::array()}}, false},
    };
    for (const Case& c : cases) {
        Forge& p = withRecipe(c.extra);
        inventory({{"items", json::array({stack(1, 101, 2, 3, 1), stack(2, 202, 1, 1, 2)})}});
        EXPECT_EQ(p.canCraft(p.currentRecipe(p.slotRecipes())), c.can) << c.name;
    }
}

TEST_F(ForgeCraftTest, ACraftWaitsTheForgingBarSendsOnceAndNeedsTheServersYes) {
    Forge& p = withRecipe();
    inventory({{"items", json::array({stack(1, 101, 2, 3, 1), stack(2, 202, 1, 1, 2)})}});
    act(p, "auto");
    act(p, "craft");
    // A negative craftStart means that no bar is running. The chances have to arrive first, so
    // this click starts nothing even though materials and colours are in place.
    EXPECT_LT(p.craftStart, 0) << "no chance from the server yet";
    ASSERT_EQ(calls("getMakeColor").size(), 1u) << "the page asked for the chances";
    stepUndrawn();  // the test game's refusal of it, before the answer given here
    result("getMakeColor", true, {{"canMake", true}, {"colorPerList", {{"makePer1", 70}}}});
    act(p, "craft");
    ASSERT_GE(p.craftStart, 0);
    // The start time is kept so that the second click can be shown to change nothing: a restarted
    // bar would carry a later time.
    const double started = p.craftStart;
    act(p, "craft");
    EXPECT_EQ(p.craftStart, started) << "a second craft during the bar starts nothing";
    // The materials are fixed when the bar starts, and the call at its end sends these same
    // arguments.
    EXPECT_EQ(p.craftArgs, (json{{"1", {{"id", 1}, {"num", 3}, {"tid", 101}, {"color", 2}}},
                                 {"2", {{"id", 2}, {"num", 1}, {"tid", 202}, {"color", 1}}}}));
    EXPECT_EQ(p.craftId, "7001");
    while (game->gameTime < started + 1.9) stepUndrawn(0.1);
    // The loop before stops at 1.9 seconds or a little later, but short of 2.0, because each of
    // its steps is 0.1.
    EXPECT_FALSE(p.craftSent) << "the bar runs for two seconds";
    EXPECT_TRUE(calls("newMake").empty());
    ASSERT_TRUE(until([&] { return p.craftSent || game->gameTime > started + 3; }));
    // The reply may come in the same step as the call and reset the bar, so a cleared craftStart
    // is accepted too; the recorded call below is what proves the sending.
    EXPECT_TRUE(p.craftSent || p.craftStart < 0) << "sent (and maybe already answered)";
    const std::vector<json> sent = calls("newMake");
    // Exactly one call, although "craft" was clicked three times: once before the chances were
    // known, once to start the bar and once while it ran.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (json::array({nullptr, p.craftArgs, "7001"})));
}

}  // namespace
}  // namespace qz::test
