// The HUD layout on the document and its editor: named layouts applied as
// transforms, hidden blocks, the battle set, layout names, and the editor's
// own pointer functions, called directly (selection, drag threshold,
// overlap refusal, pinch). The player's mouse through the shell's routing
// is tests/hud/layout/HudShellDragTest.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "hud/Hud.h"
#include "hud/HudGeometry.h"
#include "hud/HudState.h"
#include "rml/Rml.h"
#include "tests/game/GameFixture.h"
#include "world/WorldState.h"
#include "world/scene/HudEditing.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Each test starts on the map screen with the HUD already laid out. Block rectangles come back in
// dp while the pointer functions take pixels, so the helpers here do the conversion and tests use
// dp() in both directions.
class HudEditorTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
        // The editor and the HUD blocks are exercised from the map screen, so the entered event
        // has to be handled first; the assert stops a test early if that did not happen. The frame
        // after it runs before any test looks at blocks.
        game->handleEvent({"qz:entered", json{{"characterId", 101}, {"state", {{"posX", 500}, {"posY", 400}}}}});
        ASSERT_EQ(game->screenState, kScreenMap);
        frame();
    }
    Rml::Element* block(const char* id) { return game->hudDoc->GetElementById(id); }
    HudLayoutState& layout() { return game->world->layout; }
    // A ratio below 0.5 counts as 0.5, which also keeps the divisions by dp() in the tests away
    // from zero.
    float dp() { return std::max(ui.dpRatio(), 0.5f); }
    // The centre of a block on the screen, in pixels.
    std::pair<float, float> centreOf(int id) {
        const HudBox r = hudSlotRect(*game, id, true);
        return {(r.x + r.width / 2.0f) * dp(), (r.y + r.height / 2.0f) * dp()};
    }
    // The expected text has to carry the same rounding as the applied style: one decimal for the
    // offsets, three for the scale. For example, transformOf(0, 0, 1) gives "translate(0.0dp,
    // 0.0dp) scale(1.000)".
    static std::string transformOf(float tx, float ty, float scale) {
        char text[128];
        std::snprintf(text, sizeof text, "translate(%.1fdp, %.1fdp) scale(%.3f)", tx, ty, scale);
        return text;
    }
};

TEST_F(HudEditorTest, NamedLayoutsAreAppliedAsTransformsAboutTheAnchoredCorner) {
    const json layouts = json::array(
        {{{"name", "Combate"},
          {"blocks", {{"b-player", {{"dx", 10}, {"dy", 5}, {"scale", 1.2}}}, {"b-loc", {{"hidden", true}}},
                      {"b-hotbar", {{"mirror", true}}}}}},
         {{"name", "Limpo"}}});
    game->applySettingsJson({{"hudLayouts", layouts}, {"hudActive", 0}, {"showFps", false}});
    frame();
    if (const char* dir = std::getenv("QZ_TEST_SHOTS"); dir && *dir) {  // a picture to look at
        renderer.requestScreenshot(std::string(dir) + "/hud-layout.png");
        frame();
    }
    // The player card keeps its outer corner: (corner - origin) x (1 - scale) x Z + offset.
    float px = 0, py = 0, cx = 0;
    ASSERT_TRUE(hudBlockDefaultRect(*game, 0, px, py, cx));
    // This element scale multiplies both the layout's own scale and the corner correction, but not
    // the saved dx and dy. With px = 10 and z = 1, the x offset is 10 x (1 - 1.2) + 10 = 8.
    const float z = hudElementScale(*game, 0);
    EXPECT_TRUE(block("b-player")->IsPropertyUnchanged(
        "transform", transformOf(px * (1 - 1.2f) * z + 10, py * (1 - 1.2f) * z + 5, 1.2f * z)));
    // With the origin at the top left, scaling alone would shift a block whose corner is not at
    // zero; the translate checked above makes up for that.
    EXPECT_TRUE(block("b-player")->IsPropertyUnchanged("transform-origin", "0.0dp 0.0dp"));
    EXPECT_TRUE(block("b-loc")->IsPropertyUnchanged("display", "none"));
    EXPECT_TRUE(block("b-hotbar")->IsClassSet("mir"));
    EXPECT_TRUE(game->hudDoc->GetElementById("fps")->IsPropertyUnchanged("display", "none"));

    // The second layout: every block at its default place and size.
    game->applySettingsJson({{"hudLayouts", layouts}, {"hudActive", 1}});
    frame();
    EXPECT_TRUE(block("b-player")->IsPropertyUnchanged("transform", transformOf(0, 0, z)));
    EXPECT_TRUE(block("b-loc")->IsPropertyUnchanged("display", "block"));
    EXPECT_FALSE(block("b-hotbar")->IsClassSet("mir"));
    // The second settings object has no showFps, and the counter is expected back: a missing key
    // means shown, not "keep the earlier false".
    EXPECT_TRUE(game->hudDoc->GetElementById("fps")->IsPropertyUnchanged("display", "block"));
}

