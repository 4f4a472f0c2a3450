#include <gtest/gtest.h>

#include <cstring>

#include "ContentHelpers.h"
#include "assets/AssetResult.h"
#include "assets/ImageDecode.h"

namespace qz {
namespace {

struct PremulCase {
    const char* name;
    std::uint8_t in[4];
    std::uint8_t out[4];
};

// Expected values worked out by hand from c * a / 255 rounded to nearest.
const PremulCase kPremulCases[] = {
    {"opaque stays", {12, 200, 255, 255}, {12, 200, 255, 255}},
    {"transparent clears colour", {200, 100, 50, 0}, {0, 0, 0, 0}},
    {"half alpha", {255, 0, 128, 128}, {128, 0, 64, 128}},
    {"rounds down below half", {100, 150, 200, 51}, {20, 30, 40, 51}},
    {"rounds up from half", {255, 3, 170, 85}, {85, 1, 57, 85}},
    {"alpha one", {255, 128, 127, 1}, {1, 1, 0, 1}},
    {"alpha 254", {255, 1, 128, 254}, {254, 1, 127, 254}},
};

TEST(ImageDecode, PremultiplicationIsExact) {
    for (const auto& c : kPremulCases) {
        // Straight through the function...
        std::uint8_t px[4];
        std::memcpy(px, c.in, 4);
        premultiplyAlpha(px, 1);
        EXPECT_EQ(0, std::memcmp(px, c.out, 4)) << c.name << ": " << int(px[0]) << "," << int(px[1]) << ","
                                                << int(px[2]) << "," << int(px[3]);
        // ...and through a PNG on the decoding path.
        std::string png = test::encodePng({c.in[0], c.in[1], c.in[2], c.in[3]}, 1, 1);
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(decodeImagePremultiplied(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(), rgba, w, h))
            << c.name;
        ASSERT_EQ(1, w);
        ASSERT_EQ(1, h);
        EXPECT_EQ(0, std::memcmp(rgba.data(), c.out, 4)) << c.name << " (png)";
    }
}

// Straight-alpha pixels and what c = (c * a + 127) / 255, worked out a byte
// at a time, makes of them.
struct PremulSheet {
    std::vector<std::uint8_t> px, expected;
    void add(unsigned v, unsigned a) {
        const std::uint8_t in[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(255 - v),
                                    static_cast<std::uint8_t>(v ^ 0x5Au), static_cast<std::uint8_t>(a)};
        px.insert(px.end(), in, in + 4);
        for (int c = 0; c < 3; ++c) expected.push_back(static_cast<std::uint8_t>((in[c] * a + 127) / 255));
        expected.push_back(static_cast<std::uint8_t>(a));
    }
    std::string firstWrong() const {
        for (std::size_t i = 0; i < px.size(); ++i)
            if (px[i] != expected[i])
                return "pixel " + std::to_string(i / 4) + " channel " + std::to_string(i % 4) + ": " +
                       std::to_string(px[i]) + " for " + std::to_string(expected[i]);
        return "";
    }
};

// Every colour value under every alpha, the three channels carrying
// different values. Laid out alpha-major the clear and the opaque pixels
// come in runs of 256; value-major every clear pixel stands alone between an
// opaque one and a partly covered one, so both ends of every run are
// crossed, and that layout goes in two calls, of 3 pixels and of the rest, so
// that neither count is a multiple of four and the second starts off the
// first's grid.
TEST(ImageDecode, PremultiplicationMatchesTheByteFormulaForEveryValueAndAlpha) {
    for (bool alphaMajor : {true, false}) {
        PremulSheet sheet;
        for (unsigned outer = 0; outer < 256; ++outer)
            for (unsigned inner = 0; inner < 256; ++inner)
                sheet.add(alphaMajor ? inner : outer, alphaMajor ? outer : inner);
        if (alphaMajor) {
            premultiplyAlpha(sheet.px.data(), sheet.px.size() / 4);
        } else {
            premultiplyAlpha(sheet.px.data(), 3);
            premultiplyAlpha(sheet.px.data() + 3 * 4, sheet.px.size() / 4 - 3);
        }
        EXPECT_EQ(sheet.firstWrong(), "") << (alphaMajor ? "alpha-major" : "value-major");
    }
}

// Every alpha at each place of a group of four pixels whose other three are
// all opaque, or all clear: a pixel that differs from its neighbours is
// premultiplied wherever it stands among them.
TEST(ImageDecode, PremultiplicationTreatsEachPixelAmongOpaqueOrClearNeighbours) {
    PremulSheet sheet;
    for (unsigned neighbour : {255u, 0u})
        for (unsigned place = 0; place < 4; ++place)
            for (unsigned a = 0; a < 256; ++a)
                for (unsigned k = 0; k < 4; ++k) sheet.add((a * 7 + k * 61) & 255u, k == place ? a : neighbour);
    premultiplyAlpha(sheet.px.data(), sheet.px.size() / 4);
    EXPECT_EQ(sheet.firstWrong(), "");
}

TEST(ImageDecode, JpegDecodesToOpaqueRgba) {
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < 16 * 8; ++i) rgb.insert(rgb.end(), {200, 40, 40});
    std::string jpg = test::encodeJpeg(rgb, 16, 8);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(decodeImagePremultiplied(reinterpret_cast<const std::uint8_t*>(jpg.data()), jpg.size(), rgba, w, h));
    EXPECT_EQ(16, w);
    EXPECT_EQ(8, h);
    ASSERT_EQ(16u * 8u * 4u, rgba.size());
    EXPECT_EQ(255, rgba[3]);
    EXPECT_NEAR(200, rgba[0], 6);
}

TEST(ImageDecode, BadInputIsRefusedWithAReason) {
    std::string png = test::solidPng(4, 4, 1, 2, 3, 255);
    // An IHDR claiming 20000 x 20000: refused from the header alone.
    std::string huge = png;
    const std::uint8_t dims[8] = {0, 0, 0x4e, 0x20, 0, 0, 0x4e, 0x20};
    std::memcpy(huge.data() + 16, dims, 8);
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "not an image at all"},
        {"truncated png", png.substr(0, png.size() / 2)},
        {"oversized header", huge},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> rgba;
        int w = -1, h = -1;
        std::string why;
        EXPECT_FALSE(decodeImagePremultiplied(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size(),
                                              rgba, w, h, &why))
            << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
}

