// HUD layout records, the item each HUD block uses, and the sizing of an
// item from the editor.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>

#include "hud/HudLayout.h"
#include "tests/game/GameFixture.h"
#include "battle/BattleState.h"
#include "hud/HudState.h"
#include "hud/Hud.h"
#include "hud/HudGeometry.h"

namespace qz::test {
namespace {

// The battle's own start push (no fighters) and its close.
void startBattle(Game& g) {
    g.handleEvent({"onBattleStart", nlohmann::json::array({{{"battleFieldId", "b1"}, {"cList", nlohmann::json::object()}}})});
}

// Exact comparison with 1.0f is fine here, since an untouched scale is the stored constant and not
// a computed value.
bool isDefault(const HudLayoutItem& item) {
    return item.dx == 0 && item.dy == 0 && item.scale == 1.0f && !item.hidden && !item.mirror && !item.horiz;
}

TEST(HudLayoutRecord, FreshLayoutHasANameless31DefaultItems) {
    const HudLayout layout;
    EXPECT_EQ(layout.name, "");
    // Fatal on purpose: other tests index the items directly up to 30, the last of the 31.
    ASSERT_EQ(layout.items.size(), 31u);
    for (const HudLayoutItem& item : layout.items) EXPECT_TRUE(isDefault(item));
}

TEST(HudLayoutRecord, CopiesCarryTheNameAndEveryItemIndependently) {
    HudLayout a;
    a.name = "Minha tela";
    a.items[0].dx = 5;
    a.items[17].hidden = true;  // an item without a block still travels with the layout
    a.items[30].scale = 1.3f;
    HudLayout b = a;
    // Changing the copy after it was made must leave 5 in the source, which is checked below.
    b.items[0].dx = 9;
    EXPECT_EQ(b.name, "Minha tela");
    EXPECT_TRUE(b.items[17].hidden);
    EXPECT_FLOAT_EQ(b.items[30].scale, 1.3f);
    EXPECT_EQ(a.items[0].dx, 5);
    HudLayout c;
    c = a;
    EXPECT_EQ(c.name, a.name);
    // c is not read after this, because a moved-from layout has no promised contents.
    const HudLayout d = std::move(c);
    EXPECT_EQ(d.name, "Minha tela");
    EXPECT_TRUE(d.items[17].hidden);
}

struct IndexCase {
    int block;
    bool battle;
    // Index into the layout's items, or -1 when the block has none.
    int item;
};

class HudItemIndex : public ::testing::TestWithParam<IndexCase> {};

TEST_P(HudItemIndex, BlockToItem) {
    EXPECT_EQ(hudLayoutItemIndex(GetParam().block, GetParam().battle), GetParam().item);
}

// In battle, blocks 6, 8 and 9 read an item of their own, 12 places further on: 6 gives 18, 8
// gives 20, 9 gives 21. Blocks such as 0, 7 and 11 keep the same item in both states. Battle
// blocks start at 100 and map to 24 onwards, so 106 gives 30. Item numbers such as 18 and 20 are
// not block ids and give -1, as do ids just outside either range.
INSTANTIATE_TEST_SUITE_P(
    Table, HudItemIndex,
    ::testing::Values(IndexCase{0, false, 0}, IndexCase{0, true, 0}, IndexCase{6, false, 6}, IndexCase{6, true, 18},
                      IndexCase{7, true, 7}, IndexCase{8, false, 8}, IndexCase{8, true, 20}, IndexCase{9, true, 21},
                      IndexCase{11, true, 11}, IndexCase{100, false, 24}, IndexCase{106, true, 30},
                      IndexCase{12, false, -1}, IndexCase{18, true, -1}, IndexCase{20, true, -1},
                      IndexCase{99, false, -1}, IndexCase{107, false, -1}, IndexCase{-1, false, -1}));

class HudLayoutGame : public GameTest {
protected:
    // One saved layout, active.
    void oneSavedLayout() {
        // An entry with only a name is enough; its items keep their defaults, which the tests then
        // change one by one.
        game->applySettingsJson({{"hudLayouts", nlohmann::json::array({{{"name", "A"}}})}, {"hudActive", 0}});
        ASSERT_EQ(game->hud->hudLayouts.size(), 1u);
    }
};

// Two saved layouts as the settings file brings them: "Movido" moves every
// block in and out of battle, "Novo" is only a name. With "Novo" in force
// every block reads the default; with "Movido", its places.
TEST_F(HudLayoutGame, FreshLayoutReadsDefaultForEveryBlockInAndOutOfBattle) {
    makeGame();
    nlohmann::json blocks = nlohmann::json::object(), battle = nlohmann::json::object();
    for (const HudBlockRow& row : hudBlockTable) blocks[row.elementId] = {{"dx", 5}};
    // These three blocks have a separate battle item, so their move must also be given in the
    // battle set. Without it they would read the default once the battle starts.
    for (int id : {6, 8, 9}) battle[hudBlockTable[static_cast<std::size_t>(id)].elementId] = {{"dx", 5}};
    // One key for each of the battle blocks 100 to 106.
    for (const char* key : {"bt-cmd", "bt-timer", "bt-speed", "bt-target", "bt-auto", "bt-pmagic", "bt-swap"})
        battle[key] = {{"dx", 5}};
    const nlohmann::json layouts = nlohmann::json::array(
        {{{"name", "Movido"}, {"blocks", blocks}, {"battle", battle}}, {{"name", "Novo"}}});
    // Goes through the same lookup as the HUD for both id ranges, whether or not a battle is
    // running.
    const auto readAll = [&](const char* what, const std::function<bool(const HudLayoutItem&)>& expected) {
        for (int id = 0; id <= 11; ++id) EXPECT_TRUE(expected(hudLayoutItem(*game, id))) << what << " " << id;
        for (int id = 100; id <= 106; ++id) EXPECT_TRUE(expected(hudLayoutItem(*game, id))) << what << " " << id;
    };
    const auto moved = [](const HudLayoutItem& item) { return item.dx == 5; };
    // The map pass has to come first, because the battle started in the second pass is never
    // closed in this test.
    for (bool inBattle : {false, true}) {
        // Applying settings replaces the list instead of adding to it, so the count stays 2 on the
        // second pass as well.
        game->applySettingsJson({{"hudLayouts", layouts}, {"hudActive", 1}, {"guideRight", true}});
        ASSERT_EQ(game->hud->hudLayouts.size(), 2u);
        if (inBattle) startBattle(*game);
        readAll(inBattle ? "fresh, battle" : "fresh, map", isDefault);
        game->applySettingsJson({{"hudLayouts", layouts}, {"hudActive", 0}, {"guideRight", true}});
        readAll(inBattle ? "moved, battle" : "moved, map", moved);
    }
}

TEST_F(HudLayoutGame, BattleItemMovesBlockEightButNotBlockTwenty) {
    makeGame();
    oneSavedLayout();
    // Item 20 is the battle place of block 8 and item 8 its map place; the different values 30 and
    // 4 show which one was read.
    game->hud->hudLayouts[0].items[20].dx = 30;
    game->hud->hudLayouts[0].items[8].dx = 4;
    EXPECT_EQ(hudLayoutItem(*game, 8).dx, 4);  // no battle: the map item
    startBattle(*game);
    EXPECT_EQ(hudLayoutItem(*game, 8).dx, 30);
    EXPECT_TRUE(isDefault(hudLayoutItem(*game, 20)));  // no block has the id 20
    // With the battle over, only the editor's own flag can select the battle item below.
    game->closeBattle();

    // The editor's battle set applies the same way, on the editor's copy.
    game->openHudEditor();
    game->hud->hudEditBattleSet = true;
    EXPECT_EQ(hudLayoutItem(*game, 8).dx, 30);
    game->hud->hudEditBattleSet = false;
    EXPECT_EQ(hudLayoutItem(*game, 8).dx, 4);
}

TEST_F(HudLayoutGame, ActiveLayoutOutsideTheListReadsTheDefault) {
    makeGame();
    oneSavedLayout();
    game->hud->hudLayouts[0].items[3].dy = 12;
    // The list holds one layout, so 4 lies past its end and -1 before its start. Both must read
    // the default without touching the list.
    game->hud->hudActive = 4;
    EXPECT_TRUE(isDefault(hudLayoutItem(*game, 3)));
    game->hud->hudActive = -1;
    EXPECT_TRUE(isDefault(hudLayoutItem(*game, 3)));
    game->hud->hudLayouts.clear();
    // Index 0 is out of range too once the list is empty.
    game->hud->hudActive = 0;
    EXPECT_TRUE(isDefault(hudLayoutItem(*game, 3)));
    setHudItemScale(*game, 3, 1.2f);  // nothing to size; must not fail
    EXPECT_TRUE(isDefault(hudLayoutItem(*game, 3)));
}

TEST_F(HudLayoutGame, EditorWorksOnACopyOfTheActiveLayout) {
    makeGame();
    // resize adds default layouts, so every item not set below starts at scale 1.
    game->hud->hudLayouts.resize(2);
    game->hud->hudLayouts[1].name = "Batalha";
    // Item 24 belongs to block 100, which is how the 7 is read back through the editor.
    game->hud->hudLayouts[1].items[24].dx = 7;
    game->hud->hudActive = 1;
    game->openHudEditor();
    EXPECT_TRUE(game->hud->hudEditorOpen);
    EXPECT_EQ(game->hud->hudEditIndex, 1);
    EXPECT_EQ(game->hud->hudEditSelected, -1);
    EXPECT_EQ(hudLayoutItem(*game, 100).dx, 7);
    setHudItemScale(*game, 100, 1.25f);
    EXPECT_FLOAT_EQ(hudLayoutItem(*game, 100).scale, 1.25f);
    // The saved layout keeps scale 1 while the editor's copy already reads 1.25.
    EXPECT_FLOAT_EQ(game->hud->hudLayouts[1].items[24].scale, 1.0f);
}

TEST_F(HudLayoutGame, ItemScaleIsKeptInRangeAndTheSharedDefaultIsNeverWritten) {
    makeGame();
    game->openHudEditor();
    // The range is 0.5 to 1.6: 3.0 comes back as 1.6 and 0.1 as 0.5.
    setHudItemScale(*game, 100, 3.0f);
    EXPECT_FLOAT_EQ(hudLayoutItem(*game, 100).scale, 1.6f);
    setHudItemScale(*game, 100, 0.1f);
    EXPECT_FLOAT_EQ(hudLayoutItem(*game, 100).scale, 0.5f);
    // NaN compares false with both limits, so an ordinary clamp would let it through into the
    // geometry; the item must still read 0.5.
    setHudItemScale(*game, 100, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(hudLayoutItem(*game, 100).scale, 0.5f);
    // Neither 20 nor 55 is a block, so both lookups end at the shared default. A write that landed
    // there would show up as 1.4 in every block without an item, which is why both ids are read
    // back after both calls.
    setHudItemScale(*game, 20, 1.4f);
    setHudItemScale(*game, 55, 1.4f);
    EXPECT_FLOAT_EQ(hudLayoutItem(*game, 20).scale, 1.0f);
    EXPECT_FLOAT_EQ(hudLayoutItem(*game, 55).scale, 1.0f);
}

TEST_F(HudLayoutGame, ScaleThatWouldOverlapAnotherBlockIsRefused) {
    makeGame();
    frame();  // the geometry reads the window size of a drawn frame
    game->openHudEditor();
    game->editorAction("new", "");
    // Taken after "new", which can change both the list and the index. The reference allows scales
    // to be set directly, past the overlap check in setHudItemScale that this test is about.
    HudLayout& edited = game->hud->hudEditLayouts.at(static_cast<std::size_t>(game->hud->hudEditIndex));
    // Find a map block that grown to the largest size runs into a neighbour.
    int block = -1;
    // Outside battle a map block's id is also its item index. Each block is put back to 1 before
    // the next is tried, so only one is enlarged at a time and the block found starts the real
    // check at normal size.
    for (int id = 0; id <= 11 && block < 0; ++id) {
        edited.items[static_cast<std::size_t>(id)].scale = 1.6f;
        if (hudItemOverlaps(*game, id)) block = id;
        edited.items[static_cast<std::size_t>(id)].scale = 1.0f;
    }
    // Whether any block collides depends on the window size, so finding none says nothing about
    // the refusal.
    if (block < 0) GTEST_SKIP() << "no block overlaps another at this window size";
    // Cleared so that the message checked below can only come from the refused call.
    game->hud->toastText.clear();
    setHudItemScale(*game, block, 1.6f);
    // A refused scale leaves the old value in place; it is not reduced to the largest size that
    // would fit.
    EXPECT_FLOAT_EQ(hudLayoutItem(*game, block).scale, 1.0f);
    EXPECT_EQ(game->hud->toastText, "Este item não pode sobrepor outro.");
}

}  // namespace
}  // namespace qz::test
