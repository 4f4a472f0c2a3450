// The wing workshop's side view (colour order, categories, pages, the
// material of each tab, cells and tooltips), the feather upgrade tab's
// chance and buttons, and dragging an item from a cell onto a work slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <SDL.h>

#include "app/ui/Ui.h"
#include "app/ui/WindowDrag.h"
#include "panels/SystemsWindow.h"
#include "tests/panels/wings/WingFuncFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

std::vector<long long> ids(const std::vector<json>& items) {
    std::vector<long long> out;
    for (const json& i : items) out.push_back(i.value("id", 0LL));
    return out;
}

json wing(long long id, int colour) { return {{"id", id}, {"itemId", id}, {"tid", id}, {"color", colour}}; }

TEST_F(WingFuncTest, UpperListIsByColourStableAndFilteredByCategory) {
    json data = wingData();
    data["wings"] = json::array({wing(1, 3), wing(2, 4), wing(3, 2), wing(4, 3), wing(5, 0), wing(6, 4)});
    WingFunc& p = openWith(data);
    EXPECT_EQ(ids(p.categoryItems()), (std::vector<long long>{2, 6, 1, 4, 3, 5}));
    const struct {
        const char* category;
        std::vector<long long> kept;
    } cases[] = {{"1", {2, 6}}, {"2", {1, 4}}, {"3", {3}}, {"4", {}}, {"5", {5}}, {"0", {2, 6, 1, 4, 3, 5}}};
    for (const auto& c : cases) {
        act("upc", c.category);
        EXPECT_EQ(ids(p.categoryItems()), c.kept) << c.category;
    }
    // Tabs 5 and 7 list the loose feathers (formula feathers too), never wings.
    act("tab", "5");
    EXPECT_EQ(ids(p.categoryItems()), (std::vector<long long>{22, 21, 23}));
}

TEST_F(WingFuncTest, LowerListIsTheMaterialOfTheTab) {
    WingFunc& p = openWith(wingData());
    const struct {
        const char* tab;
        std::vector<long long> listed;
    } cases[] = {{"0", {}}, {"1", {32}}, {"5", {31}}, {"6", {22, 21}}, {"7", {33}}, {"8", {}}, {"2", {}}};
    for (const auto& c : cases) {
        act("tab", c.tab);
        EXPECT_EQ(ids(p.bagItems()), c.listed) << "tab " << c.tab;
    }
}

TEST_F(WingFuncTest, GridsPageCellsAndTooltips) {
    json data = wingData();
    json many = json::array();
    for (int i = 1; i <= 13; ++i) many.push_back(wing(100 + i, i % 7));
    data["wings"] = many;
    data["wings"][0]["name"] = "Asa Primeira";
    data["wings"][0]["props"] = json::array({{{"label", "Velocidade"}, {"num", 12.5}}, {{"label", ""}, {"num", 3}}});
    data["wings"][0]["b"] = 1;
    WingFunc& p = openWith(data);
    act("bag");
    std::string side = dyn();
    EXPECT_NE(side.find(">1/2</div>"), std::string::npos) << side;
    EXPECT_EQ(p.dragCells.size(), 12u);
    // The lower grid of tab 0 is empty: twelve empty cells and an idle pager.
    EXPECT_NE(side.find(">1/1</div>"), std::string::npos);
    EXPECT_NE(side.find("class=\"pprev\" data-act=\"dnp\""), std::string::npos);
    EXPECT_NE(side.find("class=\"pnext\" data-act=\"dnp\""), std::string::npos);
    EXPECT_NE(side.find("class=\"pnext hit\" data-act=\"upp\""), std::string::npos);
    // A page past the end comes back to the last one, and the panel keeps it.
    for (int i = 0; i < 5; ++i) act("upp", "1");
    EXPECT_EQ(p.listPage, 1);
    EXPECT_EQ(p.dragCells.size(), 1u);
    act("upp", "-1");
    // Colour classes 1..5 only; a wing shows no count; a bound item its mark.
    side = dyn();
    EXPECT_NE(side.find("class=\"slot c5 hit\" data-act=\"bi\" data-id=\"105\""), std::string::npos) << side;
    EXPECT_NE(side.find("class=\"slot hit\" data-act=\"bi\" data-id=\"106\""), std::string::npos) << side;  // colour 6
    EXPECT_EQ(side.find("class=\"num\""), std::string::npos);
    EXPECT_NE(side.find("<div class=\"b\">F</div>"), std::string::npos);
    // The tooltip record.
    const json tip = wingTipJson(data["wings"][0]);
    EXPECT_EQ(tip, (json{{"name", "Asa Primeira"},
                         {"iconCode", ""},
                         {"templateId", 101},
                         {"color", 1},
                         {"instanceId", 101},
                         {"binded", 1},
                         {"effectLines", json::array({"Velocidade +12.5"})}}));
    EXPECT_EQ(wingTipJson(wing(7, 6)), json::object());
    EXPECT_EQ(wingTipJson(json({{"name", "x"}, {"color", 6}}))["color"], 6);
    // An item in a work slot is marked in the grid.
    act("bi", "101");
    act("bi", "101");
    EXPECT_NE(dyn().find("class=\"slot c1 sel hit\" data-act=\"bi\" data-id=\"101\""), std::string::npos) << dyn();
}

