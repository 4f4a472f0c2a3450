// The colour filters named after "#cf=" in image keys, on pixel buffers.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/AssetResult.h"
#include "support/LogCapture.h"
#include "world/scene/DyeRecolor.h"

namespace qz::test {
namespace color_filter_test {

using Px = std::array<std::uint8_t, 4>;

// The number of pixels is not compared with w x h; the caller has to keep them in step.
AssetResult image(int w, int h, const std::vector<Px>& pixels) {
    AssetResult r;
    r.ok = r.image = true;
    r.width = w;
    r.height = h;
    for (const Px& p : pixels) r.data.insert(r.data.end(), p.begin(), p.end());
    return r;
}

// A few pixels of different colours, alphas and a transparent one.
AssetResult sample() { return image(2, 2, {{100, 50, 200, 255}, {255, 0, 0, 255}, {40, 20, 10, 128}, {0, 0, 0, 0}}); }

// The index counts pixels in row order, not bytes.
Px at(const AssetResult& r, int i) {
    const auto* p = &r.data[static_cast<std::size_t>(i) * 4];
    return {p[0], p[1], p[2], p[3]};
}

struct Unchanged {
    const char* name;
    const char* filter;
    const char* log;  // part of the log line the text leaves, or empty
};

class FiltersThatChangeNothing : public ::testing::TestWithParam<Unchanged> {};

TEST_P(FiltersThatChangeNothing, LeaveThePixelsAndSize) {
    AssetResult r = sample();
    const std::vector<std::uint8_t> before = r.data;
    LogCapture log;
    r.applyColorFilter(GetParam().filter);
    EXPECT_EQ(r.data, before);
    EXPECT_EQ(r.width, 2);
    EXPECT_EQ(r.height, 2);
    // An empty text only means that the log is not looked at, not that it must stay silent.
    if (*GetParam().log) {
        EXPECT_TRUE(log.contains(GetParam().log)) << log.all();
    }
}

// The names become part of the test names, so they may hold only letters, digits and underscores.
// Among the texts, b100.4 is near enough to 100 to count as no change, and 1e999 is beyond the
// range of a double.
INSTANTIATE_TEST_SUITE_P(
    Texts, FiltersThatChangeNothing,
    ::testing::Values(Unchanged{"empty", "", ""}, Unchanged{"fullSizeMarker", "f", ""},
                      Unchanged{"noRotation", "h0", ""}, Unchanged{"brightness100", "h0,b100", ""},
                      Unchanged{"brightnessWithinHalf", "h0,b100.4", ""}, Unchanged{"hueWithoutNumber", "h", ""},
                      Unchanged{"hueNotANumber", "hxyz", ""}, Unchanged{"brightnessWithoutNumber", "h0,b", ""},
                      Unchanged{"hugeAngle", "h1e999", "angulo invalido"},
                      Unchanged{"dyeWithoutCode", "d", "tinta desconhecida"},
                      Unchanged{"dyeNotADye", "d361", "tinta desconhecida"},
                      Unchanged{"dyeHugeCode", "d99999999999999999999", "tinta desconhecida"},
                      Unchanged{"cellWithoutCommas", "n", "sem folha e indice"},
                      Unchanged{"cellWithOneComma", "na,BLACK", "sem folha e indice"},
                      Unchanged{"unknownLetter", "z12", "desconhecido"}),
    [](const auto& info) { return info.param.name; });

// At 150 percent 50 becomes 75, and 200 would become 300 and stops at 255. Alpha is not scaled:
// the third pixel keeps its 128.
TEST(ColorFilter, BrightnessScalesEveryChannelAndClamps) {
    AssetResult r = sample();
    r.applyColorFilter("h0,b150");
    EXPECT_EQ(at(r, 0), (Px{150, 75, 255, 255}));
    EXPECT_EQ(at(r, 1), (Px{255, 0, 0, 255}));
    EXPECT_EQ(at(r, 2), (Px{60, 30, 15, 128}));
    EXPECT_EQ(at(r, 3), (Px{0, 0, 0, 0}));
}

TEST(ColorFilter, HalfTurnOfTheHue) {
    AssetResult r = image(3, 1, {{255, 0, 0, 255}, {90, 90, 90, 255}, {0, 0, 0, 0}});
    // The angle is in thousandths of a degree. By the usual hue rotation weights red keeps 0.213 -
    // 0.787 of itself, which is negative and clamps to 0, while green and blue get 0.213 + 0.213 =
    // 0.426.
    r.applyColorFilter("h180000");
    // Red becomes cyan of the luminance weights (0.426 of 255); greys stay.
    EXPECT_EQ(at(r, 0), (Px{0, 109, 109, 255}));
    EXPECT_EQ(at(r, 1), (Px{90, 90, 90, 255}));
    EXPECT_EQ(at(r, 2), (Px{0, 0, 0, 0}));
}

TEST(ColorFilter, DyeTextRecoloursLikeTheDyeItself) {
    AssetResult r = sample();
    std::vector<std::uint8_t> expected = r.data;
    // If the dye were unknown, both buffers would stay unchanged and the comparison below would
    // prove nothing.
    ASSERT_TRUE(recolorByDye(expected.data(), 4, 200301001));
    r.applyColorFilter("d200301001");
    EXPECT_EQ(r.data, expected);
}

TEST(ColorFilter, ShortPixelBufferIsLoggedAndLeftAlone) {
    AssetResult r = sample();
    // 40 x 2 pixels need 320 bytes and the buffer has 16. The hue, dye and cell filters must each
    // notice this before touching a pixel; the unchanged width shows that the cell was not cut
    // either.
    r.width = 40;  // claims more pixels than it holds
    const std::vector<std::uint8_t> before = r.data;
    LogCapture log;
    for (const char* text : {"h90000", "d120", "nm,BLACK,2"}) r.applyColorFilter(text);
    EXPECT_EQ(r.data, before);
    EXPECT_EQ(r.width, 40);
    EXPECT_TRUE(log.contains("imagem 40x2")) << log.all();
}

// A sheet whose bottom-right quarter alone is opaque.
AssetResult quarterSheet(int size) {
    std::vector<Px> px(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), Px{0, 0, 0, 0});
    for (int y = size / 2; y < size; ++y)
        for (int x = size / 2; x < size; ++x) px[static_cast<std::size_t>(y * size + x)] = {180, 40, 40, 255};
    return image(size, size, px);
}

// Looks at the alpha bytes only, while allClear wants every byte to be 0. Both return true for an
// empty buffer, so check the size first.
bool allOpaque(const AssetResult& r) {
    for (std::size_t i = 3; i < r.data.size(); i += 4)
        if (r.data[i] != 255) return false;
    return true;
}

bool allClear(const AssetResult& r) {
    for (std::uint8_t b : r.data)
        if (b != 0) return false;
    return true;
}

TEST(CellFilter, CutsTheQuarterOfTheIndexClampedToTheSheet) {
    struct Case {
        const char* text;
        bool opaque;
    };
    // Only quarter 3, the bottom right, is opaque. Index 9 is clamped to 3 and -1 to 0, and each
    // cut halves 512 to 256.
    for (const Case& c : {Case{"nm,BLACK,3", true}, Case{"nm,fogo,9", true}, Case{"nm,fogo,-1", false},
                          Case{"nm,fogo,0", false}, Case{"nm,fogo,2", false}}) {
        AssetResult r = quarterSheet(512);
        r.applyCellFilter(c.text);
        EXPECT_EQ(r.width, 256) << c.text;
        EXPECT_EQ(r.height, 256) << c.text;
        ASSERT_EQ(r.data.size(), 256u * 256u * 4u) << c.text;
        EXPECT_TRUE(c.opaque ? allOpaque(r) : allClear(r)) << c.text;
    }
}

TEST(CellFilter, ModeMKeepsEveryPixelAndOnlyRecolours) {
    // Faint grey pixels and a bright coloured one: the halo removal of the
    // other modes would drop or fade them; mode m keeps every alpha.
    AssetResult r = image(4, 4, std::vector<Px>(16, Px{5, 5, 5, 6}));
    // Pixel 0 lies in the top left 2 x 2 quarter that index 0 cuts out, so it is still pixel 0
    // afterwards, next to three faint ones.
    r.data[0] = 200, r.data[1] = 30, r.data[2] = 30, r.data[3] = 255;
    r.applyColorFilter("nm,BLACK,0");
    ASSERT_EQ(r.width, 2);
    EXPECT_EQ(at(r, 0)[3], 255);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(at(r, i)[3], 6) << i;
    EXPECT_NE(at(r, 0), (Px{200, 30, 30, 255})) << "the colour passes lift the colours";

    // The same faint pixels in mode a, as the counterpart: alpha 6 is cut and the colour bytes are
    // cleared with it.
    AssetResult halo = image(4, 4, std::vector<Px>(16, Px{5, 5, 5, 6}));
    halo.applyColorFilter("na,BLACK,0");
    EXPECT_TRUE(allClear(halo)) << "faint pixels fall under the alpha cut";
}

TEST(CellFilter, TinySheetsStayInsideTheImage) {
    // Half of a side of 1 is 0 in whole numbers, so the cell has to be kept at one pixel, and
    // indexes 1 to 3 must not start beyond the only pixel there is.
    for (const char* text : {"nr,x,0", "nr,x,1", "nr,x,2", "nr,x,3"}) {
        AssetResult r = image(1, 1, {{255, 255, 255, 255}});
        r.applyCellFilter(text);
        EXPECT_EQ(r.width, 1) << text;
        EXPECT_EQ(r.height, 1) << text;
        EXPECT_EQ(r.data.size(), 4u) << text;
    }
}

}  // namespace color_filter_test
}  // namespace qz::test
