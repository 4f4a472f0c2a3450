// The bank: the local deposit and withdrawal, the readers of its items, and
// the panel on its real document (tabs, double click, drag, sort, footer).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

#include "app/ui/DragPicture.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/WindowDrag.h"
#include "app/ui/Ui.h"
#include "inventory/BagGeometry.h"
#include "inventory/InventoryState.h"
#include "game/GameFixture.h"
#include "hud/HudState.h"
#include "inventory/Bank.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "support/ShellMouse.h"
#include "support/WindowSizeName.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

json item(int slot, const std::string& name = "Item") { return {{"slotId", slot}, {"name", name}}; }

// Keeps the order of the list, so the expectations below also pin where a moved item ends up in
// it. An item without a "slotId" shows as 0.
std::vector<int> slotsOf(const json& list) {
    std::vector<int> out;
    for (const json& i : list) out.push_back(i.value("slotId", 0));
    return out;
}

// One move for either direction. "from" is a slot of the source list, a "preferred" of 0 means no
// wish, and an "expected" of 0 means the move was refused, in which case both lists must stay as
// they were.
struct MoveCase {
    const char* what;
    json inventory;
    int from, preferred;
    int expected;
    std::vector<int> bankAfter, bagAfter;
};

TEST(BankMoves, DepositFollowsTheSlotRules) {
    // The capacity is a global that other tests change, so it is set here. With the default first
    // slot of 300 it makes 300 to 359 the valid bank slots.
    bankCapacity = 60;
    // A preferred slot counts only if it is free and in range: 360 is 300 + 60, one past the end,
    // so the item falls back to 300. The same happens when 305 is taken, and the moved item is
    // appended, giving 305, 300. An inventory with its own "bankFirstSlot" of 10 numbers from
    // there, and a "bankItems" that is not an array is replaced by a list.
    const std::vector<MoveCase> cases = {
        {"first free bank slot", {{"items", {item(2101), item(2102)}}, {"bankItems", {item(300)}}}, 2102, 0, 301,
         {300, 301}, {2101}},
        {"preferred free slot", {{"items", {item(2101)}}, {"bankItems", json::array()}}, 2101, 333, 333, {333}, {}},
        {"preferred slot taken", {{"items", {item(2101)}}, {"bankItems", {item(305)}}}, 2101, 305, 300, {305, 300}, {}},
        {"preferred slot out of range", {{"items", {item(2101)}}, {"bankItems", json::array()}}, 2101, 360, 300,
         {300}, {}},
        {"own first slot", {{"items", {item(7)}}, {"bankFirstSlot", 10}}, 7, 0, 10, {10}, {}},
        {"no such bag item", {{"items", {item(2101)}}, {"bankItems", json::array()}}, 2150, 0, 0, {}, {2101}},
        {"bag slot 0", {{"items", {item(2101)}}}, 0, 0, 0, {}, {2101}},
        {"bank items not an array", {{"items", {item(2101)}}, {"bankItems", "x"}}, 2101, 0, 300, {300}, {}},
    };
    for (const MoveCase& c : cases) {
        // The move edits the inventory in place, so each case works on a copy.
        json inv = c.inventory;
        EXPECT_EQ(moveBagItemToBank(inv, c.from, c.preferred), c.expected) << c.what;
        EXPECT_EQ(slotsOf(jsonMemberOr(inv, "bankItems", json::array())), c.bankAfter) << c.what;
        EXPECT_EQ(slotsOf(jsonMemberOr(inv, "items", json::array())), c.bagAfter) << c.what;
    }
    // An inventory that is not an object has no lists to move between and gives 0.
    json notObject = json::array();
    EXPECT_EQ(moveBagItemToBank(notObject, 2101, 0), 0);
}

TEST(BankMoves, FullBankRefusesTheDeposit) {
    bankCapacity = 60;
    json inv = {{"items", {item(2101)}}, {"bankItems", json::array()}};
    // Takes each slot from 300 to 359. The refusal must leave the item in the bag, or it would be
    // lost.
    for (int s = 0; s < 60; ++s) inv["bankItems"].push_back(item(300 + s));
    EXPECT_EQ(moveBagItemToBank(inv, 2101, 0), 0);
    EXPECT_EQ(inv["items"].size(), 1u);
    EXPECT_EQ(inv["bankItems"].size(), 60u);
}

