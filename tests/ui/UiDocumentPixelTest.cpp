// Whole documents through the interface runtime: markup, style, layout,
// painting and the renderer, headless, compared with reference images.
#include <gtest/gtest.h>
#include <unistd.h>
#include <SDL.h>
#include <stb_image_write.h>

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
#include "app/ui/UiImages.h"
#include "ui/PixelCompare.h"
#include "support/UiWindow.h"

namespace {

constexpr int kDocW = 240;
constexpr int kDocH = 160;

class DocumentPixelTest : public ::testing::Test, public qz::test::UiWindow {
protected:
    void SetUp() override {
        ASSERT_TRUE(openWindow("ui-doc-pixels", kDocW, kDocH));
        dir = std::filesystem::temp_directory_path() / ("qz-ui-docpx-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "img");
        // 4x4 image: orange left half, teal right half.
        std::vector<std::uint8_t> px(4 * 4 * 4);
        for (int i = 0; i < 16; ++i) {
            bool right = (i % 4) >= 2;
            px[i * 4 + 0] = right ? 20 : 240;
            px[i * 4 + 1] = right ? 160 : 130;
            px[i * 4 + 2] = right ? 150 : 20;
            px[i * 4 + 3] = 255;
        }
        stbi_write_png((dir / "img" / "two.png").string().c_str(), 4, 4, 4, px.data(), 16);
        ASSERT_TRUE(startUi(dir.string() + "/"));
        // The small test window shrinks the stage to its smallest fit; draw 1 px per dp.
        ui.setUiScale(1.0f / qz::Ui::kMinStageFit);
    }
    void TearDown() override {
        closeWindow();
        std::filesystem::remove_all(dir);
    }

    std::vector<std::uint8_t> renderDocument(const std::string& name, const std::string& body, const std::string& style) {
        std::ofstream(dir / name) << "<rml><head><style>body{position:absolute;left:0;top:0;width:" << kDocW
                                  << "px;height:" << kDocH << "px;background-color:#ece8dc;font-family:DejaVu Sans;"
                                  << "font-size:14px;color:#202020;}" << style << "</style></head><body>" << body
                                  << "</body></rml>";
        Rml::ElementDocument* doc = ui.loadDocument(name);
        EXPECT_NE(doc, nullptr);
        if (!doc) return {};
        ui.showDocument(doc);
        // The first frames start image reads; wait for them, then draw again.
        for (int i = 0; i < 2; ++i) {
            renderer.beginFrame();
            ui.update();
            renderer.endFrame();
            ui.images()->waitIdle();
        }
        renderer.beginFrame();
        ui.update();
        renderer.endFrame();
        int w = 0, h = 0;
        std::vector<std::uint8_t> out = renderer.readPixels(w, h);
        EXPECT_EQ(w, kDocW);
        EXPECT_EQ(h, kDocH);
        ui.hideDocument(doc);
        return out;
    }

    std::filesystem::path dir;
};

struct Case {
    const char* name;
    const char* body;
    const char* style;
};

const Case kCases[] = {
    {"text",
     "<div id=\"a\">Ol\xC3\xA1, <b>negrito</b> e <span class=\"r\">vermelho</span></div>"
     "<div id=\"b\">Uma linha longa que quebra dentro da caixa estreita.</div>",
     "#a{position:absolute;left:6dp;top:6dp;} .r{color:#c00000;}"
     "#b{position:absolute;left:6dp;top:40dp;width:120dp;font-size:12dp;}"},
    {"boxes",
     "<div id=\"bd\"></div><div id=\"rd\"></div><div id=\"tri\"></div><div id=\"op\"></div>",
     "#bd{position:absolute;left:8dp;top:8dp;width:60dp;height:40dp;border:3dp #1a4fa0;background-color:#ffffff;}"
     "#rd{position:absolute;left:84dp;top:8dp;width:70dp;height:40dp;border-radius:10dp;background-color:#2f8f4f;}"
     "#tri{position:absolute;left:170dp;top:12dp;width:0;height:0;border-top:16dp #8a2be2;"
     "border-left:12dp transparent;border-right:12dp transparent;}"
     "#op{position:absolute;left:8dp;top:70dp;width:100dp;height:60dp;background-color:#000000;opacity:0.4;}"},
    {"decorators",
     "<div id=\"g\"></div><div id=\"h\"></div><div id=\"i\"></div><img id=\"im\" src=\"img/two.png\"/>"
     "<img id=\"half\" src=\"img/two.png\" rect=\"2 0 2 4\"/>",
     "#g{position:absolute;left:8dp;top:8dp;width:60dp;height:80dp;decorator:vertical-gradient(#7a6128 #44340f);}"
     "#h{position:absolute;left:80dp;top:8dp;width:80dp;height:30dp;decorator:horizontal-gradient(#c48f27 #ffe08a);}"
     "#i{position:absolute;left:80dp;top:50dp;width:60dp;height:40dp;decorator:image(img/two.png fill);}"
     "#im{position:absolute;left:170dp;top:50dp;width:40dp;height:40dp;}"
     "#half{position:absolute;left:170dp;top:100dp;width:40dp;height:40dp;}"},
    {"transforms",
     "<div id=\"t1\"></div><div id=\"t2\">Espelho</div><div id=\"clip\"><div id=\"inner\"></div></div>",
     "#t1{position:absolute;left:20dp;top:20dp;width:50dp;height:30dp;background-color:#c04000;"
     "transform:rotate(20deg);}"
     "#t2{position:absolute;left:100dp;top:20dp;width:80dp;height:20dp;transform:scaleX(-1);}"
     "#clip{position:absolute;left:20dp;top:80dp;width:60dp;height:40dp;overflow:hidden;clip:always;"
     "background-color:#d0d0d0;}"
     "#inner{position:absolute;left:30dp;top:10dp;width:80dp;height:60dp;background-color:#0050a0;}"},
    {"font_effects",
     "<div id=\"s\">Sombra</div><div id=\"o\">Contorno</div><div id=\"g\">Brilho</div>",
     "#s{position:absolute;left:8dp;top:6dp;font-size:20dp;color:#ffffff;font-effect:shadow(1dp 1dp #000000);}"
     "#o{position:absolute;left:8dp;top:46dp;font-size:20dp;font-weight:bold;color:#ffe060;"
     "font-effect:outline(1.5dp #2a1400);}"
     "#g{position:absolute;left:8dp;top:90dp;font-size:20dp;color:#ffffff;"
     "font-effect:glow(0dp 3dp 0dp 0dp #a335eeb3), shadow(0dp 1dp #000000);}"},
};

TEST_F(DocumentPixelTest, DocumentsMatchTheirReferences) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> px = renderDocument(std::string(c.name) + ".rml", c.body, c.style);
        ASSERT_EQ(px.size(), static_cast<std::size_t>(kDocW * kDocH * 4));
        EXPECT_TRUE(qz::uitest::matchesReference(std::string("doc_") + c.name, px, kDocW, kDocH));
    }
}

