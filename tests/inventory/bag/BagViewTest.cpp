// The bag window drawn: its per-frame view (visibility, reloads, scale),
// the tab strip and grid markup, the cell-by-cell grid update, and pixels
// of the window through the real renderer. With QZ_TEST_SHOTS set the
// frames are also kept as pictures.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "inventory/BagGrid.h"
#include "market/MarketState.h"
#include "support/ScreenText.h"
#include "support/ShellMouse.h"
#include "tests/inventory/bag/BagFixture.h"
#include "util/Format.h"
#include "support/WindowSizeName.h"

namespace qz::test::bag_view {
namespace {

using json = nlohmann::json;

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(BagMarkup, TabsLockAtTheOpenSlotCount) {
    struct Case {
        int open;
        int locked;
        bool tab2Locked;
    };
    const Case cases[] = {{294, 0, false}, {100, 3, false}, {98, 4, true}, {0, 6, true}};
    for (const Case& c : cases) {
        const std::string tabs = bagTabsRml(1, c.open);
        EXPECT_EQ(count(tabs, " locked\""), c.locked) << c.open;
        EXPECT_EQ(count(tabs, "img/bag-lock.png"), c.locked) << c.open;
        EXPECT_EQ(tabs.find("data-id=\"2\" style=\"left:138.0dp; top:30dp; width:61.0dp; height:24dp;\">Slot 3") ==
                      std::string::npos,
                  c.tab2Locked)
            << c.open;
    }
    const std::string tabs = bagTabsRml(6, 294);
    EXPECT_NE(tabs.find("class=\"vtab hit on\" data-act=\"tab\" data-id=\"6\""), std::string::npos);
    EXPECT_NE(tabs.find(">Mascote</button>"), std::string::npos);
}

TEST(BagMarkup, CellContent) {
    struct Case {
        const char* label;
        json item;
        const char* expected;
    };
    const Case cases[] = {
        {"stack of 1, quality 0", {{"stackNum", 1}}, ""},
        {"stack of 12", {{"stackNum", 12}}, "<div class=\"n\">12</div>"},
        {"upgrade and star", {{"upgradeNum", 3}, {"starLevel", 5}}, "<div class=\"st\">+5</div>"},
        {"quality 6", {{"color", 6}}, "<div class=\"q\" style=\"border-color: #f4f7ff;\"></div>"},
        {"icon escaped", {{"iconPath", "img/a\"b.png"}}, "<img src=\"img/a&quot;b.png\"/>"},
    };
    for (const Case& c : cases) EXPECT_EQ(bagCellContentRml(c.item), c.expected) << c.label;
    EXPECT_NE(bagCellContentRml({{"auraGrade", 2}}).find("class=\"sw g2\""), std::string::npos);
}

class BagViewTest : public BagTest {
protected:
    Rml::ElementDocument* doc() { return bag().bagDocument; }
    Rml::Element* grid() { return doc()->GetElementById("grid"); }
    std::string cellClass(int j) { return grid()->GetChild(j)->GetAttribute("class"); }
};

TEST_F(BagViewTest, GridCellsForEachTab) {
    openBag();
    ASSERT_NE(doc(), nullptr);
    ASSERT_EQ(grid()->GetNumChildren(), 49);
    EXPECT_EQ(cellClass(0), "cell hit");
    EXPECT_NE(grid()->GetChild(1)->GetInnerRML().find("+5"), std::string::npos);
    EXPECT_EQ(grid()->GetChild(2)->GetInnerRML(), "");
    EXPECT_EQ(grid()->GetChild(2)->GetAttribute("style"), "left:123dp; top:62dp;");
    // Tab 2 of 120 open slots: cells 0..21 open, the rest locked.
    game->bagItemAction("tab", "2");
    game->syncBag();
    EXPECT_EQ(cellClass(21), "cell hit");
    EXPECT_EQ(cellClass(22), "cell locked");
    EXPECT_EQ(grid()->GetChild(22)->GetTagName(), "div");
    // The pet tab: 49 buttons, the list first.
    game->bagItemAction("tab", "7");
    game->syncBag();
    ASSERT_EQ(grid()->GetNumChildren(), 49);
    for (int j = 0; j < 49; ++j) EXPECT_EQ(grid()->GetChild(j)->GetTagName(), "button") << j;
    EXPECT_NE(grid()->GetChild(0)->GetInnerRML().find(">7<"), std::string::npos);
}

TEST_F(BagViewTest, DraggedAndOfferedCellsAreDimmed) {
    openBag();
    game->mouseButtonPressed(1, 1, false);
    pointer(0, cellCentre(0));
    pointer(1, cellCentre(3));
    game->syncBag();
    EXPECT_EQ(cellClass(0), "cell hit dim");
    EXPECT_EQ(cellClass(1), "cell hit");
    pointer(2, cellCentre(3));
    game->syncBag();
    EXPECT_EQ(cellClass(3), "cell hit");  // the potion and the gems swapped; none is dimmed
    EXPECT_EQ(cellClass(0), "cell hit");
}

TEST_F(BagViewTest, AChangedItemRebuildsOnlyItsCell) {
    openBag();
    std::vector<Rml::Element*> before;
    for (int j = 0; j < 49; ++j) before.push_back(grid()->GetChild(j));
    Rml::Element* swordIcon = before[1]->GetFirstChild();
    json inventory = bagTestInventory();
    inventory["items"][0]["stackNum"] = 11;
    loadInventory(inventory);
    game->syncBag();
    for (int j = 0; j < 49; ++j) EXPECT_EQ(grid()->GetChild(j), before[static_cast<std::size_t>(j)]) << j;
    EXPECT_EQ(before[1]->GetFirstChild(), swordIcon);  // the sword's cell was not rewritten
    EXPECT_NE(before[0]->GetInnerRML().find("<div class=\"n\">11</div>"), std::string::npos);
}

TEST_F(BagViewTest, ShownOnlyInTheMapAndClosedWhenTheMapIsLeft) {
    openBag();
    EXPECT_TRUE(ui.isDocumentVisible(doc()));
    game->setScreenState(kScreenLogin);
    game->syncBag();
    EXPECT_FALSE(ui.isDocumentVisible(doc()));
    EXPECT_FALSE(bag().bagOpen);
    game->setScreenState(kScreenMap);
    game->syncBag();
    EXPECT_FALSE(ui.isDocumentVisible(doc()));
}

// With the fake service behind the game, to count the inventory requests.
class BagViewCallsTest : public BagCallsTest {
protected:
    Rml::ElementDocument* doc() { return bag().bagDocument; }
    int inventoryRequests(int atLeast) { return requestsLoggedOnceAtLeast(service, "/api/bootstrap/inventory", atLeast); }
};

TEST_F(BagViewCallsTest, OpenBagReloadsAtOnceThenEveryFourSeconds) {
    game->bagItemAction("tab", "3");
    game->bagItemAction("discard", "");
    openBag();
    EXPECT_EQ(bag().bagTab, 3);
    EXPECT_EQ(bag().bagToolMode, 0);
    EXPECT_DOUBLE_EQ(bag().inventoryReloadAt, game->gameTime + 4.0);
    // The opening asked for the inventory once.
    EXPECT_EQ(inventoryRequests(1), 1);
    game->gameTime += 3.9;
    game->syncBag();
    EXPECT_DOUBLE_EQ(bag().inventoryReloadAt, game->gameTime + 0.1);
    game->gameTime += 0.1;
    game->syncBag();
    EXPECT_DOUBLE_EQ(bag().inventoryReloadAt, game->gameTime + 4.0);
    // Four seconds on it asked again, and only then: the requests go out in
    // order, so one at 3.9 s would be in by the time the second is.
    EXPECT_EQ(inventoryRequests(2), 2);
    // Preloading again loads nothing new.
    Rml::ElementDocument* loaded = doc();
    game->preloadBag();
    EXPECT_EQ(doc(), loaded);
}

// The pet page arrows turn the page under the mouse; the arrow at its end
// of the six pages has no page to turn to and carries the disabled mark,
// which goes once the page moves away from that end.
TEST_F(BagViewTest, PetPageArrowsAtTheirEndAreMarkedInert) {
    openBag();
    const auto arrow = [&](const char* act) {
        game->syncBag();
        ui.update();
        return doc()->QuerySelector(std::string("[data-act=\"") + act + "\"]");
    };
    const auto inert = [&](const char* act) {
        Rml::Element* e = arrow(act);
        EXPECT_NE(e, nullptr) << act;
        return e && e->HasAttribute("disabled");
    };
    EXPECT_TRUE(inert("pet-prev")) << "the first page";
    EXPECT_FALSE(inert("pet-next"));
    ASSERT_TRUE(shellClickElement(ui, *game, arrow("pet-next")));
    EXPECT_EQ(bag().bagPetPage, 1);
    EXPECT_FALSE(inert("pet-prev")) << "a page to go back to";
    for (int page = 2; page <= 5; ++page) {
        ASSERT_TRUE(shellClickElement(ui, *game, arrow("pet-next")));
        EXPECT_EQ(bag().bagPetPage, page);
    }
    EXPECT_TRUE(inert("pet-next")) << "the last page";
    EXPECT_FALSE(inert("pet-prev"));
    ASSERT_TRUE(shellClickElement(ui, *game, arrow("pet-prev")));
    EXPECT_EQ(bag().bagPetPage, 4);
    EXPECT_FALSE(inert("pet-next"));
}

// A click on an empty cell changes nothing, so the cell carries the
// disabled mark; a filled cell does not, and once a stack is picked for
// splitting the empty cells take the drop and lose the mark. The tabs and
// the split tool are chosen through the mouse, as a player chooses them.
TEST_F(BagViewTest, EmptyCellsAreMarkedInertUntilAStackIsPickedForSplitting) {
    openBag();
    const auto element = [&](const std::string& selector) {
        game->syncBag();
        ui.update();
        return doc()->QuerySelector(selector);
    };
    const auto inert = [&](int cell) {
        Rml::Element* e = element("[data-act=\"cell\"][data-id=\"" + std::to_string(cell) + "\"]");
        EXPECT_NE(e, nullptr) << cell;
        return e && e->HasAttribute("disabled");
    };
    EXPECT_FALSE(inert(0)) << "the potion";
    EXPECT_FALSE(inert(1)) << "the sword";
    EXPECT_TRUE(inert(2)) << "an empty cell between them";
    ASSERT_TRUE(shellClickElement(ui, *game, element("[data-act=\"tab\"][data-id=\"2\"]")));
    EXPECT_EQ(bag().bagTab, 2);
    for (int cell : {0, 1, 2, 21}) EXPECT_TRUE(inert(cell)) << "cell " << cell << " of an empty tab";
    ASSERT_TRUE(shellClickElement(ui, *game, element("[data-act=\"tab\"][data-id=\"0\"]")));
    ASSERT_TRUE(shellClickElement(ui, *game, element("[data-act=\"split\"]")));
    EXPECT_TRUE(inert(2)) << "the split tool with no stack picked yet";
    ASSERT_TRUE(shellClickElement(ui, *game, element("[data-act=\"cell\"][data-id=\"0\"]")));
    ASSERT_EQ(bag().splitItem, 5001) << "the potions picked for splitting";
    EXPECT_FALSE(inert(2)) << "an empty cell takes the split stack";
    EXPECT_FALSE(inert(0));
}

TEST_F(BagViewTest, ScaleIsWrittenOnTheWindow) {
    openBag();
    const float s = game->bagScale();
    Rml::Element* win = doc()->GetElementById("win");
    ASSERT_NE(win, nullptr);
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(s));
    EXPECT_EQ(win->GetAttribute("data-scale"), text);
    EXPECT_FLOAT_EQ(bag().bagAppliedScale, s);
    EXPECT_EQ(win->GetLocalProperty("transform-origin").empty(), false);
}

// Every tab's label sits inside its button with a margin of a quarter of a
// letter's size on each side, at each window size (the smallest draws the letters
// widest against the button).
class BagTabLabelsTest : public BagViewTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }
};

