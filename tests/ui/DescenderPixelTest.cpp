// Letters that reach below the baseline (g, j, p, q, y) keep their tails in
// a box exactly one line tall, at the sizes and zooms the windows use, drawn
// headless through the interface runtime and the renderer.
#include <gtest/gtest.h>
#include <unistd.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/render/Renderer.h"
#include "app/ui/Ui.h"
#include "rml/core/ElementText.h"
#include "support/UiWindow.h"

namespace descender_pixels {
namespace {

constexpr int kW = 480;
constexpr int kH = 120;

struct Case {
    const char* why;
    float fontDp, lineDp;
    bool bold;
    float dpRatio;  // window pixels per dp
    float zoom;     // the window's own scale
};

class DescenderPixelTest : public ::testing::Test, public qz::test::UiWindow {
protected:
    void SetUp() override {
        ASSERT_TRUE(openWindow("descenders", kW, kH));
        dir = std::filesystem::temp_directory_path() / ("qz-descender-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(startUi(dir.string() + "/"));
    }
    void TearDown() override {
        closeWindow();
        std::filesystem::remove_all(dir);
    }

    std::vector<std::uint8_t> draw(const std::string& name, const std::string& body, const std::string& style) {
        std::ofstream(dir / name) << "<rml><head><style>body{position:absolute;left:0;top:0;width:" << kW
                                  << "px;height:" << kH << "px;background-color:#ffffff;font-family:DejaVu Sans;"
                                  << "color:#000000;}" << style << "</style></head><body>" << body << "</body></rml>";
        doc = ui.loadDocument(name);
        EXPECT_NE(doc, nullptr);
        if (!doc) return {};
        ui.showDocument(doc);
        for (int i = 0; i < 2; ++i) {
            renderer.beginFrame();
            ui.update();
            renderer.endFrame();
        }
        int w = 0, h = 0;
        std::vector<std::uint8_t> px = renderer.readPixels(w, h);
        EXPECT_EQ(w, kW);
        EXPECT_EQ(h, kH);
        return px;
    }

    std::filesystem::path dir;
    Rml::ElementDocument* doc = nullptr;
};

int ink(const std::vector<std::uint8_t>& px, int x, int y) {
    if (x < 0 || y < 0 || x >= kW || y >= kH) return 0;
    return 255 - px[(static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)) * 4];
}

// The sizes of the windows' texts, in their line boxes, at the window sizes
// that draw them: the market card's lines (a zoom that brings 5.3 dp to the
// reading floor), its buy label, and plain and reduced windows.
const Case kCases[] = {
    {"card second line, 1280 x 720", 5.3f, 6.6f, false, 1.0f, 2.075f},
    {"card second line, 800 x 600", 5.3f, 6.6f, false, qz::Ui::kMinStageFit, 2.076f},
    {"card second line, 1920 x 1080", 5.3f, 6.6f, false, 1.5f, 1.384f},
    {"card name, 1280 x 720", 6.6f, 8.6f, false, 1.0f, 2.075f},
    {"buy label, 1920 x 1080", 7.8f, 18.3f, true, 1.5f, 1.384f},
    {"window text, unscaled", 11.0f, 13.2f, false, 1.0f, 1.0f},
    {"bold window text, unscaled, 800 x 600", 11.0f, 13.2f, true, qz::Ui::kMinStageFit, 1.0f},
    {"window text, reduced", 12.0f, 14.4f, false, 1.0f, 0.8f},
};

constexpr const char* kText = "e magias gjpqy";

// The same text three times: (a) zoomed in a box one line tall that clips
// its content, as the windows' text boxes do; (b) zoomed in a box four lines
// tall, 160 px to the right; (c) unzoomed at the size it is drawn, 320 px to
// the right. The three must look the same, and their letters must reach
// below the baseline as deep as the font's descenders do.
TEST_F(DescenderPixelTest, TailsBelowTheBaselineAreDrawnWhole) {
    int n = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        ui.setUiScale(c.dpRatio / qz::Ui::kMinStageFit);
        const char* weight = c.bold ? "font-weight:bold;" : "";
        char style[1600];
        std::snprintf(style, sizeof style,
                      ".z{position:absolute;left:0;top:0;width:150px;height:100px;transform-origin:0 0;}"
                      "#a{transform:scale(%.4f);} #b{transform:translate(160px,0) scale(%.4f);}"
                      "#c{transform:translate(320px,0);}"
                      ".t{position:absolute;left:3.3dp;top:11.9dp;width:200dp;height:%.4fdp;line-height:%.4fdp;"
                      "font-size:%.4fdp;white-space:nowrap;overflow-x:hidden;%s}"
                      "#b .t{height:%.4fdp;}"
                      "#c .t{left:%.4fdp;top:%.4fdp;height:%.4fdp;line-height:%.4fdp;font-size:%.4fdp;}",
                      c.zoom, c.zoom, c.lineDp, c.lineDp, c.fontDp, weight, c.lineDp * 4, 3.3f * c.zoom,
                      11.9f * c.zoom, c.lineDp * 4 * c.zoom, c.lineDp * c.zoom, c.fontDp * c.zoom);
        const std::string body = std::string("<div class=\"z\" id=\"a\"><div class=\"t\" id=\"ta\">") + kText +
                                 "</div></div><div class=\"z\" id=\"b\"><div class=\"t\">" + kText +
                                 "</div></div><div class=\"z\" id=\"c\"><div class=\"t\">" + kText + "</div></div>";
        const std::vector<std::uint8_t> px = draw("d" + std::to_string(n++) + ".rml", body, style);
        ASSERT_EQ(px.size(), static_cast<std::size_t>(kW * kH * 4));
        Rml::Element* a = doc->GetElementById("ta");
        ASSERT_NE(a, nullptr);
        ASSERT_EQ(a->GetNumChildren(), 1);
        Rml::Element* text = a->GetChild(0);
        ASSERT_TRUE(text->isText());
        ASSERT_FALSE(text->box().runs.empty());
        const Rml::Vector2f at = text->GetAbsoluteOffset();
        const float drawnPx = c.fontDp * c.dpRatio * c.zoom;
        const int baseline = static_cast<int>(std::lround((at.y + text->box().runs[0].position.y) * c.zoom));
        const int left = static_cast<int>(std::floor(at.x * c.zoom)) - 2;
        const int right = std::min(static_cast<int>(std::ceil((at.x + text->box().runs[0].width) * c.zoom)) + 2, 150);
        const int top = static_cast<int>(std::floor(a->GetAbsoluteOffset().y * c.zoom)) - 2;
        const int bottom = baseline + static_cast<int>(std::ceil(drawnPx * 0.5f));
        ASSERT_LT(bottom, kH);

        // The letters' tails: rows below the baseline with dark pixels, as
        // deep as a fifth of the letters' size (the font's descenders go
        // down a little more than that).
        int deepest = 0;
        for (int y = baseline; y <= bottom; ++y)
            for (int x = left; x < right; ++x)
                if (ink(px, x, y) > 128) deepest = y - baseline + 1;
        EXPECT_GE(deepest, static_cast<int>(drawnPx * 0.2f)) << "the tails end " << deepest << " px below the baseline";

        for (const int shift : {160, 320}) {
            int differ = 0, worst = 0;
            for (int y = top; y <= bottom; ++y)
                for (int x = left; x < right; ++x) {
                    const int d = std::abs(ink(px, x, y) - ink(px, x + shift, y));
                    worst = std::max(worst, d);
                    differ += d > 24 ? 1 : 0;
                }
            EXPECT_LE(differ, 4) << "the text " << shift << " px to the right: " << differ
                                 << " pixels differ, by up to " << worst;
        }
        ui.hideDocument(doc);
    }
}
}  // namespace
}  // namespace descender_pixels