TEST(BankMoves, WithdrawalSearchesTheOpenBagSlots) {
    // Bag slots count from 2101. The open capacity limits the search: with 1 only slot 2101
    // counts, and it is taken. Without that key "slotCapacity" is used, so a value of 2 still
    // leaves 2102.
    const std::vector<MoveCase> cases = {
        {"first free bag slot", {{"items", {item(2101)}}, {"bankItems", {item(300)}}}, 300, 0, 2102, {}, {2101, 2102}},
        {"preferred bag slot", {{"items", json::array()}, {"bankItems", {item(300)}}}, 300, 2110, 2110, {}, {2110}},
        {"open capacity of 1 is full", {{"items", {item(2101)}}, {"bankItems", {item(300)}}, {"openSlotCapacity", 1}},
         300, 0, 0, {300}, {2101}},
        {"slot capacity when no open one", {{"items", {item(2101)}}, {"bankItems", {item(300)}}, {"slotCapacity", 2}},
         300, 0, 2102, {}, {2101, 2102}},
        {"no bank item there", {{"items", json::array()}, {"bankItems", {item(300)}}}, 301, 0, 0, {300}, {}},
    };
    for (const MoveCase& c : cases) {
        json inv = c.inventory;
        EXPECT_EQ(moveBankItemToBag(inv, c.from, c.preferred), c.expected) << c.what;
        EXPECT_EQ(slotsOf(jsonMemberOr(inv, "bankItems", json::array())), c.bankAfter) << c.what;
        EXPECT_EQ(slotsOf(jsonMemberOr(inv, "items", json::array())), c.bagAfter) << c.what;
    }
    // Without either capacity only the first 49 bag slots count.
    json inv = {{"items", json::array()}, {"bankItems", {item(300)}}};
    // Fills 2101 to 2149, so the first withdrawal finds no room and leaves item 300 in the bank
    // for the second.
    for (int s = 0; s < 49; ++s) inv["items"].push_back(item(2101 + s));
    EXPECT_EQ(moveBankItemToBag(inv, 300, 0), 0);
    // Index 48 holds slot 2101 + 48 = 2149, the last one in reach, and the next withdrawal has to
    // find exactly that one.
    inv["items"].erase(inv["items"].begin() + 48);
    EXPECT_EQ(moveBankItemToBag(inv, 300, 0), 2149);
}