TEST_F(WingFuncTest, FeatherStackCountsAndChance) {
    json data = wingData();
    data["featherUpRate"] = {{"1", 97}, {"2", 60}};
    data["featherUpCost"] = 7;
    WingFunc& p = openWith(data);
    act("tab", "5");
    act("bag");
    EXPECT_NE(dyn().find(">100%</div>"), std::string::npos);
    EXPECT_NE(dyn().find("class=\"btn off\" data-act=\"noop\" data-id=\"one\""), std::string::npos) << dyn();
    EXPECT_NE(dyn().find("<div class=\"num\">7</div>"), std::string::npos);  // stack of 7 in the side view
    doubleClick(21);  // rate 97, stack 7 = featherUpCost
    doubleClick(31);  // ten blessings, the bound pulls the luck to 1
    EXPECT_EQ(p.featherLuck, 1);
    EXPECT_NE(dyn().find(">102%</div>"), std::string::npos) << dyn();
    EXPECT_NE(dyn().find("class=\"btn hit\" data-act=\"fup\" data-id=\"one\""), std::string::npos) << dyn();
    EXPECT_NE(dyn().find("class=\"stp up hit\" data-act=\"fluck\""), std::string::npos);
    // A stack below the cost keeps both buttons off.
    json small = data;
    small["featherBag"][0]["num"] = 6;
    push("updateNewWingPro", json::array({small}));
    EXPECT_NE(dyn().find("off\" data-act=\"noop\" data-id=\"all\""), std::string::npos) << dyn();
    EXPECT_EQ(WingFunc::stackCount(json()), 0);
    EXPECT_EQ(WingFunc::stackCount(json{{"itemId", 1}, {"num", 9}}), 1);
    EXPECT_EQ(WingFunc::stackCount(json{{"num", 0}}), 1);
}

