// The package choice window drawn through the real renderer at a small and a
// large window: centred, inside the window, the selected card and the stage
// coloured as the content's quality. With QZ_TEST_SHOTS set the last frame is
// also kept as a picture.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "inventory/InventoryState.h"
#include "inventory/PackageChoiceState.h"
#include "net/NetEvent.h"
#include "rml/Rml.h"
#include "tests/game/GameFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Draws the choice window in a real game and judges it by element boxes and by pixels read back
// from the renderer, once for each window size listed at the end. The fixture brings the game to
// the map and keeps the centre pixel from before the window exists. The test then pushes a choice
// event, clicks a card and draws frames before it measures. Boxes come from the document and
// colours from the last drawn frame, so a frame must follow the click before the pixels can show
// it.
struct Size {
    int width, height;
};

class PackChoiceShotsTest : public GameTest, public ::testing::WithParamInterface<Size> {
protected:
    // The size comes from the test parameter, so the expected centre and edges are computed from
    // the same numbers the window is made with.
    SDL_Point windowSize() const override { return {GetParam().width, GetParam().height}; }

    void SetUp() override {
        GameTest::SetUp();
        makeGame();
        game->handleEvent({"qz:map", {{"scene", {{"mapId", 1001}}}, {"state", {{"posX", 500}, {"posY", 400}}}}});
        game->setScreenState(kScreenMap);
        for (int i = 0; i < 20; ++i) frame(1.0);  // past the map's loading screen
        // Taken after the loading frames, so it holds the map's own colour; the test later expects
        // the same point to differ.
        before = pixelAt(GetParam().width / 2, GetParam().height / 2);
    }

    // Reads back the whole frame to return one pixel's red, green and blue. A point outside the
    // frame gives -1 three times, which no real pixel can equal because its bytes run from 0 to
    // 255.
    std::array<int, 3> pixelAt(int x, int y) {
        int w = 0, h = 0;
        const std::vector<std::uint8_t> px = renderer.readPixels(w, h);
        if (x < 0 || y < 0 || x >= w || y >= h) return {-1, -1, -1};
        // Four bytes per pixel, row after row: at 800 wide, point (400, 300) starts at byte (300 *
        // 800 + 400) * 4 = 961600.
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }

    std::array<int, 3> before{};
};

TEST_P(PackChoiceShotsTest, WindowWithASelectedCard) {
    const Size s = GetParam();
    json options = json::array();
    const char* names[] = {"Espada Longa", "Escudo Real", "Poção Maior", "Traje de Festa", "Anel de Rubi", "Arco Élfico"};
    // Position, index and colour all differ: the card with data-id 4 has index 24 and colour 5.
    for (int i = 0; i < 6; ++i)
        options.push_back({{"label", names[i]}, {"sub", "Um presente do baú."}, {"index", 20 + i}, {"color", i + 1},
                           {"badge", i == 3 ? "Moda" : ""}});
    game->handleEvent(NetEvent{"onPackageChoice", json::array({{{"instanceId", 77}, {"title", "Baú do Festival"},
                                                                 {"options", options}}})});
    Rml::ElementDocument* doc = game->inventoryState->packageChoice.packageChoiceDocument;
    ASSERT_NE(doc, nullptr);
    Rml::Element* card = doc->QuerySelector("[data-act=\"opt\"][data-id=\"4\"]");
    ASSERT_NE(card, nullptr);
    card->DispatchEvent("click", {});  // the grid is written again: the cards are new elements
    for (int i = 0; i < 3; ++i) frame();
    card = doc->QuerySelector("[data-act=\"opt\"][data-id=\"4\"]");
    ASSERT_NE(card, nullptr);
    // Requested before the frame below, which is the one kept; an empty variable counts as unset.
    if (const char* dir = std::getenv("QZ_TEST_SHOTS"); dir && *dir)
        renderer.requestScreenshot(std::string(dir) + "/pack_choice-" + std::to_string(s.width) + "x" +
                                   std::to_string(s.height) + ".png");
    frame();

    Rml::Element* win = doc->GetElementById("win");
    ASSERT_NE(win, nullptr);
    // Left edge plus half the width is the window's middle: 400 at 800 wide, give or take 4
    // pixels.
    EXPECT_NEAR(win->GetAbsoluteLeft() + win->GetOffsetWidth() / 2.0f, s.width / 2.0f, 4.0f);
    EXPECT_NEAR(win->GetAbsoluteTop() + win->GetOffsetHeight() / 2.0f, s.height / 2.0f, 4.0f);
    EXPECT_GE(win->GetAbsoluteLeft(), 0.0f);
    EXPECT_GE(win->GetAbsoluteTop(), 0.0f);
    EXPECT_LE(win->GetAbsoluteLeft() + win->GetOffsetWidth(), static_cast<float>(s.width));
    EXPECT_NE(before, pixelAt(s.width / 2, s.height / 2));

    // Colour 5 is red: the stage behind the preview takes its dark red.
    Rml::Element* stage = doc->GetElementById("stage");
    ASSERT_NE(stage, nullptr);
    const std::array<int, 3> stageAt = pixelAt(static_cast<int>(stage->GetAbsoluteLeft() + 8),
                                               static_cast<int>(stage->GetAbsoluteTop() + 8));
    // A grey stage has equal channels and fails; red must lead green by more than 20.
    EXPECT_GT(stageAt[0], stageAt[1] + 20) << stageAt[0] << "," << stageAt[1] << "," << stageAt[2];
    // The selected card is lighter than one that is not.
    Rml::Element* other = doc->QuerySelector("[data-act=\"opt\"][data-id=\"0\"]");
    ASSERT_NE(other, nullptr);
    // Both cards are sampled 6 pixels in from their bottom left corner, so the sums compare the
    // same spot.
    const std::array<int, 3> sel = pixelAt(static_cast<int>(card->GetAbsoluteLeft() + 6),
                                           static_cast<int>(card->GetAbsoluteTop() + card->GetOffsetHeight() - 6));
    const std::array<int, 3> plain = pixelAt(static_cast<int>(other->GetAbsoluteLeft() + 6),
                                             static_cast<int>(other->GetAbsoluteTop() + other->GetOffsetHeight() - 6));
    EXPECT_GT(sel[0] + sel[1] + sel[2], plain[0] + plain[1] + plain[2]);
    // The confirm button is lit once a card is chosen.
    Rml::Element* go = doc->GetElementById("go");
    ASSERT_NE(go, nullptr);
    const std::array<int, 3> goAt = pixelAt(static_cast<int>(go->GetAbsoluteLeft() + 8),
                                            static_cast<int>(go->GetAbsoluteTop() + go->GetOffsetHeight() / 2.0f));
    EXPECT_GT(goAt[0], 150) << "the lit gold button";
}

INSTANTIATE_TEST_SUITE_P(Sizes, PackChoiceShotsTest, ::testing::Values(Size{800, 600}, Size{1920, 1080}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             // GoogleTest names take letters, digits and underscores, so an x
                             // joins the numbers: 800x600.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace qz::test