TEST(BankReaders, FieldsCountsAndIcons) {
    // One key for each kind of value. Reading as text keeps strings whole, cuts 7.9 to 7, and
    // gives nothing for a boolean or for a source that is not an object.
    const json o = {{"s", "12abc"}, {"i", 42}, {"f", 7.9}, {"b", true}, {"e", ""}, {"w", "  3.5x"}, {"n", nullptr}};
    EXPECT_EQ(bankFieldText(o, "s"), "12abc");
    EXPECT_EQ(bankFieldText(o, "i"), "42");
    EXPECT_EQ(bankFieldText(o, "f"), "7");
    EXPECT_EQ(bankFieldText(o, "b"), "");
    EXPECT_EQ(bankFieldText(json::array(), "s"), "");
    // Reading as a number takes the leading part of a text and skips spaces before it: "12abc"
    // gives 12 and "  3.5x" gives 3.5. Empty text, a boolean and a missing key give the fallback,
    // -1 here so that it cannot be mistaken for a value read as 0.
    EXPECT_DOUBLE_EQ(bankNumberField(o, "f", -1), 7.9);
    EXPECT_DOUBLE_EQ(bankNumberField(o, "s", -1), 12.0);
    EXPECT_DOUBLE_EQ(bankNumberField(o, "w", -1), 3.5);
    EXPECT_DOUBLE_EQ(bankNumberField(o, "e", -1), -1.0);
    EXPECT_DOUBLE_EQ(bankNumberField(o, "b", -1), -1.0);
    EXPECT_DOUBLE_EQ(bankNumberField(o, "missing", -1), -1.0);

    // The keys are tried as "stackNum", "count", "num". A 0 or an empty text passes on to the next
    // key, fractions are cut, and the result is at least 1, as the stack of -4 shows.
    const std::vector<std::pair<json, int>> counts = {
        {{{"stackNum", 5}, {"count", 9}}, 5}, {{{"stackNum", 0}, {"count", "7"}}, 7}, {{{"num", " 3x"}}, 3},
        {{{"count", ""}, {"num", 2.9}}, 2},   {{{"stackNum", -4}}, 1},                {json::object(), 1},
    };
    for (const auto& [it, n] : counts) EXPECT_EQ(itemCount(it), n) << it.dump();

    // The first icon key with text in it is used, so an empty "iconPath" gives way to "iconUrl".
    EXPECT_EQ(bankItemIconPath({{"iconPath", "a.png"}, {"iconUrl", "b.png"}}), "a.png");
    EXPECT_EQ(bankItemIconPath({{"iconPath", ""}, {"iconUrl", "b.png"}}), "b.png");
    EXPECT_EQ(bankItemIconPath({{"iconCode", "img/tile.png"}}), "img/tile.png");
    EXPECT_EQ(bankItemIconPath(json::object()), "");

    // The first character is a whole UTF-8 one. "Ó" takes two bytes, and cutting after one would
    // leave broken text in a cell.
    EXPECT_EQ(firstCharacter("Óleo"), "Ó");
    EXPECT_EQ(firstCharacter("abc"), "a");
    EXPECT_EQ(firstCharacter(""), "");

    // Two items share slot 3. Only the first is taken out and returned, and the rest keep their
    // order. A slot nobody has, or a list that is not an array, gives null.
    json list = {item(3), item(5), item(3, "segundo")};
    EXPECT_EQ(takeItemBySlot(list, 3).value("name", ""), "Item");
    EXPECT_EQ(slotsOf(list), (std::vector<int>{5, 3}));
    EXPECT_TRUE(takeItemBySlot(list, 9).is_null());
    json notArray = nullptr;
    EXPECT_TRUE(takeItemBySlot(notArray, 3).is_null());
    EXPECT_EQ(usedSlotIds(list), (std::set<std::int32_t>{3, 5}));
}

// The panel on the real "bank.rml", driven through its own entry points.
class BankPanelTest : public GameTest {
protected:
    SDL_Point windowSize() const override { return {1280, 720}; }

    // One frame, then the panels' per-frame view.
    void step(double dt = 1.0 / 30.0) {
        // Time moves on first and the panels are brought up to date after it, so markup read after
        // a step shows the new state.
        stepUndrawn(dt);
        game->syncSysPanels();
    }

    void SetUp() override {
        GameTest::SetUp();
        // Confirmations are answered at once, which lets a single action carry out the sort.
        setEnv("QZ_MODAL_AUTO", "1");
        // The panels draw outside the map screen too (no sign-in here).
        setEnv("QZ_PANEL_OFFLINE", "1");
        makeGame();
        // The "onBankInfo" events below change this global, so each test starts again from two
        // tabs of 30 slots.
        bankCapacity = 60;
    }

    // The inventory is delivered before the panel opens, and one step fills its markup. The
    // pointer belongs to the game's panel table and is null if the panel is of another type.
    // Calling it again replaces the whole inventory, which the tests with rows use to start each
    // row afresh.
    Bank* openBank(const json& inventory) {
        game->handleEvent({"qz:inventory", {{"inventory", inventory}}});
        EXPECT_TRUE(game->openSysPanel("bank"));
        Bank* bank = dynamic_cast<Bank*>(game->sysPanels.at("bank").get());
        step();
        return bank;
    }

    // A missing document or element gives a marker text instead of a crash, so a comparison then
    // fails with something readable.
    std::string text(Bank* bank, const std::string& id) {
        Rml::Element* e = bank->document ? bank->document->GetElementById(id) : nullptr;
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }

    // Read from the game's inventory and not from the panel, so it shows what was really moved.
    std::vector<int> bankSlots() { return slotsOf(jsonMemberOr(game->inventory, "bankItems", json::array())); }
};