// A border thinner than one screen pixel, by its width or by a scale above
// it, is drawn one pixel wide and solid; a wider one keeps its width.
TEST_F(DocumentPixelTest, BordersBelowOnePixelAreDrawnOnePixelWide) {
    const struct {
        const char* why;
        int left, top;  // the box's corner on screen
        int pixels;     // solid border pixels across its left and its top side
    } cases[] = {
        {"0.4 px", 20, 20, 1},
        {"2 px keeps its width", 80, 20, 2},
        {"1 px under a 0.4 scale", 140, 20, 1},
    };
    std::vector<std::uint8_t> px = renderDocument(
        "borders.rml", "<div id=\"a\"></div><div id=\"b\"></div><div id=\"s\"><div id=\"c\"></div></div>",
        "#a,#b,#c{position:absolute;background-color:#ffffff;border-color:#ff0000;}"
        "#a{left:20px;top:20px;width:40px;height:40px;border-width:0.4px;}"
        "#b{left:80px;top:20px;width:40px;height:40px;border-width:2px;}"
        "#s{position:absolute;left:140px;top:20px;width:100px;height:100px;transform:scale(0.4);"
        "transform-origin:0 0;}"
        "#c{left:0;top:0;width:100px;height:100px;border-width:1px;}");
    ASSERT_EQ(px.size(), static_cast<std::size_t>(kDocW * kDocH * 4));
    const auto red = [&](int x, int y) {
        const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * kDocW + static_cast<std::size_t>(x)) * 4];
        return p[0] > 200 && p[1] < 80 && p[2] < 80;
    };
    for (const auto& c : cases) {
        int across = 0, down = 0;
        for (int d = -3; d < 8; ++d) {
            across += red(c.left + d, c.top + 15) ? 1 : 0;
            down += red(c.left + 15, c.top + d) ? 1 : 0;
        }
        EXPECT_EQ(across, c.pixels) << c.why << ": the left side";
        EXPECT_EQ(down, c.pixels) << c.why << ": the top side";
    }
}


