// The HUD layout model: which item a block reads, the battle blocks' places
// and their scaling, the clamping of an edited block into the window, the
// overlap rule and the limit of saved layouts, at 800x600 and 1920x1080.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/hud/layout/LayoutFixture.h"

namespace qz::test {
namespace {

const WindowSize kSizes[] = {{800, 600}, {1920, 1080}};

std::string sizeName(const ::testing::TestParamInfo<WindowSize>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

class LayoutModel : public LayoutTest, public ::testing::WithParamInterface<WindowSize> {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        enterMap(GetParam().width, GetParam().height);
    }
};

TEST_P(LayoutModel, BattleBlocksSitWhereTheWindowPutsThem) {
    const float w = W(), h = H();
    const float c = std::max((h - 273.0f) / 2.0f, 32.0f);
    struct Row {
        int kind;
        float x, y, width, height;
    };
    const Row rows[] = {
        {0, w - 140, c, 116, 273},
        {1, w - 136, c - 30, 108, 36},
        {2, 64, 8, 34, 34},
        {3, w / 2 - 237.5f, h - 56 - 105.8f, 469, 105.8f},
        {4, w / 2 - 117, 0, 234, 96},
        {5, w - 417, 0.4f, 255, 272},
        {6, w / 2 - 160.8f, 0, 321.6f, 106.1f},
        {7, w / 2 - 160.8f, 0, 321.6f, 106.1f},   // past the table: the last row
        {-1, w / 2 - 160.8f, 0, 321.6f, 106.1f},
    };
    for (const Row& r : rows) {
        const HudBox box = hudItemRect(*game, r.kind, true);  // the built-in layout changes nothing
        EXPECT_NEAR(box.x, r.x, 1e-3) << r.kind;
        EXPECT_NEAR(box.y, r.y, 1e-3) << r.kind;
        EXPECT_NEAR(box.width, r.width, 1e-3) << r.kind;
        EXPECT_NEAR(box.height, r.height, 1e-3) << r.kind;
    }
    // Ids from 100 reach the same rectangles.
    const HudBox viaSlot = hudSlotRect(*game, 103, true), direct = hudItemRect(*game, 3, true);
    EXPECT_FLOAT_EQ(viaSlot.x, direct.x);
    EXPECT_FLOAT_EQ(viaSlot.height, direct.height);
}

TEST_P(LayoutModel, BattleBlocksGrowAboutTheirCentreOrTheirNearerEdges) {
    layouts(json::array({{{"name", "Luta"},
                          {"battle",
                           {{"bt-swap", {{"scale", 1.5}, {"dx", 10}}},
                            {"bt-cmd", {{"scale", 0.5}}},
                            {"bt-target", {{"scale", 0.5}, {"dy", -4}}}}}}}),
            0);
    const HudBox swap0 = hudItemRect(*game, 6, false), swap = hudItemRect(*game, 6, true);
    // Centred on the window: the centre stays, the top edge (upper half) stays.
    EXPECT_NEAR(swap.x + swap.width / 2, swap0.x + swap0.width / 2 + 10, 1e-3);
    EXPECT_NEAR(swap.y, swap0.y, 1e-3);
    EXPECT_NEAR(swap.width, 321.6f * 1.5f, 1e-3);
    // Right half, centred vertically (not above the middle): right and bottom edges stay.
    const HudBox cmd0 = hudItemRect(*game, 0, false), cmd = hudItemRect(*game, 0, true);
    EXPECT_NEAR(cmd.x + cmd.width, cmd0.x + cmd0.width, 1e-3);
    EXPECT_NEAR(cmd.y + cmd.height, cmd0.y + cmd0.height, 1e-3);
    EXPECT_NEAR(cmd.height, 136.5f, 1e-3);
    // 3 dp left of the middle is not centred: the left edge stays.
    const HudBox target0 = hudItemRect(*game, 3, false), target = hudItemRect(*game, 3, true);
    EXPECT_NEAR(target.x, target0.x, 1e-3);
    EXPECT_NEAR(target.y + target.height, target0.y + target0.height - 4, 1e-3);
}

TEST_P(LayoutModel, TheItemABlockReadsDependsOnTheBattleTab) {
    layouts(json::array({{{"name", "A"},
                          {"blocks", {{"b-hotbar", {{"dx", 5}}}, {"b-nav", {{"dx", 7}}}}},
                          {"battle", {{"b-hotbar", {{"dx", 30}}}, {"bt-cmd", {{"dy", 9}}}}}}}),
            0);
    struct Case {
        int id;
        float mapDx, battleDx;
    };
    game->openHudEditor();
    for (const Case& c : {Case{6, 5, 30}, Case{7, 7, 7}, Case{8, 0, 0}, Case{12, 0, 0}, Case{55, 0, 0}}) {
        game->editorAction("tab", "0");
        EXPECT_FALSE(battleLayoutActive(*game));
        EXPECT_EQ(hudLayoutItem(*game, c.id).dx, c.mapDx) << c.id;
        game->editorAction("tab", "1");
        EXPECT_TRUE(battleLayoutActive(*game));
        EXPECT_EQ(hudLayoutItem(*game, c.id).dx, c.battleDx) << c.id;
    }
    EXPECT_EQ(hudLayoutItem(*game, 100).dy, 9);
    // The built-in layout answers the neutral item for every id.
    game->editorAction("pick", "-1");
    for (int id : {0, 5, 6, 9, 11, 100, 106}) EXPECT_TRUE(hudItemIsNeutral(hudLayoutItem(*game, id))) << id;
}

TEST_P(LayoutModel, DraggedBlocksStayTwoDpInsideTheWindow) {
    game->openHudEditor();
    game->editorAction("tab", "1");  // no overlap refusals on the battle tab
    const float far = 5000.0f;
    struct Case {
        int id;
        float dx, dy;
        std::function<void(const HudBox&)> check;
    };
    const float w = W(), h = H();
    const std::vector<Case> cases = {
        {6, far, far, [&](const HudBox& r) {
             EXPECT_NEAR(r.x + r.width, w - 2, 1e-2);
             EXPECT_NEAR(r.y + r.height, h - 2, 1e-2);  // no safe area on a desktop window
         }},
        {9, -far, -far, [&](const HudBox& r) {
             EXPECT_NEAR(r.x, 2, 1e-2);
             EXPECT_NEAR(r.y, 2, 1e-2);
         }},
        {100, -far, far, [&](const HudBox& r) {
             EXPECT_NEAR(r.x, 2, 1e-2);
             EXPECT_NEAR(r.y + r.height, h - 2, 1e-2);  // battle blocks use the whole height
         }},
        {102, far, -far, [&](const HudBox& r) {
             EXPECT_NEAR(r.x + r.width, w - 2, 1e-2);
             EXPECT_NEAR(r.y, 2, 1e-2);
         }},
    };
    for (const Case& c : cases) {
        drag(c.id, c.dx, c.dy);
        c.check(rect(c.id));
    }
    EXPECT_EQ(toast(), "");
}

TEST_P(LayoutModel, TheUprightSideBarGoesBackAgainstTheNearerSide) {
    game->openHudEditor();
    select(5);
    // Mirroring clamps: the bar moves to 16 dp from the right edge, its default distance.
    game->editorAction("mirror", "");
    HudBox r = rect(5);
    EXPECT_NEAR(W() - (r.x + r.width), 16.0f, 1e-2);
    // Dragged over the middle of the window it goes back to the nearer side.
    game->editorAction("tab", "1");
    game->editorAction("tab", "0");
    drag(5, -(W() / 2.0f - 100.0f) * dp(), 0.0f);
    r = rect(5);
    if (r.x + r.width / 2 < W() / 2) EXPECT_NEAR(r.x, 16.0f, 1e-2) << toast();
    else EXPECT_NEAR(W() - (r.x + r.width), 16.0f, 1e-2) << toast();
}

TEST_P(LayoutModel, BlocksMayNotCoverOneAnotherUnlessTheyDidByDefault) {
    game->openHudEditor();
    // The hotbar pushed onto the player card is refused at the last free place.
    const HudBox card = rect(0), hotbar = rect(6);
    ASSERT_FALSE(hudBoxesOverlap(hudDefaultScaledRect(*game, 0), hudDefaultScaledRect(*game, 6)));
    const float toX = (card.x + card.width / 2 - (hotbar.x + hotbar.width / 2)) * dp();
    const float toY = (card.y + card.height / 2 - (hotbar.y + hotbar.height / 2)) * dp();
    drag(6, toX, toY, 60);
    EXPECT_EQ(toast(), "Este item não pode sobrepor outro.");
    EXPECT_FALSE(hudItemOverlaps(*game, 6));
    EXPECT_FALSE(hudBoxesOverlap(rect(6), rect(0)));
    // A hidden block covers nothing: it may be moved onto another one, but
    // showing it there again is refused.
    game->showToast("");
    select(6);
    game->editorAction("hide", "");
    EXPECT_TRUE(hudLayoutItem(*game, 6).hidden);
    const HudBox hidden = rect(6);
    drag(6, (card.x + card.width / 2 - (hidden.x + hidden.width / 2)) * dp(),
         (card.y + card.height / 2 - (hidden.y + hidden.height / 2)) * dp());
    EXPECT_EQ(toast(), "");
    EXPECT_TRUE(hudBoxesOverlap(rect(6), rect(0)));
    game->editorAction("hide", "");
    EXPECT_TRUE(hudLayoutItem(*game, 6).hidden);
    EXPECT_EQ(toast(), "Este item não pode sobrepor outro.");
    // Hiding is never refused.
    select(2);
    game->showToast("");
    game->editorAction("hide", "");
    EXPECT_TRUE(hudLayoutItem(*game, 2).hidden);
    EXPECT_EQ(toast(), "");
}

INSTANTIATE_TEST_SUITE_P(Windows, LayoutModel, ::testing::ValuesIn(kSizes), sizeName);

TEST_F(LayoutTest, TwentyLayoutsAreTheMostAndTheBuiltInOneIsNeverChanged) {
    enterMap();
    struct Case {
        int saved;
        std::size_t after;
        std::string name, toast;
    };
    for (const Case& c : {Case{20, 20, "", "Limite de 20 layouts. Exclua um para criar outro."},
                          Case{19, 20, "Layout 20", ""}, Case{0, 1, "Layout 1", ""}}) {
        json list = json::array();
        for (int i = 0; i < c.saved; ++i) list.push_back({{"name", "Meu " + std::to_string(i)}});
        layouts(list, -1);
        game->showToast("");
        game->openHudEditor();
        game->editorAction("tab", "1");
        drag(6, -40.0f, -40.0f);
        EXPECT_EQ(game->hud->hudEditLayouts.size(), c.after) << c.saved;
        EXPECT_EQ(toast(), c.toast) << c.saved;
        if (!c.name.empty()) {
            EXPECT_EQ(game->hud->hudEditLayouts.back().name, c.name);
            EXPECT_EQ(game->hud->hudEditIndex, static_cast<int>(c.after) - 1);
        } else {
            EXPECT_EQ(game->hud->hudEditIndex, -1);
        }
        EXPECT_EQ(game->hud->hudLayouts.size(), static_cast<std::size_t>(c.saved)) << "nothing saved before \"save\"";
        game->editorAction("cancel", "");
    }
}

TEST(HudBlockTables, LabelsAndWhichBlocksMayHide) {
    struct Row {
        int id;
        const char* label;
        bool hideable;
        int mapItem, battleItem;
    };
    const Row rows[] = {
        {0, "Personagem", true, 0, 0},          {3, "Guia de missão", true, 3, 3},
        {6, "Hotbar", true, 6, 18},             {8, "Ícone do chat", true, 8, 20},
        {9, "Chat", true, 9, 21},               {11, "Sistemas fixados", true, 11, 11},
        {100, "Comandos", false, 24, 24},       {101, "Contador", true, 25, 25},
        {102, "Velocidade", true, 26, 26},      {103, "Escolha de alvo", false, 27, 27},
        {104, "Aviso do Auto", true, 28, 28},   {105, "Magias do mascote", false, 29, 29},
        {106, "Trocar mascote", false, 30, 30}, {12, "", false, -1, -1},
        {107, "", false, -1, -1},               {-1, "", false, -1, -1},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(hudBlockLabel(r.id), r.label) << r.id;
        EXPECT_EQ(hudBlockHideable(r.id), r.hideable) << r.id;
        EXPECT_EQ(hudLayoutItemIndex(r.id, false), r.mapItem) << r.id;
        EXPECT_EQ(hudLayoutItemIndex(r.id, true), r.battleItem) << r.id;
    }
    EXPECT_EQ(hudBlockIds(0), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(hudBlockIds(1), (std::vector<int>{100, 101, 102, 103, 104, 105, 106, 6, 8, 9}));
}

}  // namespace
}  // namespace qz::test