// The next character's bank may have fewer tabs: leaving the world puts the
// slot count back until that character's own "onBankInfo" arrives.
TEST_F(BankPanelTest, LeavingTheWorldForgetsTheSlotCount) {
    game->handleEvent({"qz:entered", {{"characterId", "101"}, {"state", {{"posX", 500}, {"posY", 400}}}}});
    ASSERT_EQ(game->screenState, kScreenMap);
    Bank* bank = openBank({{"items", json::array()}, {"bankItems", json::array()}});
    ASSERT_NE(bank, nullptr);
    // Five tabs of 30 slots make 150. That value must not outlive the character.
    game->handleEvent({"onBankInfo", {5}});
    ASSERT_EQ(bankCapacity, 150);
    // The list of characters is what takes the player out of the world, and with it the capacity
    // returns to 2 * 30 = 60.
    game->handleEvent({"qz:characters", json::array()});
    EXPECT_EQ(bankCapacity, 60);
}

TEST_F(BankPanelTest, BankInfoSetsTabsCapacityAndClampsTheTab) {
    Bank* bank = openBank({{"items", json::array()}, {"bankItems", json::array()}});
    ASSERT_NE(bank, nullptr);
    struct Row {
        json payload;
        int tabs, capacity;
    };
    // The tab count is held between 2 and 5: 1 gives 2, and 7 gives 5. The order of the rows
    // matters, since the text "4" and the empty object are ignored and must leave the 5 tabs of
    // the row before; a "4" that was read would give 120 slots.
    const std::vector<Row> rows = {{{1}, 2, 60}, {{7}, 5, 150}, {{"4"}, 5, 150}, {json::object(), 5, 150}, {{3}, 3, 90}};
    for (const Row& r : rows) {
        game->handleEvent({"onBankInfo", r.payload});
        EXPECT_EQ(bank->openTabs, r.tabs) << r.payload.dump();
        EXPECT_EQ(bankCapacity, r.capacity) << r.payload.dump();
    }
    game->handleEvent({"onBankInfo", {5}});
    bank->action("tab", "4");
    EXPECT_EQ(bank->tab, 4);
    // Tabs count from 0, so with three left the shown tab drops from 4 to 2, the last open one.
    game->handleEvent({"onBankInfo", {3}});
    EXPECT_EQ(bank->tab, 2);
    // A locked tab is never shown; without the expansion the player is told where to get it.
    bank->action("tab", "4");
    EXPECT_EQ(bank->tab, 2);
    EXPECT_NE(game->hud->toastText.find("pergaminho do armazém"), std::string::npos) << game->hud->toastText;
}

TEST_F(BankPanelTest, DoubleClickTakesTheItemToTheBag) {
    Bank* bank = openBank({{"items", json::array()}, {"bankItems", {item(300), item(301)}}});
    struct Row {
        double gap;
        bool taken;
    };
    // Two clicks 0.3 s apart count as a double click, and 0.5 s is too long.
    for (const Row& r : {Row{0.5, false}, Row{0.3, true}}) {
        bank->action("cell", "301");
        step(r.gap);
        bank->action("cell", "301");
        EXPECT_EQ(bankSlots() == std::vector<int>{300}, r.taken) << r.gap;
        // The late second click of the first row is itself a new first click. A second of waiting
        // keeps it from pairing with the next row's click.
        step(1.0);
    }
    // A drag between two clicks forgets the first one.
    bank->action("cell", "300");
    // Phases 0, 1 and 2 are press, move and release. The grid starts at 19, 62 with cells of 50,
    // so adding 25 aims at the middle of the first cell. No time passes between the two clicks, so
    // only the drag can keep them from counting as a double click.
    bank->pointer(0, 19 + 25, 62 + 25);
    bank->pointer(1, 19 + 35, 62 + 25);
    bank->pointer(2, 19 + 35, 62 + 25);  // dropped on its own cell: nothing moves
    bank->action("cell", "300");
    EXPECT_EQ(bankSlots(), std::vector<int>{300});
}

