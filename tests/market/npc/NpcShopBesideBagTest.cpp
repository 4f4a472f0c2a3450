// The NPC shop opened the way the server opens it, at a small, the stage and
// a large window: it stands beside the whole bag window (its tools column
// included), inside the screen, and every text it draws reads at the floor.
// With QZ_TEST_SHOTS set the frame is also kept as a picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "inventory/InventoryState.h"
#include "market/MarketState.h"
#include "rml/Rml.h"
#include "support/ScreenText.h"
#include "support/TextFit.h"
#include "tests/market/npc/NpcFixture.h"
#include "support/WindowSizeName.h"

namespace qz::test {
namespace {

class NpcShopBesideBagTest : public NpcGameTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }

    std::string sizeName() const { return std::to_string(GetParam().x) + "x" + std::to_string(GetParam().y); }

    // The shop as the server opens it, with a page of goods, drawn.
    Rml::ElementDocument* openShop() {
        if (!passLoadingScreen(1.0)) return nullptr;  // past the map's loading screen (it gives up after 15 s)
        game->handleEvent({"onShop", json::array({3001})});
        json slots = json::array();
        const char* names[] = {"Espada Curta", "Escudo de Madeira Reforçado", "Poção de Vida", "Elmo de Couro",
                               "Botas de Couro", "Anel de Prata", "Colar de Jade"};
        for (int i = 0; i < 7; ++i)
            slots.push_back({{"id", 70 + i}, {"itemId", 20010 + i}, {"name", names[i]}, {"gold", 1500 * (i + 1)},
                             {"color", i % 9}, {"leftNum", i % 3 == 0 ? 20 : 0}});
        game->handleEvent({"qz:shop", {{"shop", {{"shopId", 3001}, {"slots", slots}}}}});
        for (int i = 0; i < 4; ++i) frame();
        return game->marketState->npcShop.npcShopWindow;
    }

    Rml::Element* win(Rml::ElementDocument* doc) { return doc ? doc->GetElementById("win") : nullptr; }
};

TEST_P(NpcShopBesideBagTest, BesideTheWholeBagInsideTheScreenAndReadable) {
    Rml::ElementDocument* shop = openShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(game->marketState->npcShop.npcShopPlacedBag) << "the shop opens the bag and stands beside it";
    Rml::ElementDocument* bag = game->inventoryState->bagDocument;
    ASSERT_NE(bag, nullptr);
    ASSERT_TRUE(ui.isDocumentVisible(shop));
    ASSERT_TRUE(ui.isDocumentVisible(bag));
    if (const char* dir = std::getenv("QZ_TEST_SHOTS"); dir && *dir) {
        renderer.requestScreenshot(std::string(dir) + "/loja-npc-bolsa-" + sizeName() + ".png");
        frame();
    }

    const ScreenBox s = screenBox(win(shop)), b = screenBox(win(bag));
    const float w = static_cast<float>(GetParam().x), h = static_cast<float>(GetParam().y);
    EXPECT_GE(s.left, b.right) << sizeName() << ": the shop covers the bag";
    EXPECT_GE(s.left, 0.0f) << sizeName();
    EXPECT_GE(s.top, 0.0f) << sizeName();
    EXPECT_LE(s.right, w) << sizeName() << ": the shop runs off the screen";
    EXPECT_LE(s.bottom, h) << sizeName() << ": the shop runs off the screen";
    EXPECT_GE(b.left, 0.0f) << sizeName() << ": the bag runs off the screen";

    const float floorPx = GetParam().x <= 800 || GetParam().y <= 600 ? 9.0f : 11.0f;
    EXPECT_GT(readableTexts(shop).size(), 10u) << sizeName();
    EXPECT_EQ(textsBelow(shop, floorPx), std::vector<std::string>{}) << sizeName();
    EXPECT_EQ(textsThatMeet(shop), std::vector<std::string>{}) << sizeName();
    // The reload label stands inside its button.
    const ScreenBox label = screenBox(shop->GetElementById("rl"));
    for (const ReadText& t : readableTexts(shop))
        if (t.element == shop->GetElementById("rl")) {
            EXPECT_GE(t.box.left, label.left - 0.5f) << sizeName();
            EXPECT_LE(t.box.right, label.right + 0.5f) << sizeName();
        }
}

// A new game loads the shop's document afresh: it is scaled as the first one
// was, not left at its authored size because the scale did not change.
TEST_P(NpcShopBesideBagTest, AReloadedDocumentIsScaledAgain) {
    for (int run = 0; run < 2; ++run) {
        if (run > 0) {
            game.reset();
            makeGame(service.baseUrl());
            enterMap(1001, 500, 400);
        }
        Rml::Element* frame = win(openShop());
        ASSERT_NE(frame, nullptr);
        const float drawn = screenBox(frame).width(), authored = frame->GetOffsetWidth();
        EXPECT_NEAR(drawn, authored * game->npcShopScale(), 1.0f) << sizeName() << ", game " << run + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, NpcShopBesideBagTest,
                         ::testing::Values(SDL_Point{800, 600}, SDL_Point{1280, 720}, SDL_Point{1920, 1080}),
                         ::qz::test::windowSizeName);

}  // namespace
}  // namespace qz::test
