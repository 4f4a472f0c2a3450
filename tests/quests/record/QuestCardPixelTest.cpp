// The quest detail card drawn headless through the real interface and GL
// path inside a small window document that styles its classes, as the NPC
// dialog and the quest tip do (their card sheet): frames, slots, the chosen
// slot, the silver icon and the title text land where the card's boxes put them.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/UiImages.h"
#include "rml/Rml.h"
#include "tests/game/GameFixture.h"
#include "support/WindowSizeName.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// The window around the card; the card's own look comes from the sheet the
// NPC dialog and the quest tip link.
const char* const kQuestCardWindowStyle =
    "body{position:absolute;left:0;top:0;width:100%;height:100%;background-color:#141a26;z-index:100;"
    "font-family:DejaVu Sans;font-size:11dp;color:#e8e0c8;}"
    "#card{position:absolute;left:20dp;top:20dp;width:320dp;height:320dp;background-color:#3a2a14;}";

class QuestCardPixelTest : public GameTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }

    std::array<int, 3> pixelAt(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    std::array<int, 3> centreOf(Rml::Element* e) {
        const Rml::Vector2f at = e->GetAbsoluteOffset();
        return pixelAt(static_cast<int>(at.x + e->GetOffsetWidth() / 2), static_cast<int>(at.y + e->GetOffsetHeight() / 2));
    }
    static bool near(const std::array<int, 3>& a, const std::array<int, 3>& b, int tolerance = 14) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(a[i] - b[i]) > tolerance) return false;
        return true;
    }

    void draw() {
        for (int i = 0; i < 3; ++i) {
            renderer.beginFrame();
            ui.update();
            renderer.endFrame();
            ui.images()->waitIdle();
        }
        if (const char* dir = std::getenv("QZ_TEST_SHOTS"); dir && *dir)
            renderer.requestScreenshot(std::string(dir) + "/quest-card-" + std::to_string(GetParam().x) + "x" +
                                       std::to_string(GetParam().y) + ".png");
        renderer.beginFrame();
        ui.update();
        renderer.endFrame();
        pixels = renderer.readPixels(width, height);
    }

    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};

TEST_P(QuestCardPixelTest, TheCardDrawsItsBoxesInsideADocument) {
    makeGame();
    const json quest = json::parse(R"({
        "qid": 77, "type": 2, "state": 104, "at": 2, "color": 8, "name": "Sombras do Cais",
        "info": "Leve as cartas ao capitão e volte com a resposta antes do anoitecer.",
        "posInfo": "Porto de Areia", "lastTime": 5400,
        "requirementProgress": {
            "a": {"kind": 2, "name": "Lobo Cinzento", "type": 12, "itemId": 501, "c": 3, "n": 5},
            "b": {"kind": 1, "name": "Carta lacrada", "color": 2, "c": 1, "n": 2}},
        "startNpc": 40, "startNpcName": "Ana", "startNpcMap": 12,
        "finishNpc": 41, "finishNpcName": "Capitão Rui", "finishNpcMap": 12,
        "rewardMoney": 1500, "rewardExp": 3200,
        "rewardItems": [{"itemId": 900, "name": "Poção", "num": 3}, {"itemId": 901, "name": "Elixir"},
                        {"itemId": 902, "name": "Pergaminho", "num": 2}]})");
    std::map<std::string, json> tips;
    const std::string markup = game->questDetailMarkup(quest, 0, 0, true, 901, tips);

    Rml::ElementDocument* doc = ui.context()->LoadDocumentFromMemory(
        std::string("<rml><head><link type=\"text/rcss\" href=\"questcard.rcss\"/><style>") + kQuestCardWindowStyle +
            "</style></head><body><div id=\"card\"></div></body></rml>",
        sourceDir() + "/ui/questcard-test.rml");
    ASSERT_NE(doc, nullptr);
    doc->GetElementById("card")->SetInnerRML(markup);
    ui.showDocument(doc);
    draw();
    ASSERT_EQ(static_cast<std::size_t>(width) * height * 4, pixels.size());

    std::vector<Rml::Element*> slots;
    doc->QuerySelectorAll(slots, ".slot");
    ASSERT_EQ(slots.size(), 6u);
    // Empty and filled slots wear the same dark face; the chosen reward's is green.
    const std::array<int, 3> plain = centreOf(slots[0]), chosen = centreOf(slots[1]), empty = centreOf(slots[5]);
    EXPECT_TRUE(near(plain, empty, 6));
    EXPECT_LT(plain[0] + plain[1] + plain[2], 3 * 0x3a);
    EXPECT_GT(chosen[1], chosen[0] + 15);
    EXPECT_GT(chosen[1], plain[1] + 15);
    // The six slots sit side by side on one row inside the window.
    for (int i = 1; i < 6; ++i) {
        EXPECT_GT(slots[i]->GetAbsoluteLeft(), slots[i - 1]->GetAbsoluteLeft() + slots[i - 1]->GetOffsetWidth() - 1);
        EXPECT_FLOAT_EQ(slots[i]->GetAbsoluteTop(), slots[0]->GetAbsoluteTop());
    }
    EXPECT_LE(slots[5]->GetAbsoluteLeft() + slots[5]->GetOffsetWidth(), static_cast<float>(width));

    // The silver coin is drawn: a light grey pixel at its middle, not the row's frame.
    Rml::Element* coin = doc->QuerySelector("img.piece");
    ASSERT_NE(coin, nullptr);
    EXPECT_GT(coin->GetOffsetWidth(), 0.0f);
    const std::array<int, 3> silver = centreOf(coin);
    EXPECT_GT(silver[0], 150);
    EXPECT_LT(std::abs(silver[0] - silver[2]), 60);

    // The title's orange letters are inside the scroll area's top line.
    Rml::Element* scroll = doc->GetElementById("qinfo");
    ASSERT_NE(scroll, nullptr);
    const Rml::Vector2f at = scroll->GetAbsoluteOffset();
    int orange = 0;
    const int lineHeight = static_cast<int>(scroll->GetOffsetHeight() / 10);
    for (int y = static_cast<int>(at.y); y < static_cast<int>(at.y) + lineHeight; ++y)
        for (int x = static_cast<int>(at.x); x < static_cast<int>(at.x + scroll->GetOffsetWidth()); ++x)
            if (near(pixelAt(x, y), {0xFF, 0xAE, 0x17}, 40)) ++orange;
    EXPECT_GT(orange, 10);

    // Outside the card the window keeps the document's backdrop.
    EXPECT_TRUE(near(pixelAt(width - 3, height - 3), {0x14, 0x1a, 0x26}));
    ui.context()->UnloadDocument(doc);
}

INSTANTIATE_TEST_SUITE_P(Sizes, QuestCardPixelTest, ::testing::Values(SDL_Point{800, 600}, SDL_Point{1920, 1080}),
                         ::qz::test::windowSizeName);

}  // namespace
}  // namespace qz::test
