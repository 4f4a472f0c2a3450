// Whole documents through the interface runtime: markup, style, layout,
// painting and the renderer, headless, compared with reference images.
#include <gtest/gtest.h>
#include <unistd.h>
#include <SDL.h>
#include <stb_image_write.h>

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

} // namespace
