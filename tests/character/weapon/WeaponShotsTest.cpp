// The titles window and the washing document drawn through the real
// renderer at the two reference window sizes: each lands centred with its
// frame and buttons where the markup puts them. With QZ_TEST_SHOTS set the
// frames are also written there as pictures to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/ContentHelpers.h"
#include "tests/character/weapon/WeaponFixture.h"
#include "support/WindowSizeName.h"

namespace qz::test {
namespace weapon_shots {

// Each test puts the game into a state, calls shoot to draw it and read the frame back into
// pixels_, then compares single points through inBox. The points therefore have to be read after
// shoot, and each further shoot replaces the frame they come from.
class WeaponShotsTest : public WeaponTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    SDL_Point windowSize() const override { return GetParam(); }

    void shoot(const std::string& name) {
        if (game->loginDoc) ui.hideDocument(game->loginDoc);  // the in-process map has no login screen to leave
        ui.update();
        ASSERT_TRUE(renderer.beginFrame());
        renderer.setScreenView();
        // An opaque black backdrop over the whole window: a point that no document covers reads as
        // 0, 0, 0, which the check above the titles window relies on.
        renderer.drawQuad(renderer.whiteTexture, 0, 0, static_cast<float>(GetParam().x), static_cast<float>(GetParam().y),
                          0, 0, 1, 1, 0xff000000u);
        renderer.endFrame();
        pixels_ = renderer.readPixels(width_, height_);
        ASSERT_EQ(width_, GetParam().x);
        // An unset variable and an empty one both mean that no picture is written.
        if (const char* dir = std::getenv("QZ_TEST_SHOTS"); dir && *dir) {
            const std::string png = encodePng(pixels_, width_, height_);
            const std::string path = std::string(dir) + "/" + name + "-" + std::to_string(width_) + "x" +
                                     std::to_string(height_) + ".png";
            // A file that cannot be opened is skipped without failing the test; the comma keeps
            // the write and the close under the one condition.
            if (std::FILE* f = std::fopen(path.c_str(), "wb")) std::fwrite(png.data(), 1, png.size(), f), std::fclose(f);
        }
    }

    // The pixel at (x, y) dp from the top-left corner of a centred box w x h dp.
    Rgb inBox(float w, float h, float x, float y) const {
        // At 800x600 and a ratio of 1, the point (200, 4) of a 400 x 440 box lands on pixel 400 -
        // 200 + 200 = 400 across and 300 - 220 + 4 = 84 down.
        const float e = ui.dpRatio();
        const int px = static_cast<int>(std::lround(width_ / 2.0f - w / 2.0f * e + x * e));
        const int py = static_cast<int>(std::lround(height_ / 2.0f - h / 2.0f * e + y * e));
        // Rows run from the top with four bytes a pixel. Nothing checks the range, so the point
        // must lie inside the frame.
        const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(py) * static_cast<std::size_t>(width_) +
                                          static_cast<std::size_t>(px)) * 4];
        return {p[0], p[1], p[2]};
    }
    static bool near(Rgb a, Rgb b, int tol = 16) { return nearRgb(a, b, tol); }
    static std::string str(Rgb c) { return rgbText(c); }

    std::vector<std::uint8_t> pixels_;
    int width_ = 0, height_ = 0;
};

// A macro, so that a failure names the line of the check itself. Callers wrap the wanted colour in
// parentheses, because the commas in its braces would otherwise split it into several arguments.
#define EXPECT_NEAR_RGB(got, want, what) EXPECT_TRUE(near(got, want)) << what << ": " << str(got)

TEST_P(WeaponShotsTest, TitlesWindow) {
    json titles = json::array();
    for (int i = 0; i < 12; ++i)
        titles.push_back({{"id", 300 + i}, {"name", "Título de teste " + std::to_string(i)}, {"bonus", "Ataque +" + std::to_string(i)},
                          {"a", i % 2 ? "#7cf3ff" : "#ffad3d"}, {"level", i % 4}});
    game->openTitlePicker();
    reply("gtl", json{{"normal", {{"titleList", titles}, {"activeTitleId", 302}}},
                      {"special", {{"actTitleList", json::array({{{"id", 9}, {"name", "Caçador"}}})}}}});
    // No frame is stepped in this test, so the view is synced by hand before it is drawn.
    game->syncTitles();
    shoot("titles");
    EXPECT_NEAR_RGB(inBox(400, 440, 200, 4), (Rgb{0x3a, 0x30, 0x23}), "the title strip");
    EXPECT_NEAR_RGB(inBox(400, 440, 288, 406), (Rgb{0xb8, 0x86, 0x2e}), "the save button");
    EXPECT_NEAR_RGB(inBox(400, 440, 16, 406), (Rgb{0x6b, 0x53, 0x28}), "the no-title button");
    EXPECT_NEAR_RGB(inBox(400, 440, 20, 126), (Rgb{0x6b, 0x53, 0x28}), "the chosen tab");
    // A negative y lies outside the box, here 6 dp over its top edge.
    EXPECT_NEAR_RGB(inBox(400, 440, 200, -6), (Rgb{0, 0, 0}), "above the window");
}

TEST_P(WeaponShotsTest, WashingView) {
    game->mwOpen(2, 88, "Anel do Dragão", "", 4);
    // Only the first two slots get a property, which leaves slot III with the activate button
    // checked below. The keys of the ranges match the propType values 4 and 1.
    reply("showMWInfo", json{{"succ0", {{"propType", 4}, {"propVal", 120}, {"tier", 1}}},
                             {"succ1", {{"propType", 1}, {"propVal", 800}, {"tier", 3}}},
                             {"ranges", {{"4", {{"min", 20}, {"max", 300}}}, {"1", {{"min", 100}, {"max", 1200}}}}}});
    game->lavAction("gold", "");
    shoot("lavagem");
    EXPECT_NEAR_RGB(inBox(600, 416, 300, 4), (Rgb{0x3a, 0x30, 0x23}), "the title bar");
    EXPECT_NEAR_RGB(inBox(600, 416, 74, 356), (Rgb{0xb8, 0x86, 0x2e}), "the wash button");
    EXPECT_NEAR_RGB(inBox(600, 416, 420, 240), (Rgb{0xb8, 0x86, 0x2e}), "the activate button of slot III");
    EXPECT_NEAR_RGB(inBox(600, 416, 77, 139), (Rgb{0x3e, 0xe0, 0x5a}), "the first tier segment of slot I");
    // A pending wash changes the buttons.
    reply("succinctMW", json{{"newPro", {{"succ0", {{"propType", 4}, {"propVal", 200}, {"tier", 2}}}}}});
    // A name of its own keeps this picture from overwriting the first one.
    shoot("lavagem-pendente");
    EXPECT_NEAR_RGB(inBox(600, 416, 124, 356), (Rgb{0xb8, 0x86, 0x2e}), "the save button");
    EXPECT_NEAR_RGB(inBox(600, 416, 314, 356), (Rgb{0x3a, 0x30, 0x23}), "the keep button");
}

INSTANTIATE_TEST_SUITE_P(Sizes, WeaponShotsTest, ::testing::Values(SDL_Point{800, 600}, SDL_Point{1920, 1080}),
                         ::qz::test::windowSizeName);

}  // namespace weapon_shots
}  // namespace qz::test
