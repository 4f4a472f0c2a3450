// The link popup and speech bubbles drawn through the real renderer at the
// two window sizes the interface must serve: boxes where their placement
// puts them, in their colours, bubbles in their themes' colours. The frames
// are written as PNG under the build directory for a look.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ui/UiHelpers.h"
#include "hud/HudState.h"
#include "hud/chat/Links.h"
#include "hud/chat/SpeechBubbles.h"
#include "rml/Rml.h"
#include "tests/game/GameFixture.h"

namespace qz::test {
namespace {

struct Size {
    int w, h;
};

class LinkShotsTest : public GameTest, public ::testing::WithParamInterface<Size> {
protected:
    SDL_Point windowSize() const override { return {GetParam().w, GetParam().h}; }

    void SetUp() override {
        GameTest::SetUp();
        makeGame();
        game->linkTick();
        ASSERT_NE(game->hud->links.linkPopupDoc, nullptr);
        e = std::max(ui.dpRatio(), 0.5f);
    }

    std::vector<std::uint8_t> draw(const std::string& name) {
        for (int i = 0; i < 2; ++i) {
            renderer.beginFrame();
            ui.update();
            renderer.endFrame();
        }
        int w = 0, h = 0;
        std::vector<std::uint8_t> px = renderer.readPixels(w, h);
        EXPECT_EQ(w, GetParam().w);
        const char* build = std::getenv("QZ_BUILD_DIR");
        const std::filesystem::path dir =
            std::filesystem::path(build && *build ? build : std::filesystem::temp_directory_path().string()) /
            "test-output" / "links";
        std::filesystem::create_directories(dir);
        const std::string file =
            (dir / (name + "-" + std::to_string(w) + "x" + std::to_string(h) + ".png")).string();
        stbi_write_png(file.c_str(), w, h, 4, px.data(), w * 4);
        return px;
    }
    // The colour at dp coordinates, within a tolerance.
    bool colourAt(const std::vector<std::uint8_t>& px, float xDp, float yDp, int r, int g, int b, int tolerance = 14) {
        const int x = static_cast<int>(xDp * e), y = static_cast<int>(yDp * e);
        const std::uint8_t* p = px.data() + (static_cast<std::size_t>(y) * GetParam().w + x) * 4;
        auto near = [tolerance](int a, int c) { return std::abs(a - c) <= tolerance; };
        return near(p[0], r) && near(p[1], g) && near(p[2], b);
    }

    float e = 1.0f;
};

TEST_P(LinkShotsTest, LinkMenuSitsBesideThePointer) {
    openLinkMenu(*game, "[item:7:3:Anel de Safira]", 200 * e, 300 * e);
    const auto px = draw("link-menu");
    // Box at (210, 203) dp, 150 x 87: its panel colour left of the buttons,
    // a button's colour inside "Ver", the veil's dimming outside.
    EXPECT_TRUE(colourAt(px, 213, 243, 0x14, 0x1a, 0x2a));
    EXPECT_TRUE(colourAt(px, 226, 203 + 55 + 12, 0x2a, 0x36, 0x56));
    EXPECT_FALSE(colourAt(px, 180, 250, 0x14, 0x1a, 0x2a));
}

TEST_P(LinkShotsTest, PlayerMenuAndTooltip) {
    openPlayerMenu(*game, 77, "Heroi", 100 * e, 100 * e);
    auto px = draw("player-menu");
    // Left 125 dp, top 100 dp; the first button at top 6 dp, 184 wide.
    EXPECT_TRUE(colourAt(px, 125 + 6 + 4, 100 + 6 + 6, 0x2a, 0x36, 0x56));
    openLink(*game, "[skill:31:5:Corte Duplo]", 400 * e, 400 * e);
    px = draw("skill-tip");
    // Placed for a height of 230 dp: its top-left corner at (410, 160) dp.
    EXPECT_TRUE(colourAt(px, 410 + 4, 160 + 4, 0x14, 0x1a, 0x2a)) << "the tooltip's box";
}

TEST_P(LinkShotsTest, PetCard) {
    openLink(*game, "[pet:9:2:Lobo Cinzento]", 300 * e, 500 * e);
    const auto px = draw("pet-card");
    // Placed like every box: right of and above the pointer, kept inside the window.
    const float w = static_cast<float>(GetParam().w) / e, h = static_cast<float>(GetParam().h) / e;
    const float left = std::min(310.0f, w - 312.0f);
    const float top = std::min(std::max(500.0f - 398.0f, 4.0f), h - 392.0f);
    // The card paints its own dark body, tinted by the pet's quality: inside
    // the box the pixel is dark and unlike the scene just left of it.
    const auto at = [&](float xDp, float yDp) {
        const int x = static_cast<int>(xDp * e), y = static_cast<int>(yDp * e);
        const std::uint8_t* p = px.data() + (static_cast<std::size_t>(y) * GetParam().w + x) * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const auto inside = at(left + 150, top + 300), outside = at(left - 20, top + 300);
    EXPECT_LT(std::max({inside[0], inside[1], inside[2]}), 90) << "the card's body";
    EXPECT_GT(std::abs(inside[0] - outside[0]) + std::abs(inside[1] - outside[1]) + std::abs(inside[2] - outside[2]), 30)
        << "the card stands out from the scene beside it";
}

TEST_P(LinkShotsTest, SpeechBubblesInTheirThemes) {
    Rml::ElementDocument* labels = game->labelsDoc;
    ASSERT_NE(labels, nullptr);
    struct Bubble {
        const char* theme;
        int r, g, b;
    };
    const Bubble bubbles[] = {{"wood", 0xf3, 0xe2, 0xbc}, {"rose", 0xff, 0xd6, 0xe4}, {"skull", 0x2d, 0x2d, 0x33},
                              {"boss", 0x3a, 0x16, 0x06}, {"guild", 0xcf, 0xe4, 0xff}};
    std::string rml;
    int i = 0;
    for (const Bubble& b : bubbles) {
        // Two rows, 220 dp apart, room for the widest bubble.
        rml += "<div class=\"lb bubble\" style=\"left: " + std::to_string(20 + 220 * (i % 3)) +
               "dp; top: " + std::to_string(40 + 100 * (i / 3)) + "dp;\">" +
               speechBubbleRml(b.theme, "Olá! [item:1:3:Anel] à venda, quem quer? Chamem no privado :)", -1) +
               "</div>";
        ++i;
    }
    rml += "<div class=\"lb bubble sb t-rose f3\" style=\"left: 20dp; top: 260dp;\">" +
           speechBubbleRml("rose", "Quadro 3", 0) + "</div>";
    rml += "<div class=\"lb fc\" style=\"left: 240dp; top: 260dp;\">" + fcBadgeRml(1234567) + "</div>";
    labels->SetInnerRML(rml);
    ui.showDocument(labels);
    const auto px = draw("bubbles");
    for (int k = 0; k < 5; ++k) {
        const Bubble& b = bubbles[k];
        // The text box starts 4 dp below the label's top; 3 dp further down lies its padding.
        // The box is 6 % see-through over the dark ground.
        EXPECT_TRUE(colourAt(px, 20 + 220 * (k % 3) + 20, 40 + 100 * (k / 3) + 4 + 3, b.r, b.g, b.b, 24)) << b.theme;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, LinkShotsTest, ::testing::Values(Size{800, 600}, Size{1920, 1080}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
}  // namespace qz::test