TEST_F(BankPanelTest, DraggingMovesSwapsOrTakesOut) {
    struct Row {
        const char* what;
        float toX, toY;
        std::vector<int> bank;
        int bagCount;
    };
    const float c0 = 19 + 25, r0 = 62 + 25;
    // Cells repeat every 52 and rows have six of them, so two columns right and one row down from
    // slot 300 is 300 + 6 + 2 = 308. A swap exchanges the slot ids and not the places in the list,
    // hence 301, 300. The point 19 + 51 lies in the 2 wide gap after the first cell, and 360 is
    // past the panel's right edge.
    const std::vector<Row> rows = {
        {"onto an occupied cell swaps", c0 + 52, r0, {301, 300}, 0},
        {"onto a free cell moves", c0 + 104, r0 + 52, {308, 301}, 0},
        {"onto its own cell does nothing", c0 + 3, r0 + 8, {300, 301}, 0},
        {"onto a gap does nothing", 19 + 51, r0, {300, 301}, 0},
        {"right of the panel takes it out", 360, r0, {301}, 1},
    };
    for (const Row& r : rows) {
        // A fresh inventory for each row, since the drag before has already moved its items.
        Bank* bank = openBank({{"items", json::array()}, {"bankItems", {item(300, "a"), item(301, "b")}}});
        bank->pointer(0, c0, r0);
        bank->pointer(1, r.toX, r.toY);
        bank->pointer(2, r.toX, r.toY);
        EXPECT_EQ(bankSlots(), r.bank) << r.what;
        EXPECT_EQ(jsonMemberOr(game->inventory, "items", json::array()).size(), static_cast<std::size_t>(r.bagCount))
            << r.what;
    }
}

// A first slot at the edge of its type (1e308 read saturated) numbers the
// cells without overflowing: a drag to the next cell finds a slot held to
// the range and moves nothing past it.
TEST_F(BankPanelTest, AFirstSlotAtTheEdgeOfItsTypeNumbersTheCellsHeldToTheRange) {
    const float c0 = 19 + 25, r0 = 62 + 25;
    // Both drops are on the second row, 7 and 8 cells after the first. Added to 2147483647 they
    // would pass the largest 32-bit value, so the item has to stay where it was.
    for (const float toX : {c0 + 52, c0 + 104}) {
        Bank* bank = openBank({{"items", json::array()}, {"bankFirstSlot", 1e308}, {"bankItems", {item(2147483647, "a")}}});
        bank->pointer(0, c0, r0);
        bank->pointer(1, toX, r0 + 52);
        bank->pointer(2, toX, r0 + 52);
        EXPECT_EQ(bankSlots(), std::vector<int>{2147483647}) << toX;
    }
}

TEST_F(BankPanelTest, TheGhostWaitsForSixDpAndGapsStartNothing) {
    // The icon lets the test see that the dragged picture shows the item's own image.
    json stone = item(300);
    stone["iconPath"] = "img/bag-gold.png";
    Bank* bank = openBank({{"items", json::array()}, {"bankItems", {stone}}});
    // The press is at the middle of the first cell. A move of 5 is still a click; 7 passes the
    // threshold of six and starts the drag.
    bank->pointer(0, 44, 87);
    bank->pointer(1, 49, 87);
    EXPECT_FALSE(bank->dragging);
    bank->pointer(1, 51, 87);
    EXPECT_TRUE(bank->dragging);
    Rml::Element* ghost = dragPictureElement(&ui);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->GetProperty("display"), "block");
    EXPECT_EQ(ghost->GetAttribute("src", std::string()), "img/bag-gold.png");
    bank->pointer(2, 51, 87);
    // Releasing hides the picture even though the item came back to its own cell.
    EXPECT_EQ(ghost->GetProperty("display"), "none");

    // A drag slot of 0 means nothing was picked up. Neither a gap nor an empty cell may start a
    // drag, as there is no item to carry.
    bank->pointer(0, 19 + 51, 87);  // the gap between the first two cells
    EXPECT_EQ(bank->dragSlot, 0);
    bank->pointer(0, 19 + 52 + 25, 87);  // a free cell
    EXPECT_EQ(bank->dragSlot, 0);
}

TEST_F(BankPanelTest, SortWaitsThirtySecondsWithACountdown) {
    Bank* bank = openBank({{"items", json::array()}, {"bankItems", {item(305)}}});
    bank->action("sort", "");  // confirmed at once (QZ_MODAL_AUTO)
    const double sortedAt = bank->sortedAt;
    EXPECT_DOUBLE_EQ(sortedAt, game->gameTime);
    // After 12.2 s the wait has 17.8 s left, which the toast rounds up to 18.
    step(12.2);
    bank->action("sort", "");
    EXPECT_EQ(game->hud->toastText, "Aguarde 18 s para organizar de novo.");
    // A refused sort must not restart the wait, or repeated clicks would keep putting it off.
    EXPECT_DOUBLE_EQ(bank->sortedAt, sortedAt);
    step();
    EXPECT_NE(text(bank, "tabs").find("sortb hit off"), std::string::npos);
    // With these 18 s about 30.2 s have passed since the sort, so the button is drawn as usable
    // again.
    step(18.0);
    step();
    EXPECT_EQ(text(bank, "tabs").find("sortb hit off"), std::string::npos);
}

