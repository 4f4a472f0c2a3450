// Dye gradients and the dye recolouring of premultiplied pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "hud/images/DyeRamp.h"
#include "world/scene/DyeRecolor.h"

namespace qz::test {
namespace dye_recolor_test {

using Px = std::array<std::uint8_t, 4>;

// Packs the pixels one after another, four bytes each, so pixel i starts at byte i * 4, which is
// the layout at() reads back.
std::vector<std::uint8_t> buffer(std::initializer_list<Px> pixels) {
    std::vector<std::uint8_t> out;
    for (const Px& p : pixels) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Px at(const std::vector<std::uint8_t>& b, std::size_t i) { return {b[i * 4], b[i * 4 + 1], b[i * 4 + 2], b[i * 4 + 3]}; }

// The 51 bytes are 17 samples of three channels, so sample s starts at s * 3 and the last one at
// 48. A dye without a gradient fails the test here but still returns, with the zeros the array
// began with.
std::array<std::uint8_t, 51> ramp(int dye) {
    std::array<std::uint8_t, 51> r{};
    EXPECT_TRUE(sampleDyeRamp(dye, r.data())) << dye;
    return r;
}

// The ramp colour at the luminance of an opaque pixel (what a recoloured
// pixel becomes where only that colour applies), in double precision.
Px rampAt(int dye, double r, double g, double b) {
    const auto rp = ramp(dye);
    // Brightness is spread over the 16 intervals between the 17 samples. Pure red gives 0.2126 *
    // 16 = 3.40, which is 40% of the way from sample 3 to sample 4.
    const double t = std::clamp(0.2126 * r + 0.7152 * g + 0.0722 * b, 0.0, 1.0) * 16.0;
    // White reaches 16. Holding the index at 15 keeps i + 1 inside the ramp, and f = 1 then lands
    // on the last sample.
    const int i = std::min(static_cast<int>(t), 15);
    const double f = t - i;
    Px out{0, 0, 0, 255};
    for (int k = 0; k < 3; ++k)
        out[k] = static_cast<std::uint8_t>(std::lround(rp[i * 3 + k] + (rp[(i + 1) * 3 + k] - rp[i * 3 + k]) * f));
    return out;
}

TEST(DyeRamp, IdsWithoutAGradientSampleNothing) {
    // 361 and 1025 lie one past ids that do have a gradient, 360 and 1024.
    for (int id : {0, 361, 1025, -5, 1000}) {
        DyeStop stops[kDyeMaxStops];
        EXPECT_EQ(dyeGradientStops(id, stops), 0) << id;
        std::array<std::uint8_t, 51> out;
        // A marker value shows that a refused id writes nothing, where zeros could pass for a
        // black sample.
        out.fill(7);
        EXPECT_FALSE(sampleDyeRamp(id, out.data())) << id;
        EXPECT_EQ(out[0], 7) << "left untouched";
    }
}

TEST(DyeRamp, HueAndPaletteSamples) {
    const auto red = ramp(360);  // the same as hue 0
    EXPECT_EQ((Px{red[0], red[1], red[2], 0}), (Px{26, 1, 1, 0}));
    EXPECT_EQ((Px{red[48], red[49], red[50], 0}), (Px{255, 224, 224, 0}));
    const auto shadow = ramp(1024);  // three stops; t = 0.5 lies between 0 and 0.6
    // Sample 8 of 0 to 16 is t = 0.5, and + 2 picks its blue byte.
    EXPECT_EQ(shadow[8 * 3 + 2], 38);
    const auto gold = ramp(1006);  // five stops: the ends are the first and last stop
    EXPECT_EQ((Px{gold[0], gold[1], gold[2], 0}), (Px{0x1c, 0x10, 0x00, 0}));
    EXPECT_EQ((Px{gold[48], gold[49], gold[50], 0}), (Px{255, 255, 255, 0}));
}

// The name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct NotADye {
    const char* name;
    std::int32_t code;
};

class DyeCodesThatChangeNothing : public ::testing::TestWithParam<NotADye> {};

TEST_P(DyeCodesThatChangeNothing, LeaveThePixelsAndAnswerFalse) {
    // One coloured, one half-transparent grey and one clear pixel, so a stray change to any of
    // these kinds shows.
    auto px = buffer({{200, 40, 40, 255}, {60, 60, 60, 128}, {0, 0, 0, 0}});
    const auto before = px;
    EXPECT_FALSE(recolorByDye(px.data(), 3, GetParam().code));
    EXPECT_EQ(px, before);
}

// A two-tone code is a base of 100000000 or 200000000, plus main colour * 10000, plus neutral
// colour. The third code from the end therefore holds main colour 5000, which has no gradient.
INSTANTIATE_TEST_SUITE_P(Codes, DyeCodesThatChangeNothing,
                         ::testing::Values(NotADye{"zero", 0}, NotADye{"pastHues", 361}, NotADye{"negative", -120},
                                           NotADye{"mainColourNotADye", 100000000 + 5000 * 10000 + 0},
                                           NotADye{"pastBothBases", 300000000},
                                           NotADye{"twoToneWithoutColours", 100000000}),
                         [](const auto& info) { return info.param.name; });

TEST(DyeRecolor, TransparentImageStaysAndTheAnswerIsTrue) {
    std::vector<std::uint8_t> px(16 * 4, 0);
    // The answer says that the code is a dye, not that some pixel changed.
    EXPECT_TRUE(recolorByDye(px.data(), 16, 120));
    EXPECT_EQ(px, std::vector<std::uint8_t>(16 * 4, 0));
}

TEST(DyeRecolor, SingleColourFollowsTheRampByBrightnessKeepingAlpha) {
    // White maps to the lightest stop; half-transparent white to half of it.
    auto px = buffer({{255, 255, 255, 255}, {128, 128, 128, 128}, {0, 0, 0, 255}});
    ASSERT_TRUE(recolorByDye(px.data(), 3, 120));
    const auto r = ramp(120);
    EXPECT_EQ(at(px, 0), (Px{r[48], r[49], r[50], 255}));
    // Brightness is judged with alpha divided out, so 128 at alpha 128 counts as full white and
    // takes the last sample, which is then multiplied by 128 / 255 again.
    EXPECT_EQ(at(px, 1), (Px{static_cast<std::uint8_t>(std::lround(r[48] * 128.0 / 255.0)),
                             static_cast<std::uint8_t>(std::lround(r[49] * 128.0 / 255.0)),
                             static_cast<std::uint8_t>(std::lround(r[50] * 128.0 / 255.0)), 128}));
    // Black takes the first sample and need not stay black.
    EXPECT_EQ(at(px, 2), (Px{r[0], r[1], r[2], 255}));
}

TEST(DyeRecolor, TwoToneMainColourOnlyPaintsTheColouredParts) {
    // 1 0120 0000: main hue 120, no neutral colour.
    auto px = buffer({{128, 128, 128, 255}, {255, 0, 0, 255}, {230, 170, 140, 255}});
    ASSERT_TRUE(recolorByDye(px.data(), 3, 101200000));
    EXPECT_EQ(at(px, 0), (Px{128, 128, 128, 255})) << "greys keep their colour";
    EXPECT_EQ(at(px, 1), rampAt(120, 1.0, 0.0, 0.0));
    EXPECT_EQ(at(px, 2), rampAt(120, 230 / 255.0, 170 / 255.0, 140 / 255.0)) << "skin is dyed without the leading 2";
}

TEST(DyeRecolor, TwoToneWithNeutralPaletteAndKeptSkin) {
    // 2 0030 1001: main hue 30, greys in palette 1001, skin tones kept.
    auto px = buffer({{128, 128, 128, 255}, {255, 0, 0, 255}, {230, 170, 140, 255}, {0, 0, 0, 0}});
    // The code adds up to 200301001.
    ASSERT_TRUE(recolorByDye(px.data(), 4, 200000000 + 30 * 10000 + 1001));
    EXPECT_EQ(at(px, 0), rampAt(1001, 128 / 255.0, 128 / 255.0, 128 / 255.0));
    EXPECT_EQ(at(px, 1), rampAt(30, 1.0, 0.0, 0.0));
    EXPECT_EQ(at(px, 2), (Px{230, 170, 140, 255}));
    EXPECT_EQ(at(px, 3), (Px{0, 0, 0, 0}));
}

TEST(DyeRecolor, TwoToneNeutralOnlyLeavesColouredPartsAlone) {
    auto px = buffer({{255, 0, 0, 255}, {200, 200, 200, 255}});
    ASSERT_TRUE(recolorTwoTone(px.data(), 2, TwoToneDye{false, 0, 1012}));
    EXPECT_EQ(at(px, 0), (Px{255, 0, 0, 255}));
    EXPECT_EQ(at(px, 1), rampAt(1012, 200 / 255.0, 200 / 255.0, 200 / 255.0));
    // With neither a main nor a neutral colour there is nothing to apply, hence false, as for the
    // bare code 100000000.
    EXPECT_FALSE(recolorTwoTone(px.data(), 2, TwoToneDye{true, 0, 0}));
}

}  // namespace dye_recolor_test
}  // namespace qz::test
