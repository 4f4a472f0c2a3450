// The character window's equipment page through the real frame: the player
// stands in the round backdrop between the item slots, drawn from the body
// frames of the class catalogue (generated pictures in the asset loader's
// disk cache); the closed window and another page show none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "assets/ContentHelpers.h"
#include "assets/DiskCache.h"
#include "character/CharacterState.h"
#include "game/Game.h"
#include "net/NetEvent.h"
#include "rml/Rml.h"
#include "rml/paint/HitTest.h"
#include "support/ShellMouse.h"
#include "tests/game/GameFixture.h"

namespace qz::test {
namespace character_figure_test {

using json = nlohmann::json;

constexpr std::uint8_t kBody[3] = {250, 20, 250};  // a colour the sheet has nowhere
constexpr int kBigW = 1280, kBigH = 900;

// A 200 x 200 body frame: transparent, with the figure (70..130, 50..150)
// standing on the foot line y 150, in one colour.
std::string bodyPicture() {
    std::vector<std::uint8_t> px(200u * 200u * 4u, 0);
    for (int y = 50; y < 150; ++y)
        for (int x = 70; x < 130; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * 200 + x) * 4];
            p[0] = kBody[0], p[1] = kBody[1], p[2] = kBody[2], p[3] = 255;
        }
    return encodePng(px, 200, 200);
}

const char* kBodyPath = "/t/sheet/3m/idle/0/0.png";

class CharacterFigureTest : public GameTest {
protected:
    SDL_Point windowSize() const override { return {kBigW, kBigH}; }

    void SetUp() override {
        GameTest::SetUp();
        writePlainImageSettings();
        DiskCache disk((cache / "assets").string() + "/");
        const std::string png = bodyPicture();
        ASSERT_TRUE(disk.write(kBodyPath, reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
        makeGame();
        const json body = {{"geometry", {{"frameWidth", 200}, {"frameHeight", 200}, {"midX", 100}, {"footY", 150}}},
                           {"motions", {{"idle", {{"directions", {{"0", json::array({kBodyPath})}}}}}}}};
        game->handleEvent(NetEvent{"qz:catalog", json{{"classes", {{"3", {{"male", body}}}}}}});
        game->handleEvent({"qz:entered", json{{"character", {{"name", "Heroi"}, {"level", 12}, {"classId", 3}}},
                                               {"chosen", {{"cData", {{"name", "Heroi"}}}, {"cProp", json::object()}}}}});
        if (game->loginDoc) ui.hideDocument(game->loginDoc);
        ASSERT_EQ(game->player.classId, 3);
    }

    // Frames until the body's colour shows (bounded), then the pixels.
    void drawFrames(bool wanted) {
        for (int i = 0; i < (wanted ? 400 : 30); ++i) {
            frame();
            int w = 0, h = 0;
            pixels_ = renderer.readPixels(w, h);
            ASSERT_EQ(w, windowSize().x);
            if (wanted && count(0, 0, kW, kH) > 0) break;
            SDL_Delay(5);
        }
    }
    int count(int x0, int y0, int x1, int y1) const {
        const int kW = windowSize().x, kH = windowSize().y;
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, kH); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, kW); ++x) {
                const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * kW + x) * 4];
                n += std::abs(p[0] - kBody[0]) <= 8 && std::abs(p[1] - kBody[1]) <= 8 && std::abs(p[2] - kBody[2]) <= 8;
            }
        return n;
    }
    bool backdrop(Rml::Rectanglef& box) {
        Rml::Element* e = game->characterState->charDoc->QuerySelector("img[src=\"web/char-totem.png\"]");
        return e && Rml::Paint::elementScreenBox(e, box);
    }

    std::vector<std::uint8_t> pixels_;
    const int kW = windowSize().x, kH = windowSize().y;
};

TEST_F(CharacterFigureTest, ThePlayerStandsInTheEquipmentBackdropOnlyWhileItShows) {
    drawFrames(false);
    EXPECT_EQ(count(0, 0, kW, kH), 0) << "no figure with the window closed";

    game->openCharacter();
    ASSERT_NE(game->characterState->charDoc, nullptr);
    drawFrames(true);
    Rml::Rectanglef box;
    ASSERT_TRUE(backdrop(box));
    // The whole figure inside the backdrop, scaled with it: a 60 x 100 box.
    const int inside = count(static_cast<int>(box.x), static_cast<int>(box.y), static_cast<int>(box.x + box.width) + 1,
                             static_cast<int>(box.y + box.height) + 1);
    const float scale = box.height * 0.8f / 150.0f;
    EXPECT_NEAR(inside, 6000.0f * scale * scale, 600.0f * scale * scale);
    EXPECT_EQ(count(0, 0, kW, kH), inside) << "nothing of it outside the backdrop";
    // Its feet on the backdrop's foot line, centred across it.
    const int footRow = static_cast<int>(box.y + box.height * 0.8f) - 2;
    const int mid = static_cast<int>(box.x + box.width / 2.0f);
    EXPECT_GT(count(mid - 4, footRow, mid + 4, footRow + 1), 6);

    // The attributes page has no backdrop: no figure.
    game->characterState->charDoc->QuerySelector("[data-act=\"mode\"][data-id=\"3\"]")->Click();
    drawFrames(false);
    EXPECT_EQ(count(0, 0, kW, kH), 0) << "the attributes page";
}

// In the smallest window, the tooltip of an item the mouse rests on beside
// the figure stands over the figure, never under it.
class CharacterFigureSmallTest : public CharacterFigureTest {
protected:
    SDL_Point windowSize() const override { return {800, 600}; }
};