TEST_F(BankPanelTest, GridAndFooterShowTheItems) {
    json bankItems = json::array();
    // No icon is given, so the cell falls back to the first letter of the name. Colour 3 gives the
    // border, and the upgrade level is drawn as +2.
    bankItems.push_back({{"slotId", 300}, {"name", "Óleo"}, {"color", 3}, {"stackNum", 12}, {"upgradeNum", 2}});
    // This one takes the other keys: the name from "itemName" and the +4 from "starLevel".
    bankItems.push_back({{"slotId", 301}, {"itemName", "Pedra"}, {"color", 7}, {"starLevel", 4}});
    // Slots 330 to 364 lie on the second and third tabs, so they count in the footer but are not
    // in the first tab's grid.
    for (int i = 0; i < 35; ++i) bankItems.push_back(item(330 + i));
    Bank* bank = openBank({{"items", json::array()}, {"bankItems", bankItems}});
    game->handleEvent({"onBankInfo", {3}});
    step();
    const std::string grid = text(bank, "grid");
    EXPECT_NE(grid.find("Ó</div>"), std::string::npos) << grid.substr(0, 600);
    EXPECT_NE(grid.find("border-color:#c03bff;"), std::string::npos);
    EXPECT_NE(grid.find(">+2<"), std::string::npos);
    EXPECT_NE(grid.find(">+4<"), std::string::npos);
    EXPECT_NE(grid.find(">12<"), std::string::npos);
    EXPECT_EQ(grid.find("#ff2020"), std::string::npos);  // colour 7 draws no quality border
    // An empty cell carries its slot too, so that it can be found as the target of a drop.
    EXPECT_NE(grid.find("data-slot=\"302\""), std::string::npos);
    // The footer counts the whole bank and not just the shown tab: 2 + 35 = 37 items in 3 * 30 =
    // 90 slots.
    EXPECT_EQ(text(bank, "foot"), "Armazém 37 / 90  ·  arraste para organizar");
    const std::string tabs = text(bank, "tabs");
    EXPECT_NE(tabs.find("tab hit on"), std::string::npos);
    EXPECT_NE(tabs.find("tab hit lock"), std::string::npos);
    // The second tab lists slots 330 onwards.
    bank->action("tab", "1");
    step();
    EXPECT_NE(text(bank, "grid").find("data-id=\"330\""), std::string::npos);
}

// The window's own controls answer the mouse as the shell hands it on: a
// tab, a locked tab, the sort button and the close control each take the
// click (the cells' grid must not lie over them), and a double click on an
// item takes it to the bag.
TEST_F(BankPanelTest, TheMouseReachesTabsSortCloseAndCells) {
    Bank* bank = openBank({{"items", json::array()}, {"bankItems", {item(300), item(301)}}});
    game->handleEvent({"onBankInfo", {3}});
    step();
    // Steps before the click so that the layout is current, and looks the element up only then,
    // because a redraw may replace it. The step after it lets the panel react. The result is false
    // if the click did not reach the element.
    const auto click = [&](const std::string& selector) {
        step();
        Rml::Element* e = bank->document->QuerySelector(selector);
        const bool ok = shellClickElement(ui, *game, e);
        step();
        return ok;
    };
    ASSERT_TRUE(click("[data-act=\"tab\"][data-id=\"2\"]"));
    EXPECT_EQ(bank->tab, 2) << "the third tab";
    ASSERT_TRUE(click("[data-act=\"tab\"][data-id=\"4\"]"));
    EXPECT_EQ(bank->tab, 2) << "a locked tab is never shown";
    EXPECT_NE(game->hud->toastText.find("pergaminho do armazém"), std::string::npos) << game->hud->toastText;
    ASSERT_TRUE(click("[data-act=\"tab\"][data-id=\"0\"]"));
    EXPECT_EQ(bank->tab, 0);
    // Each click also moves time on, so the sort is compared with the time before it and not with
    // an exact value.
    const double beforeSort = game->gameTime;
    ASSERT_TRUE(click("[data-act=\"sort\"]"));
    EXPECT_GE(bank->sortedAt, beforeSort) << "the sort, confirmed at once (QZ_MODAL_AUTO)";
    // Two clicks on one cell within the double-click time.
    Rml::Element* cell = bank->document->QuerySelector("[data-act=\"cell\"][data-id=\"301\"]");
    ASSERT_TRUE(shellClickElement(ui, *game, cell));
    step(0.1);
    // The cell is looked up again because the grid may have been rebuilt during the step, which
    // would leave the earlier pointer dangling.
    cell = bank->document->QuerySelector("[data-act=\"cell\"][data-id=\"301\"]");
    ASSERT_TRUE(shellClickElement(ui, *game, cell));
    EXPECT_EQ(bankSlots(), std::vector<int>{300}) << "the double-clicked item left the bank";
    ASSERT_TRUE(click("#x"));
    EXPECT_FALSE(bank->open) << "the close control";
}