TEST_P(BagTabLabelsTest, EachLabelKeepsAMarginInsideItsButton) {
    openBag();
    ui.update();
    std::vector<std::string> labels;
    for (const ReadText& t : readableTexts(doc())) {
        if (!t.element->IsClassSet("vtab")) continue;
        labels.push_back(t.text);
        const ScreenBox button = screenBox(t.element);
        SCOPED_TRACE(t.text + " at " + std::to_string(t.px) + " px: " + std::to_string(t.box.left) + ".." +
                     std::to_string(t.box.right) + " in " + std::to_string(button.left) + ".." +
                     std::to_string(button.right));
        EXPECT_GE(t.box.left - button.left, t.px / 4.0f);
        EXPECT_GE(button.right - t.box.right, t.px / 4.0f);
    }
    // The test inventory opens three pages: their labels and the quest and pet tabs'.
    EXPECT_EQ(labels, (std::vector<std::string>{"Slot 1", "Slot 2", "Slot 3", "Missão", "Mascote"}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, BagTabLabelsTest,
                         ::testing::Values(SDL_Point{800, 600}, SDL_Point{1280, 720}, SDL_Point{1920, 1080}),
                         ::qz::test::windowSizeName);

// ---- pixels through the real renderer ----

class BagPixels : public BagViewTest {
protected:
    SDL_Point windowSize() const override { return {1600, 1200}; }
    std::array<int, 3> pixelAt(const std::vector<std::uint8_t>& px, int w, SDL_FPoint p) {
        const std::size_t i = (static_cast<std::size_t>(p.y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(p.x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
    std::vector<std::uint8_t> draw(const char* name, int& w, int& h) {
        for (int i = 0; i < 3; ++i) frame(0.0);
        if (const char* dir = std::getenv("QZ_TEST_SHOTS"); dir && *dir)
            renderer.requestScreenshot(std::string(dir) + "/" + name + ".png");
        frame(0.0);
        return renderer.readPixels(w, h);
    }
};

TEST_F(BagPixels, QualityBordersAreDrawnOnTheirCells) {
    openBag();
    int w = 0, h = 0;
    std::vector<std::uint8_t> px = draw("mochila", w, h);
    ASSERT_EQ(w, 1600);
    // Inside the left band of cell 0's quality frame (quality 1, green), and
    // at the same place in cell 2 (empty), where layout put them.
    std::vector<Rml::Element*> frames;
    grid()->GetChild(0)->GetElementsByClassName(frames, "q");
    ASSERT_EQ(frames.size(), 1u);
    Rml::Element* frame0 = frames[0];
    const Rml::Vector2f q = frame0->GetAbsoluteOffset();
    const float cellStep = grid()->GetChild(2)->GetAbsoluteOffset().x - grid()->GetChild(0)->GetAbsoluteOffset().x;
    const SDL_FPoint green = {q.x + 1.5f, q.y + frame0->GetOffsetHeight() / 2.0f};
    const SDL_FPoint plain = {green.x + cellStep, green.y};
    const std::array<int, 3> g = pixelAt(px, w, green), p = pixelAt(px, w, plain);
    EXPECT_GT(g[1], 180) << g[0] << "," << g[1] << "," << g[2];
    EXPECT_LT(g[0], 120);
    EXPECT_LT(p[1], 140) << p[0] << "," << p[1] << "," << p[2];
    // The middle of an empty cell is the dark cell background.
    const std::array<int, 3> inside = pixelAt(px, w, {plain.x + 20.0f, plain.y});
    EXPECT_LT(inside[0], 80);
}

}  // namespace
}  // namespace qz::test::bag_view