TEST_F(HudEditorTest, HiddenBlocksShowFaintlyInTheEditorAndTheBattleSetKeepsThree) {
    game->applySettingsJson({{"hudLayouts", {{{"name", "A"}, {"blocks", {{"b-loc", {{"hidden", true}}}}}}}},
                             {"hudActive", 0}});
    game->openHudEditor();
    frame();
    EXPECT_TRUE(block("b-loc")->IsPropertyUnchanged("display", "block"));
    EXPECT_TRUE(block("b-loc")->IsPropertyUnchanged("opacity", "0.35"));
    EXPECT_TRUE(game->hudDoc->IsClassSet("editing"));
    // Tab "1" is the battle set. The player card disappears there although the layout does not
    // hide it, so membership of the set decides, not the hidden flag.
    game->editorAction("tab", "1");
    frame();
    EXPECT_TRUE(block("b-player")->IsPropertyUnchanged("display", "none"));
    EXPECT_TRUE(block("b-hotbar")->IsPropertyUnchanged("display", "block"));
    EXPECT_TRUE(block("b-chat")->IsPropertyUnchanged("display", "block"));
}

TEST_F(HudEditorTest, LayoutNamesSkipTakenOnes) {
    struct Case {
        std::vector<std::string> names;
        std::string next;
    };
    // Numbering starts at the list size plus one and climbs past taken names; it does not fill
    // gaps. Two layouts named "Layout 2" and "Mine" start at 3, which is free, while "Layout 3"
    // and "Layout 4" also start at 3 and end at 5. Names of another form only add to the size.
    const Case cases[] = {{{}, "Layout 1"},
                          {{"Layout 2", "Mine"}, "Layout 3"},
                          {{"Layout 3", "Layout 4"}, "Layout 5"},
                          {{"Layout 2", "Layout 3", "x"}, "Layout 4"}};
    for (const Case& c : cases) {
        json list = json::array();
        for (const std::string& n : c.names) list.push_back({{"name", n}});
        game->applySettingsJson({{"hudLayouts", list}});
        // Reopening replaces the editor's working list with the settings just applied, so no row
        // sees the layouts of the row before it.
        game->openHudEditor();
        EXPECT_EQ(nextLayoutName(*game), c.next) << list.dump();
    }
}

TEST_F(HudEditorTest, OpeningTheEditorStartsFromTheSavedLayouts) {
    // An active index of -1 stands for the built-in layout, which is not an entry of the saved
    // list.
    game->applySettingsJson({{"hudLayouts", {{{"name", "A"}}}}, {"hudActive", -1}});
    game->openHudEditor();
    EXPECT_EQ(game->hud->hudEditIndex, -1);
    EXPECT_TRUE(game->hud->hudEditorOpen);
    EXPECT_EQ(game->hud->hudEditSelected, -1);
    EXPECT_TRUE(layout().hudEditorDirty);
    EXPECT_EQ(game->hud->chat.chatShown, !game->hud->chat.chatOpen);
    // Editing the built-in layout makes a personal copy with the next name.
    HudLayoutItem* item = editedLayoutItem(*game, 6);
    ASSERT_NE(item, nullptr);
    item->dx = 9;
    // One saved layout plus the new copy makes two, and the copy's number follows from the list
    // size before it was added: 1 + 1 = 2.
    EXPECT_EQ(game->hud->hudEditLayouts.size(), 2u);
    EXPECT_EQ(game->hud->hudEditLayouts.back().name, "Layout 2");
    // Opening again drops the unsaved copy.
    game->openHudEditor();
    EXPECT_EQ(game->hud->hudEditLayouts.size(), 1u);
}

TEST_F(HudEditorTest, PressSelectsTheSmallestBlockWithinAMargin) {
    game->openHudEditor();
    // The player card and the pet card overlap by default: a point in both
    // selects the smaller one.
    const HudBox a = hudSlotRect(*game, 0, true), b = hudSlotRect(*game, 1, true);
    // The later left edge and the lower top edge mark the corner where the overlap begins; the
    // point lies 2 dp and 1 dp inside it. The assert below checks that it is still above both
    // bottom edges, without which the cards would not overlap here.
    const float x = (std::max(a.x, b.x) + 2) * dp(), y = (std::max(a.y, b.y) + 1) * dp();
    ASSERT_LT(y / dp(), std::min(a.y + a.height, b.y + b.height));
    hudEditorMouseDown(*game, x, y);
    // Equal areas go to block 0.
    EXPECT_EQ(game->hud->hudEditSelected, a.width * a.height <= b.width * b.height ? 0 : 1);
    // A press on a block starts the drag state at once, before the pointer has moved; release ends
    // it.
    EXPECT_TRUE(layout().hudDragging);
    hudEditorMouseUp(*game, x, y);
    EXPECT_FALSE(layout().hudDragging);

    // 3 dp above the hotbar's top edge still takes the hotbar.
    const HudBox hotbar = hudSlotRect(*game, 6, true);
    const float hx = (hotbar.x + hotbar.width / 2) * dp(), hy = (hotbar.y - 3) * dp();
    hudEditorMouseDown(*game, hx, hy);
    EXPECT_EQ(game->hud->hudEditSelected, 6);

    // A press on nothing clears the selection.
    hudEditorMouseDown(*game, -100, -100);
    EXPECT_EQ(game->hud->hudEditSelected, -1);
    EXPECT_FALSE(layout().hudDragging);

    // The chat icon cannot be taken while the chat is open.
    openChat(*game);
    const auto [ix, iy] = centreOf(8);
    hudEditorMouseDown(*game, ix, iy);
    // Another block may lie under the same point and take the press, so the test only rules out
    // the icon.
    EXPECT_NE(game->hud->hudEditSelected, 8);
}

