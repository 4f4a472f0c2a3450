// A picture the program draws itself into its cache directory (a chart
// written as a TGA whose colour is already multiplied by its opacity) shows in
// a panel document, through the game's image store and the GL renderer,
// with exactly its colours: opaque ones as written, translucent ones blended
// once over what lies beneath.
#include "HubFixture.h"

#include "app/ui/UiImages.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace qz::test {
namespace {

using Rgba = std::array<int, 4>;

// An uncompressed 32-bit TGA, rows from the top, pixels blue, green, red, alpha.
void writeTga(const std::string& path, int w, int h, const std::vector<Rgba>& pixels) {
    std::vector<std::uint8_t> out(18, 0);
    out[2] = 2;
    out[12] = static_cast<std::uint8_t>(w & 0xff);
    out[13] = static_cast<std::uint8_t>(w >> 8);
    out[14] = static_cast<std::uint8_t>(h & 0xff);
    out[15] = static_cast<std::uint8_t>(h >> 8);
    out[16] = 32;
    out[17] = 0x28;
    for (const Rgba& p : pixels)
        for (int c : {p[2], p[1], p[0], p[3]}) out.push_back(static_cast<std::uint8_t>(c));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()),
                                                 static_cast<std::streamsize>(out.size()));
}

class CacheImagePixelTest : public HubFixture {};

TEST_F(CacheImagePixelTest, GeneratedChartShowsWithItsExactColours) {
    // Left half opaque, right half half-covered blue (premultiplied: 0, 0, 128 at alpha 128).
    const Rgba opaque{200, 40, 90, 255};
    const Rgba halfBlue{0, 0, 128, 128};
    std::vector<Rgba> pixels;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) pixels.push_back(x < 2 ? opaque : halfBlue);
    const std::string chart = game_->cacheDir + "petcard-penta-00000000000000ab.tga";
    writeTga(chart, 4, 4, pixels);
    write("chart.rml",
          "<rml><head><style>body{position:absolute;left:0;top:0;width:1280px;height:720px;"
          "background-color:#ece8dc;} #c{position:absolute;left:100px;top:100px;width:80px;height:80px;}"
          "</style></head><body><img id=\"c\" src=\"" + chart + "\"/></body></rml>");
    Rml::ElementDocument* doc = ui_->loadDocument("chart.rml");
    ASSERT_NE(doc, nullptr);
    ui_->showDocument(doc);
    renderer_->setRenderHook([this] { ui_->render(); });
    for (int i = 0; i < 3; ++i) {
        renderer_->beginFrame();
        ui_->update();
        renderer_->endFrame();
        ui_->images()->waitIdle();
    }
    int w = 0, h = 0;
    const std::vector<std::uint8_t> shot = renderer_->readPixels(w, h);
    renderer_->setRenderHook(nullptr);
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 720);
    const float d = ui_->dpRatio();
    auto at = [&](float x, float y) {
        const int px = static_cast<int>(x * d), py = static_cast<int>(y * d);
        const std::size_t i = (static_cast<std::size_t>(py) * static_cast<std::size_t>(w) + static_cast<std::size_t>(px)) * 4;
        return Rgba{shot[i], shot[i + 1], shot[i + 2], shot[i + 3]};
    };
    // Background 236, 232, 220 under half of the blue: once, not twice.
    const double keep = 1.0 - 128.0 / 255.0;
    const Rgba blended{static_cast<int>(236 * keep + 0.5), static_cast<int>(232 * keep + 0.5),
                       static_cast<int>(128 + 220 * keep + 0.5), 255};
    struct Case {
        const char* name;
        float x, y;
        Rgba expected;
    };
    const Case cases[] = {
        {"opaque half", 115, 140, opaque},
        {"translucent half", 165, 140, blended},
        {"beside the picture", 60, 60, {236, 232, 220, 255}},
    };
    for (const Case& c : cases) {
        const Rgba got = at(c.x, c.y);
        for (int k = 0; k < 3; ++k)
            EXPECT_LE(std::abs(got[k] - c.expected[k]), 2) << c.name << " channel " << k << " got " << got[k]
                                                           << " expected " << c.expected[k];
    }
    ui_->hideDocument(doc);
}

}  // namespace
}  // namespace qz::test