TEST(ImageDecode, HalvingAveragesBlocksAndDropsOddEdges) {
    struct Case {
        int w, h, ew, eh;
    } sizes[] = {{361, 361, 180, 180}, {4, 2, 2, 1}, {3, 5, 1, 2}, {1, 8, 1, 8}, {8, 1, 8, 1}};
    for (const auto& c : sizes) {
        AssetResult r;
        r.width = c.w;
        r.height = c.h;
        r.scale = 2.0f;
        r.data.assign(static_cast<std::size_t>(c.w * c.h * 4), 9);
        r.halve();
        EXPECT_EQ(c.ew, r.width) << c.w << "x" << c.h;
        EXPECT_EQ(c.eh, r.height) << c.w << "x" << c.h;
        EXPECT_EQ(static_cast<std::size_t>(c.ew * c.eh * 4), r.data.size());
        EXPECT_EQ(2.0f, r.scale);
    }
    // Each channel is the truncated mean of its 2x2 block.
    AssetResult r;
    r.width = 2;
    r.height = 2;
    r.data = {10, 0, 255, 1, 11, 0, 255, 2, 12, 3, 255, 3, 13, 0, 254, 255};
    r.halve();
    ASSERT_EQ(4u, r.data.size());
    EXPECT_EQ(11, r.data[0]);   // 46 / 4 = 11.5
    EXPECT_EQ(0, r.data[1]);    // 3 / 4
    EXPECT_EQ(254, r.data[2]);  // 1019 / 4 = 254.75
    EXPECT_EQ(65, r.data[3]);   // 261 / 4
}

} // namespace
} // namespace qz