// The storage opens beside the whole bag window, inside the screen, and at a
// scale where its 11 dp texts read at the floor, on a small window and a
// large one.
class BankPlacementTest : public GameTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }
    void SetUp() override {
        GameTest::SetUp();
        setEnv("QZ_MODAL_AUTO", "1");
        setEnv("QZ_PANEL_OFFLINE", "1");
        // Made after the environment is set, so the game runs with both settings from its start.
        makeGame();
    }
};

TEST_P(BankPlacementTest, BesideTheBagInsideTheScreenAndReadable) {
    game->handleEvent({"qz:entered", {{"characterId", "101"}, {"state", {{"posX", 500}, {"posY", 400}}}}});
    ASSERT_EQ(game->screenState, kScreenMap);
    game->handleEvent({"qz:inventory", {{"inventory", {{"items", json::array()}, {"bankItems", json::array()}}}}});
    ASSERT_TRUE(game->openSysPanel("bank"));
    Bank* bank = dynamic_cast<Bank*>(game->sysPanels.at("bank").get());
    ASSERT_NE(bank, nullptr);
    // Several frames let the bag open beside the storage and both windows reach their places
    // before they are measured.
    for (int i = 0; i < 4; ++i) {
        stepUndrawn(1.0 / 30.0);
        game->syncSysPanels();
    }
    ASSERT_TRUE(game->inventoryState->bagOpen) << "the storage opens the bag";
    ASSERT_NE(bank->document, nullptr);
    const float ratio = game->ui->dpRatio();
    // The bag and the panel are measured in dp, so the window's width in pixels is divided by the
    // ratio first.
    const float screen = static_cast<float>(GetParam().x) / ratio;
    float bagX = 0.0f, bagY = 0.0f;
    game->bagWindowOrigin(bagX, bagY);
    const float bagRight = bagX + kBagWindowWidth * game->bagScale();
    const float s = bank->panelScale();
    // The panel is centred on the screen and then shifted by its drag offset. Its left edge is
    // that centre less half of the scaled width.
    const float left = screen * 0.5f + windowDragOffset(bank->document).x - bank->width() * s * 0.5f;
    EXPECT_GE(left, bagRight) << "the storage covers the bag";
    EXPECT_LE(left + bank->width() * s, screen - 5.9f) << "the storage runs off the screen";
    // The smallest readable size is 9 px on windows up to 800 wide and 11 px above that. For 1280
    // the scale times the ratio must therefore be at least about 1, and for 800 about 0.82. The
    // 0.05 allows for rounding.
    const float floorPx = GetParam().x <= 800 ? 9.0f : 11.0f;
    EXPECT_GE(11.0f * s * ratio, floorPx - 0.05f) << "its texts read below the floor";
}

INSTANTIATE_TEST_SUITE_P(Windows, BankPlacementTest, ::testing::Values(SDL_Point{800, 600}, SDL_Point{1280, 720}),
                         ::qz::test::windowSizeName);

}  // namespace
}  // namespace qz::test
