// The recharge and NPC shop windows drawn through the real renderer at a
// small and a large window: the panel is centred, inside the window, scaled
// to it, and drawn over what lies behind. With QZ_TEST_SHOTS set each frame is
// also kept as a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "inventory/InventoryState.h"
#include "market/MarketState.h"
#include "market/NpcShopView.h"
#include "app/ui/UiHelpers.h"
#include "rml/Rml.h"
#include "support/ScreenText.h"
#include "support/TextContrast.h"
#include "tests/game/GameFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

struct Size {
    int width, height;
};

std::string sizeName(const Size& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

class ShopShotsTest : public GameTest, public ::testing::WithParamInterface<Size> {
protected:
    SDL_Point windowSize() const override { return {GetParam().width, GetParam().height}; }

    void SetUp() override {
        GameTest::SetUp();
        makeGame();
        game->handleEvent({"qz:map", {{"scene", {{"mapId", 1001}}}, {"state", {{"posX", 500}, {"posY", 400}}}}});
        game->setScreenState(kScreenMap);
        game->handleEvent({"qz:inventory",
                           {{"inventory", {{"items", json::array()},
                                           {"currencies", {{"gold", 12500}, {"goldBind", 340}, {"bonus", 7}}}}}}});
        // Past the map's loading screen (it gives up waiting after 15 s).
        for (int i = 0; i < 20; ++i) frame(1.0);
        before = pixelAt(GetParam().width / 2, GetParam().height / 2);
    }

    std::array<int, 3> pixelAt(int x, int y) {
        int w = 0, h = 0;
        const std::vector<std::uint8_t> px = renderer.readPixels(w, h);
        if (x < 0 || y < 0 || x >= w || y >= h) return {-1, -1, -1};
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }

    // Frames, with a picture of the last one when asked for.
    void drawFrames(const std::string& name) {
        for (int i = 0; i < 3; ++i) frame();
        if (const char* dir = std::getenv("QZ_TEST_SHOTS"); dir && *dir)
            renderer.requestScreenshot(std::string(dir) + "/" + name + "-" + sizeName(GetParam()) + ".png");
        frame();
    }

    // The panel "win" is centred, inside the window and drawn.
    void expectPanel(Rml::ElementDocument* doc) {
        const Size& s = GetParam();
        ASSERT_NE(doc, nullptr);
        EXPECT_TRUE(ui.isDocumentVisible(doc));
        Rml::Element* win = doc->GetElementById("win");
        ASSERT_NE(win, nullptr);
        const float centreX = win->GetAbsoluteLeft() + win->GetOffsetWidth() / 2.0f;
        const float centreY = win->GetAbsoluteTop() + win->GetOffsetHeight() / 2.0f;
        // Within the frame's border, which the offset size leaves out.
        EXPECT_NEAR(centreX, s.width / 2.0f, 4.0f) << sizeName(s);
        EXPECT_NEAR(centreY, s.height / 2.0f, 4.0f) << sizeName(s);
        EXPECT_GE(win->GetAbsoluteLeft(), 0.0f) << sizeName(s);
        EXPECT_GE(win->GetAbsoluteTop(), 0.0f) << sizeName(s);
        // The window's middle changed from what the map showed there.
        EXPECT_NE(before, pixelAt(s.width / 2, s.height / 2)) << sizeName(s);
    }

    std::array<int, 3> before{};
};

TEST_P(ShopShotsTest, RechargeWindow) {
    game->openRecharge();
    game->handleEvent({"qz:rpcResult",
                       {{"method", "getRechargePoints"},
                        {"ok", true},
                        {"result", json::parse(R"({"points": 1500, "total": 600, "rates": {"gold": 1, "paper": 10},
                            "tiers": [{"pts": 100, "index": 1, "qty": 5, "bound": true, "claimed": true,
                                       "item": {"name": "Poção de Vida"}},
                                      {"pts": 500, "index": 2, "uniq": true, "item": {"name": "Asa Dourada"}},
                                      {"pts": 1000, "index": 3, "qty": 2, "item": {"name": "Baú de Gemas"}},
                                      {"pts": 2000, "index": 4}]})")}}});
    game->rechargeInput(0, "250");
    drawFrames("recarga");
    Rml::ElementDocument* doc = game->marketState->recharge.rechargeWindow;
    expectPanel(doc);
    EXPECT_EQ(doc->GetElementById("ptsv")->GetInnerRML(), "1.500");
    EXPECT_EQ(doc->GetElementById("w2")->GetInnerRML(), "Ouro <b>12.500</b>");
}

TEST_P(ShopShotsTest, NpcShopWindow) {
    game->openNpcShop(3001, "Ferreiro Bruno");
    json slots = json::array();
    const char* names[] = {"Espada Curta", "Escudo de Madeira", "Poção de Vida", "Elmo de Couro", "Botas de Couro",
                           "Anel de Prata", "Colar de Jade", "Arco Longo", "Cajado de Carvalho", "Luvas de Ferro",
                           "Capa Azul", "Cinto de Couro", "Flecha de Aço"};
    for (int i = 0; i < 13; ++i)
        slots.push_back({{"id", 70 + i}, {"itemId", 20010 + i}, {"name", names[i]}, {"gold", 15 * (i + 1)},
                         {"color", i % 9}, {"leftNum", i % 3 == 0 ? 20 : 0}});
    game->handleEvent({"qz:shop", {{"shop", {{"shopId", 3001}, {"slots", slots}}}}});
    drawFrames("loja-npc");
    Rml::ElementDocument* doc = game->marketState->npcShop.npcShopWindow;
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetElementById("title")->GetInnerRML(), "Ferreiro Bruno");
    EXPECT_TRUE(game->inventoryState->bagOpen);
    if (game->inventoryState->bagDocument) {
        // The bag opened beside the shop and the two were placed side by side.
        EXPECT_TRUE(game->marketState->npcShop.npcShopPlacedBag);
    } else {
        expectPanel(doc);
    }
}

// The cards as the rebuild writes them for a catalogue page: the card art
// with its golden buy button is drawn inside the list.
TEST_P(ShopShotsTest, NpcShopCardsAreDrawn) {
    game->openNpcShop(3001, "Ferreiro Bruno");
    frame();
    Rml::ElementDocument* doc = game->marketState->npcShop.npcShopWindow;
    ASSERT_NE(doc, nullptr);
    std::vector<MarketEntry> page(13);
    const char* names[] = {"Espada Curta", "Escudo de Madeira", "Poção de Vida", "Elmo de Couro", "Botas de Couro",
                           "Anel de Prata", "Colar de Jade", "Arco Longo", "Cajado de Carvalho", "Luvas de Ferro",
                           "Capa Azul", "Cinto de Couro", "Flecha de Aço"};
    for (int i = 0; i < 13; ++i) {
        MarketEntry& e = page[static_cast<std::size_t>(i)];
        e.name = names[i];
        e.shopSlotId = 70 + i;
        e.itemId = 20010 + i;
        e.gold = 15.0 * (i + 1);
        e.color = i % 9;
        e.stock = i % 3 == 0 ? 20 : 0;
    }
    setRmlById(doc, "grid", npcShopGridRml(page, npcShopPage(page, 0, 0.0f), true));
    setRmlById(doc, "dyn", npcShopPagerRml(0, 2));
    drawFrames("loja-npc-cartas");
    int w = 0, h = 0;
    const std::vector<std::uint8_t> px = renderer.readPixels(w, h);
    long gold = 0;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4)
        if (px[i] > 200 && px[i + 1] > 150 && px[i + 1] < 235 && px[i + 2] < 110) ++gold;
    EXPECT_GT(gold, 12 * 20) << "the buy buttons of twelve cards";
}

// A card of every quality colour, as the shop's document delivers them: each
// name stands at four and a half to one from the ground it is drawn on, as
// body text must. A colour that reaches less than that even on black (the
// quality blue tops out at 4.3 to one) must come within a tenth of what black
// would give it.
TEST_P(ShopShotsTest, EveryQualityNameReadsOnItsCard) {
    game->openNpcShop(3001, "Ferreiro Bruno");
    const char* names[] = {"Espada Curta", "Escudo de Madeira", "Poção de Vida", "Elmo de Couro", "Botas de Couro",
                           "Anel de Prata", "Colar de Jade", "Arco Longo", "Cajado de Carvalho"};
    json slots = json::array();
    for (int i = 0; i < 9; ++i)
        slots.push_back({{"id", 70 + i}, {"itemId", 20010 + i}, {"name", names[i]}, {"gold", 15 * (i + 1)},
                         {"color", i}});
    game->handleEvent({"qz:shop", {{"shop", {{"shopId", 3001}, {"slots", slots}}}}});
    drawFrames("loja-npc-nomes");
    Rml::ElementDocument* doc = game->marketState->npcShop.npcShopWindow;
    ASSERT_NE(doc, nullptr);
    int w = 0, h = 0;
    const std::vector<std::uint8_t> px = renderer.readPixels(w, h);
    const std::vector<ReadText> texts = readableTexts(doc);
    for (int i = 0; i < 9; ++i) {
        bool named = false;
        for (const ReadText& t : texts) {
            if (t.text != names[i]) continue;
            named = true;
            const Rml::Colourb c = t.element->computed().color;
            const double onBlack = contrastRatio(relativeLuminance(c.red, c.green, c.blue), 0.0);
            const double needed = std::min(4.5, onBlack * 0.9);
            const double contrast = textContrastOnGround(t, px, w, h);
            EXPECT_GE(contrast, needed) << t.text << " in quality colour " << i << " reads at " << contrast
                                        << " to one on its card";
        }
        EXPECT_TRUE(named) << names[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShopShotsTest, ::testing::Values(Size{800, 600}, Size{1920, 1080}),
                         [](const ::testing::TestParamInfo<Size>& info) { return sizeName(info.param); });

}  // namespace
}  // namespace qz::test