TEST_F(HudEditorTest, DragFollowsThePointerPastFourPixels) {
    game->openHudEditor();
    game->editorAction("tab", "1");  // the battle set: no overlap refusals
    const auto [x, y] = centreOf(6);
    hudEditorMouseDown(*game, x, y);
    ASSERT_EQ(game->hud->hudEditSelected, 6);
    const float dx0 = hudLayoutItem(*game, 6).dx;
    struct Step {
        float moveX, moveY;
        bool moved;
    };
    // The rows run in order within one press. The move (2, 2) is about 2.8 pixels long and does
    // not count although its parts add up to 4; exactly 4 does. Once the drag has begun, even 1
    // pixel from the press point is followed. Offsets are measured from the press, not from the
    // previous move: at a ratio of 2, 4 pixels add 2 dp to dx0.
    for (const Step& s : {Step{3, 0, false}, Step{2, 2, false}, Step{4, 0, true}, Step{1, 0, true}}) {
        hudEditorMouseMove(*game, x + s.moveX, y + s.moveY);
        if (s.moved)
            EXPECT_FLOAT_EQ(hudLayoutItem(*game, 6).dx, dx0 + s.moveX / dp()) << s.moveX;
        else
            EXPECT_FLOAT_EQ(hudLayoutItem(*game, 6).dx, dx0) << s.moveX;
    }
    EXPECT_TRUE(game->hud->hudLayoutDirty);
}

TEST_F(HudEditorTest, DragOntoAnotherBlockStaysAtTheLastFreePlace) {
    game->openHudEditor();
    const auto [x, y] = centreOf(6);
    hudEditorMouseDown(*game, x, y);
    ASSERT_EQ(game->hud->hudEditSelected, 6);
    // An empty toast lets the loop take any text that appears as the refusal.
    game->hud->toastText.clear();
    float lastFree = hudLayoutItem(*game, 6).dy;
    bool refused = false;
    for (int step = 1; step <= 60 && !refused; ++step) {
        // Each step is another 4 pixels up from the press point, so the first one already passes
        // the drag threshold and the last reaches 240.
        hudEditorMouseMove(*game, x, y - 4.0f * static_cast<float>(step));
        if (!game->hud->toastText.empty()) {
            refused = true;
            EXPECT_FLOAT_EQ(hudLayoutItem(*game, 6).dy, lastFree);
            EXPECT_EQ(game->hud->toastText, "Este item não pode sobrepor outro.");
        }
        // Updated only after the toast check, so at the refusal it still holds the offset of the
        // step before.
        lastFree = hudLayoutItem(*game, 6).dy;
    }
    // Without this, a hotbar that never touched anything would pass with no refusal tested.
    EXPECT_TRUE(refused) << "the hotbar never met another block";
}

TEST_F(HudEditorTest, PinchScalesTheSelectedBlockInSteps) {
    game->openHudEditor();
    game->editorAction("tab", "1");
    const auto [x, y] = centreOf(6);
    hudEditorMouseDown(*game, x, y);
    ASSERT_EQ(game->hud->hudEditSelected, 6);
    struct Case {
        float ratio, scale;
    };
    // The ratio multiplies the scale, which is 1 at the start of each row. 1.234 is rounded to
    // 1.23, 0.2 is raised to the minimum 0.5 and 2.0 is held to the maximum 1.6. A ratio of 0
    // leaves the scale at 1 instead of dropping it to the minimum.
    for (const Case& c : {Case{1.234f, 1.23f}, Case{0.2f, 0.5f}, Case{2.0f, 1.6f}, Case{0.0f, 1.0f}}) {
        game->beginHudPinch();
        // In the first row the press above is still dragging; starting a pinch has to cancel it.
        EXPECT_FALSE(layout().hudDragging);
        game->hudPinch(c.ratio);
        game->endHudPinch();
        EXPECT_FLOAT_EQ(hudLayoutItem(*game, 6).scale, c.scale) << c.ratio;
        // Back to 1 for the next row.
        game->beginHudPinch();
        // The inverse ratio undoes the row: after 1.6 it is 0.625, and 1.6 x 0.625 = 1.
        game->hudPinch(1.0f / hudLayoutItem(*game, 6).scale);
        game->endHudPinch();
    }
    game->hudPinch(0.5f);  // no pinch running: nothing changes
    EXPECT_FLOAT_EQ(hudLayoutItem(*game, 6).scale, 1.0f);
}

}  // namespace
}  // namespace qz::test
