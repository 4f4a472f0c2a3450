// The storage beside the bag as a player reads it, on both of its sides, at
// the smallest window and at the default one: every text at the floor, each
// label inside its button, no two texts running into each other, and the
// whole panel on the screen.
#include <gtest/gtest.h>
#include <SDL.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ScreenText.h"
#include "support/TextFit.h"
#include "tests/inventory/bag/BagFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

struct StorageWindow {
    SDL_Point window;
    float floorPx;
};

class AuxBagLayoutTest : public BagTest, public ::testing::WithParamInterface<StorageWindow> {
protected:
    SDL_Point windowSize() const override { return GetParam().window; }

    // The storage opened from its handle and filled by the service's reply:
    // an expired support beside one with days left, the locked one with its
    // price and those beyond it, stored stacks with and without icons.
    void openStorage() {
        openBag();
        game->bagItemAction("mb-toggle", "");
        const json list = {{"1", {{"t", 5}, {"n", 12}, {"c", 2}, {"name", "Minério"}}},
                           {"2", {{"t", 6}, {"n", 999}, {"name", "Pena"}}},
                           {"3", {{"t", 7}, {"name", "Ervas"}}}};
        const json side = {{"tempbagNum", 2}, {"tempSlotNum", 20}, {"curNum", 3}, {"tempList", list},
                           {"tempBag", {{"1", {{"tid", 9}, {"slotNum", 20}, {"ot", 1}, {"name", "Bolsa"}}},
                                        {"2", {{"tid", 8}, {"slotNum", 50}, {"daysLeft", 30}, {"name", "Bolsa"}}}}}};
        json doc = side;
        doc["mx"] = side;
        game->handleEvent({"qz:rpcResult", {{"method", "getTBag"}, {"ok", true}, {"result", doc}}});
        for (int i = 0; i < 3; ++i) frame(0.0);
    }

    Rml::Element* panel() { return bag().bagDocument->GetElementById("mb-p"); }

    // What the player reads on the shown side.
    void expectReadable(const char* sideName) {
        SCOPED_TRACE(sideName);
        const float floorPx = GetParam().floorPx;
        const std::vector<ReadText> texts = textsUnder(panel());
        ASSERT_GT(texts.size(), 20u);
        for (const ReadText& t : texts) {
            SCOPED_TRACE(t.text + " (" + t.where + ")");
            EXPECT_GE(t.px + 0.05f, floorPx);
            // A label inside a button: within its border box, with a margin.
            Rml::Element* button = t.element;
            while (button && button->GetTagName() != "button") button = button->GetParentNode();
            if (!button) continue;
            const ScreenBox b = screenBox(button), m = t.box;
            const float margin = 1.0f;
            EXPECT_GE(m.left - b.left, margin) << m.left << " in " << b.left << ".." << b.right;
            EXPECT_GE(b.right - m.right, margin) << m.right << " in " << b.left << ".." << b.right;
            EXPECT_GE(m.top - b.top, 0.0f) << m.top << " in " << b.top << ".." << b.bottom;
            EXPECT_GE(b.bottom - m.bottom, 0.0f) << m.bottom << " in " << b.top << ".." << b.bottom;
        }
        EXPECT_EQ(textsThatMeetUnder(panel()), std::vector<std::string>{});
        const ScreenBox p = screenBox(panel());
        const SDL_Point w = GetParam().window;
        EXPECT_GE(p.left, 0.0f);
        EXPECT_GE(p.top, 0.0f);
        EXPECT_LE(p.right, static_cast<float>(w.x));
        EXPECT_LE(p.bottom, static_cast<float>(w.y));
    }

    // The texts shown, for a check that the reply was laid out.
    bool shows(const std::string& text) {
        for (const ReadText& t : textsUnder(panel()))
            if (t.text == text) return true;
        return false;
    }
};

TEST_P(AuxBagLayoutTest, EveryLabelReadsAtTheFloorInsideItsButtonOnTheScreen) {
    openStorage();
    ASSERT_TRUE(shows("venc.")) << "the reply is not shown";
    EXPECT_TRUE(shows("Coração Monstro"));
    EXPECT_TRUE(shows("Materiais da mochila"));
    expectReadable("materiais");
    game->bagItemAction("mb-side", "1");
    for (int i = 0; i < 2; ++i) frame(0.0);
    ASSERT_TRUE(shows("Corações da mochila")) << "the heart side is not shown";
    expectReadable("coração");
}

INSTANTIATE_TEST_SUITE_P(Sizes, AuxBagLayoutTest,
                         ::testing::Values(StorageWindow{{800, 600}, 9.0f}, StorageWindow{{1280, 720}, 11.0f}),
                         [](const ::testing::TestParamInfo<StorageWindow>& info) {
                             return std::to_string(info.param.window.x) + "x" + std::to_string(info.param.window.y);
                         });

}  // namespace
}  // namespace qz::test