// Letters that reach below the baseline (g, j, p, q, y) keep their tails in
// a box exactly one line tall, at the sizes and zooms the windows use: the
// market card's lines (a zoom that brings 5.3 dp to the reading floor), its
// buy label, and plain and reduced windows.
struct TailCase {
    const char* why;
    float fontDp, lineDp;
    bool bold;
    float dpRatio;  // window pixels per dp
    float zoom;     // the window's own scale
};

const TailCase kTailCases[] = {
    {"card second line, 1280 x 720", 5.3f, 6.6f, false, 1.0f, 2.075f},
    {"card second line, 800 x 600", 5.3f, 6.6f, false, qz::Ui::kMinStageFit, 2.076f},
    {"card second line, 1920 x 1080", 5.3f, 6.6f, false, 1.5f, 1.384f},
    {"card name, 1280 x 720", 6.6f, 8.6f, false, 1.0f, 2.075f},
    {"buy label, 1920 x 1080", 7.8f, 18.3f, true, 1.5f, 1.384f},
    {"window text, unscaled", 11.0f, 13.2f, false, 1.0f, 1.0f},
    {"bold window text, unscaled, 800 x 600", 11.0f, 13.2f, true, qz::Ui::kMinStageFit, 1.0f},
    {"window text, reduced", 12.0f, 14.4f, false, 1.0f, 0.8f},
};