TEST_F(CharacterFigureSmallTest, AnItemsTooltipStandsOverTheFigure) {
    game->handleEvent({"qz:equipment", json{{"equipment", {{"slots", json::array({{{"instanceId", 44}, {"position", 3},
                                                                                    {"name", "Elmo de Couro"}}})}}}}});
    game->openCharacter();
    ASSERT_NE(game->characterState->charDoc, nullptr);
    drawFrames(true);
    Rml::Rectanglef box;
    ASSERT_TRUE(backdrop(box));
    const int whole = count(0, 0, kW, kH);
    ASSERT_GT(whole, 0);

    // The mouse moves on to the item's slot, as the shell hands the move on.
    Rml::Element* slot = game->characterState->charDoc->QuerySelector("[data-act=\"slot\"][data-id=\"44\"]");
    ASSERT_NE(slot, nullptr);
    const ScreenBox at = screenBox(slot);
    const float x = (at.left + at.right) / 2.0f, y = (at.top + at.bottom) / 2.0f;
    SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), static_cast<int>(x), static_cast<int>(y));  // the tooltip follows the pointer
    shellMouse(ui, *game, SDL_MOUSEMOTION, x, y, MouseReach::PointerChain);
    Rml::Element* tip = game->characterState->charDoc->GetElementById("tip");
    ASSERT_NE(tip, nullptr);
    Rml::Rectanglef hole{};
    for (int i = 0; i < 10; ++i) frame();
    drawFrames(true);
    ASSERT_TRUE(tip->IsVisible(true)) << "no tooltip for the item";
    ASSERT_TRUE(Rml::Paint::elementScreenBox(tip, hole));
    // The tooltip lies over part of the figure's backdrop (else this shows nothing).
    ASSERT_LT(hole.x, box.x + box.width);
    ASSERT_GT(hole.x + hole.width, box.x);
    EXPECT_EQ(count(static_cast<int>(hole.x) + 1, static_cast<int>(hole.y) + 1,
                    static_cast<int>(hole.x + hole.width) - 1, static_cast<int>(hole.y + hole.height) - 1),
              0)
        << "the figure is drawn over the tooltip";
}

// The tooltip of an item in the right-hand column stands beside the pointer
// resting on it, wholly on the screen, whichever mouse the system reports:
// it follows the point the interface was handed.
TEST_F(CharacterFigureSmallTest, ARightHandItemsTooltipStandsBesideItOnTheScreen) {
    game->handleEvent({"qz:equipment", json{{"equipment", {{"slots", json::array({{{"instanceId", 45}, {"position", 8},
                                                                                    {"name", "Colar de Prata"}}})}}}}});
    game->openCharacter();
    ASSERT_NE(game->characterState->charDoc, nullptr);
    drawFrames(true);
    const float W = static_cast<float>(windowSize().x), H = static_cast<float>(windowSize().y);
    Rml::Element* slot = game->characterState->charDoc->QuerySelector("[data-act=\"slot\"][data-id=\"45\"]");
    ASSERT_NE(slot, nullptr);
    const ScreenBox at = screenBox(slot);
    ASSERT_GT(at.left, W / 2.0f) << "the slot stands in the right-hand column";
    const float x = (at.left + at.right) / 2.0f, y = (at.top + at.bottom) / 2.0f;
    shellMouse(ui, *game, SDL_MOUSEMOTION, x, y, MouseReach::PointerChain);
    Rml::Element* tip = game->characterState->charDoc->GetElementById("tip");
    ASSERT_NE(tip, nullptr);
    // Until the tooltip shows and its height has followed its content.
    Rml::Rectanglef box{};
    for (int i = 0; i < 200; ++i) {
        frame();
        Rml::Element* inner = game->characterState->charDoc->GetElementById("tip-in");
        if (tip->IsVisible(true) && inner && inner->GetOffsetHeight() > 0.0f &&
            tip->GetClientHeight() >= inner->GetOffsetHeight() && Rml::Paint::elementScreenBox(tip, box))
            break;
    }
    ASSERT_TRUE(tip->IsVisible(true)) << "no tooltip for the item";
    ASSERT_TRUE(Rml::Paint::elementScreenBox(tip, box));
    // With QZ_TEST_SHOTS set the window is also kept as a picture.
    if (const char* dir = std::getenv("QZ_TEST_SHOTS"); dir && *dir) {
        renderer.requestScreenshot(std::string(dir) + "/sheet-right-item-tip-800x600.png");
        frame();
    }
    EXPECT_GE(box.x, 0.0f);
    EXPECT_GE(box.y, 0.0f);
    EXPECT_LE(box.x + box.width, W) << "the tooltip runs past the screen's right edge";
    EXPECT_LE(box.y + box.height, H) << "the tooltip runs past the screen's bottom";
    // Beside the pointer: clear of it, its near side within a short reach.
    const bool leftOf = box.x + box.width <= x, rightOf = box.x >= x;
    ASSERT_TRUE(leftOf || rightOf) << "the tooltip at x " << box.x << ".." << box.x + box.width
                                   << " covers the pointer at " << x;
    const float gap = leftOf ? x - (box.x + box.width) : box.x - x;
    EXPECT_LT(gap, 40.0f) << "the tooltip stands " << gap << " px from the pointer";
    EXPECT_LE(box.y, y + 30.0f) << "the tooltip starts far below the pointer";
    EXPECT_GE(box.y + box.height, y) << "the tooltip ends above the pointer";
}

}  // namespace character_figure_test
}  // namespace qz::test