// A drag from the side view onto a slot: armed, beyond 6 dp, dropped.
TEST_F(WingFuncTest, DragFromACellOntoASlot) {
    WingFunc& p = openWith(wingData());
    act("tab", "5");
    act("bag");
    ASSERT_FALSE(p.dragCells.empty());
    ASSERT_EQ(p.dropSlots.size(), 2u);
    // The first upper cell holds the colour-2 feather 22; fm is at 169, 210.
    const WingDragCell cell = p.dragCells.front();
    EXPECT_EQ(cell.itemId, 22);
    const float cx = cell.x + 5, cy = cell.y + 5;
    // Outside every cell nothing is armed and nothing redraws.
    p.pointer(0, 5, 5);
    p.pointer(1, 60, 60);
    EXPECT_FALSE(p.dirty);
    // Exactly 6 dp on both axes is not yet a drag; a release there drops nothing.
    p.pointer(0, cx, cy);
    EXPECT_EQ(p.dragItemId, 22);
    p.pointer(1, cx + 6, cy + 6);
    EXPECT_FALSE(p.dragging);
    EXPECT_FALSE((ui.dragPictureOwner() == p.document));
    p.pointer(2, cx + 6, cy + 6);
    EXPECT_EQ(p.dragItemId, 0);
    view();
    // Feather 21 (rate 80, can go further) onto "fm".
    WingDragCell second{};
    for (const WingDragCell& c : p.dragCells)
        if (c.itemId == 21) second = c;
    ASSERT_EQ(second.itemId, 21);
    p.pointer(0, second.x + 2, second.y + 2);
    p.pointer(1, 180, 220);
    EXPECT_TRUE(p.dragging);
    EXPECT_TRUE((ui.dragPictureOwner() == p.document));
    view();  // the slot under the pointer lights up
    EXPECT_NE(dyn().find("class=\"slot drop hit\" data-act=\"slot\" data-id=\"fm\""), std::string::npos) << dyn();
    p.pointer(2, 180, 220);
    EXPECT_EQ(p.slotId("fm"), 21);
    EXPECT_FALSE((ui.dragPictureOwner() == p.document));
    // A click right after the drop is not a click.
    act("bi", "22");
    act("bi", "22");
    EXPECT_EQ(p.slotId("fm"), 21);
    // A drag released outside every slot still ends the drag and guards clicks.
    view();
    p.pointer(0, second.x + 2, second.y + 2);
    p.pointer(2, 5, 340);
    EXPECT_EQ(p.dragItemId, 0);
    EXPECT_EQ(p.slotId("fm"), 21);
    for (int i = 0; i < 3; ++i) stepUndrawn(0.2);
    act("bi", "22");
    act("bi", "22");  // long after: a double click again (22 cannot go further: refused)
    EXPECT_EQ(toast(), "As penas não podem ser atualizadas");
}

// The same drag made with the mouse over the workshop's document: the
// interface keeps those events from the game's pointer chain, so the
// document must hand them to the panel at its scale and window offset.
TEST_F(WingFuncTest, AMouseDragOverTheDocumentReachesTheSlot) {
    // The map's loading screen lies over every window until it has faded.
    for (int i = 0; i < 200 && !mapShownWithoutLoadingScreen(*game); ++i) stepUndrawn(0.1);
    ASSERT_TRUE(mapShownWithoutLoadingScreen(*game));
    WingFunc& p = openWith(wingData());
    act("tab", "5");
    act("bag");
    WingDragCell feather{};
    for (const WingDragCell& c : p.dragCells)
        if (c.itemId == 21) feather = c;
    ASSERT_EQ(feather.itemId, 21);
    const WindowOffset offset = windowDragOffset(p.document);
    const float s = p.panelScale(), ratio = ui.dpRatio();
    auto mouse = [&](Uint32 type, float lx, float ly) {
        const float x = (p.screenWidthDp() / 2 + offset.x + (lx - p.width() / 2) * s) * ratio;
        const float y = (p.screenHeightDp() / 2 + offset.y + (ly - p.height() / 2) * s) * ratio;
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<Sint32>(x);
            e.motion.y = static_cast<Sint32>(y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(x);
            e.button.y = static_cast<Sint32>(y);
        }
        // Consumed: the game's own pointer chain never sees these events.
        EXPECT_TRUE(ui.processEvent(e)) << type << " at " << lx << ", " << ly;
        view();
    };
    mouse(SDL_MOUSEMOTION, feather.x + 10, feather.y + 10);
    mouse(SDL_MOUSEBUTTONDOWN, feather.x + 10, feather.y + 10);
    EXPECT_EQ(p.dragItemId, 21);
    mouse(SDL_MOUSEMOTION, 150, 200);
    mouse(SDL_MOUSEMOTION, 180, 220);
    EXPECT_TRUE(p.dragging);
    mouse(SDL_MOUSEBUTTONUP, 180, 220);
    EXPECT_EQ(p.slotId("fm"), 21);
    EXPECT_EQ(p.dragItemId, 0);
}

}  // namespace
}  // namespace qz::test
