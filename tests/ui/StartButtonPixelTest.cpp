// The buttons of the start documents (ui/) as the interface runtime draws
// them, headless: the ink of each label sits in the vertical middle of its
// button, whatever the window size. The probes are labels without
// descenders, whose ink is as tall as their capitals.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "rml/Rml.h"
#include "support/UiWindow.h"
#include "support/ScreenText.h"
#include "support/SourceDir.h"

namespace {

std::string sourceDir() {
    return qz::test::sourceDir();
}

struct Window {
    int width, height;
};

class StartButtonPixelTest : public ::testing::TestWithParam<Window>, public qz::test::UiWindow {
protected:
    void SetUp() override {
        ASSERT_TRUE(openWindow("start-buttons", GetParam().width, GetParam().height));
        ASSERT_TRUE(startUi(sourceDir() + "/ui/"));
    }
    void TearDown() override {
        closeWindow();
    }

    std::vector<std::uint8_t> draw(Rml::ElementDocument* doc, int& w, int& h) {
        ui.showDocument(doc);
        for (int i = 0; i < 2; ++i) {
            renderer.beginFrame();
            ui.update();
            renderer.endFrame();
        }
        return renderer.readPixels(w, h);
    }

};

// Rows of the button's inner box (inside its border) that hold label ink:
// pixels far from the button's own fill, sampled at its inner left edge.
struct Ink {
    int top = -1, bottom = -1;  // screen rows, inclusive
};

Ink labelInk(const std::vector<std::uint8_t>& px, int w, int h, int x0, int y0, int x1, int y1) {
    Ink ink;
    auto at = [&](int x, int y) { return &px[(static_cast<std::size_t>(y) * w + x) * 4]; };
    const int fillY = (y0 + y1) / 2;
    const std::uint8_t* fill = at(x0, fillY);
    const std::uint8_t f[3] = {fill[0], fill[1], fill[2]};
    for (int y = std::max(y0, 0); y < std::min(y1, h); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, w); ++x) {
            const std::uint8_t* p = at(x, y);
            const int d = std::abs(p[0] - f[0]) + std::abs(p[1] - f[1]) + std::abs(p[2] - f[2]);
            if (d > 90) {
                if (ink.top < 0) ink.top = y;
                ink.bottom = y;
                break;
            }
        }
    }
    return ink;
}

TEST_P(StartButtonPixelTest, LabelsSitInTheVerticalMiddleOfTheirButtons) {
    struct Case {
        const char* document;
        const char* button;
    };
    const Case cases[] = {{"login.rml", "enter"}, {"login.rml", "reg"},   {"login.rml", "bench"},
                          {"lobby.rml", "create"}, {"lobby.rml", "back"}, {"lobby.rml", "g0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.document) + " #" + c.button);
        Rml::ElementDocument* doc = ui.loadDocument(c.document);
        ASSERT_NE(doc, nullptr);
        int w = 0, h = 0;
        const std::vector<std::uint8_t> px = draw(doc, w, h);
        ASSERT_EQ(w, GetParam().width);
        Rml::Element* button = doc->GetElementById(c.button);
        ASSERT_NE(button, nullptr);
        // Where the button is drawn, through the transforms of the boxes
        // that hold it (the lobby's panel is drawn larger than its layout).
        const qz::test::ScreenBox drawn = qz::test::screenBox(button);
        const Rml::Vector2f corner{drawn.left, drawn.top};
        const float bw = drawn.width(), bh = drawn.height();
        ASSERT_GT(bh, 10.0f);
        // Inside the border (1dp) and away from the rounded corners.
        const float grown = bh / std::max(button->GetOffsetHeight(), 1.0f);
        const int inset = static_cast<int>(ui.dpRatio() * grown * 3.0f) + 1;
        const int x0 = static_cast<int>(corner.x) + inset, x1 = static_cast<int>(corner.x + bw) - inset;
        const int y0 = static_cast<int>(corner.y) + inset, y1 = static_cast<int>(corner.y + bh) - inset;
        const Ink ink = labelInk(px, w, h, x0, y0, x1, y1);
        ASSERT_GE(ink.top, 0) << "no label ink inside the button at " << x0 << "," << y0 << " - " << x1 << "," << y1;
        const float above = static_cast<float>(ink.top) - corner.y;
        const float below = corner.y + bh - static_cast<float>(ink.bottom + 1);
        EXPECT_NEAR(above, below, 2.5f) << "ink rows " << ink.top << ".." << ink.bottom << " in a button from "
                                        << corner.y << " of height " << bh;
        ui.hideDocument(doc);
    }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, StartButtonPixelTest,
                         ::testing::Values(Window{800, 600}, Window{1280, 720}, Window{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