// The same text three times, 50 px apart down the window: zoomed in a box
// one line tall that clips its content, as the windows' text boxes do;
// zoomed in a box four lines tall; unzoomed at the size it is drawn. The
// three must look the same, and the letters must reach below the baseline
// as deep as the font's descenders do.
TEST_F(DocumentPixelTest, TailsBelowTheBaselineAreDrawnWhole) {
    constexpr const char* kText = "e magias gjpqy";
    constexpr int kApart = 50;
    int n = 0;
    for (const TailCase& c : kTailCases) {
        SCOPED_TRACE(c.why);
        ui.setUiScale(c.dpRatio / qz::Ui::kMinStageFit);
        char style[1600];
        std::snprintf(style, sizeof style,
                      ".z{position:absolute;left:0;top:0;width:%dpx;height:%dpx;transform-origin:0 0;}"
                      "#a{transform:scale(%.4f);} #b{transform:translate(0,%dpx) scale(%.4f);}"
                      "#c{transform:translate(0,%dpx);}"
                      ".t{position:absolute;left:3.3dp;top:11.9dp;width:200dp;height:%.4fdp;line-height:%.4fdp;"
                      "font-size:%.4fdp;white-space:nowrap;overflow-x:hidden;color:#000000;%s}"
                      "#b .t{height:%.4fdp;}"
                      "#c .t{left:%.4fdp;top:%.4fdp;height:%.4fdp;line-height:%.4fdp;font-size:%.4fdp;}",
                      kDocW, kApart, c.zoom, kApart, c.zoom, 2 * kApart, c.lineDp, c.lineDp, c.fontDp,
                      c.bold ? "font-weight:bold;" : "", c.lineDp * 4, 3.3f * c.zoom, 11.9f * c.zoom,
                      c.lineDp * c.zoom, c.lineDp * c.zoom, c.fontDp * c.zoom);
        const std::string id = "tail" + std::to_string(n++);
        const std::string body = "<div class=\"z\" id=\"a\"><div class=\"t\" id=\"" + id + "\">" + kText +
                                 "</div></div><div class=\"z\" id=\"b\"><div class=\"t\">" + kText +
                                 "</div></div><div class=\"z\" id=\"c\"><div class=\"t\">" + kText + "</div></div>";
        const std::vector<std::uint8_t> px = renderDocument(id + ".rml", body, style);
        ASSERT_EQ(px.size(), static_cast<std::size_t>(kDocW * kDocH * 4));
        Rml::Element* a = nullptr;
        for (int i = 0; i < ui.context()->GetNumDocuments() && !a; ++i)
            a = ui.context()->GetDocument(i)->GetElementById(id);
        ASSERT_NE(a, nullptr);
        ASSERT_EQ(a->GetNumChildren(), 1);
        Rml::Element* text = a->GetChild(0);
        ASSERT_TRUE(text->isText());
        ASSERT_FALSE(text->box().runs.empty());
        const Rml::Vector2f at = text->GetAbsoluteOffset();
        const auto& run = text->box().runs[0];
        const float drawnPx = c.fontDp * c.dpRatio * c.zoom;
        const int baseline = static_cast<int>(std::lround((at.y + run.position.y) * c.zoom));
        const int left = static_cast<int>(std::floor(at.x * c.zoom)) - 2;
        const int right = std::min(static_cast<int>(std::ceil((at.x + run.width) * c.zoom)) + 2, kDocW);
        const int top = static_cast<int>(std::floor(a->GetAbsoluteOffset().y * c.zoom)) - 2;
        const int bottom = baseline + static_cast<int>(std::ceil(drawnPx * 0.5f));
        ASSERT_LT(bottom + 2 * kApart, kDocH);
        const auto ink = [&](int x, int y) {
            return 255 - px[(static_cast<std::size_t>(y) * kDocW + static_cast<std::size_t>(x)) * 4];
        };

        // The tails: rows from the baseline down with dark pixels, as deep as
        // a fifth of the letters' size (the font's descenders go a little
        // further).
        int deepest = 0;
        for (int y = baseline; y <= bottom; ++y)
            for (int x = std::max(left, 0); x < right; ++x)
                if (ink(x, y) > 128) deepest = y - baseline + 1;
        EXPECT_GE(deepest, static_cast<int>(drawnPx * 0.2f)) << "the tails end " << deepest << " px below the baseline";

        for (const int shift : {kApart, 2 * kApart}) {
            int differ = 0, worst = 0;
            for (int y = std::max(top, 0); y <= bottom; ++y)
                for (int x = std::max(left, 0); x < right; ++x) {
                    const int d = std::abs(ink(x, y) - ink(x, y + shift));
                    worst = std::max(worst, d);
                    differ += d > 24 ? 1 : 0;
                }
            EXPECT_LE(differ, 4) << (shift == kApart ? "in the tall box: " : "unzoomed: ") << differ
                                 << " pixels differ, by up to " << worst;
        }
    }
}

// A full-width punctuation mark that no interface font draws (the question
// and exclamation marks of text written with an East Asian keyboard) is drawn
// as its ASCII form, never as a missing-glyph box: the same pixels as the
// text written with the ASCII mark.
TEST_F(DocumentPixelTest, FullWidthMarksNoFontHasAreDrawnAsTheirAsciiForms) {
    const std::string style = "#t{position:absolute;left:6dp;top:6dp;font-size:16dp;}";
    struct Pair {
        const char* wide;
        const char* ascii;
    };
    const Pair pairs[] = {
        {"É isso\xEF\xBC\x9F", "É isso?"},                  // U+FF1F
        {"ligue primeiro\xEF\xBC\x81", "ligue primeiro!"},  // U+FF01
        {"\xEF\xBC\x88" "a\xEF\xBC\x89", "(a)"},            // U+FF08, U+FF09
    };
    int n = 0;
    for (const Pair& p : pairs) {
        const std::string id = std::to_string(n++);
        const std::vector<std::uint8_t> wide =
            renderDocument("wide" + id + ".rml", std::string("<div id=\"t\">") + p.wide + "</div>", style);
        const std::vector<std::uint8_t> ascii =
            renderDocument("ascii" + id + ".rml", std::string("<div id=\"t\">") + p.ascii + "</div>", style);
        ASSERT_EQ(wide.size(), ascii.size());
        int differ = 0;
        for (std::size_t i = 0; i < wide.size(); ++i) differ += wide[i] != ascii[i] ? 1 : 0;
        EXPECT_EQ(differ, 0) << p.ascii << ": " << differ << " channel values differ";
    }
}

} // namespace
