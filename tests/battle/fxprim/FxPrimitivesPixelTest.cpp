// The effect primitives drawn through the real renderer: glows, beams, arcs,
// rings, zigzags, sparkles and solid quads land where and in the colour they
// are asked for, and invisible work draws nothing at all.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/fx/FxPrimitives.h"
#include "tests/battle/fxprim/FxFixture.h"

namespace qz::test {
namespace {

// Draws one primitive, or a few, per frame through the fixture's draw() and then reads single
// pixels and the quad count from that frame. The fixture subtracts its own background quad, so a
// count of 0 proves that nothing was submitted, which a black pixel alone could not. Each draw()
// replaces the stored pixels and count, so whatever a later comparison needs must be copied first.
// Colours are given by pointer, and this one sits at namespace scope so that lambdas without a
// capture can take its address.
constexpr FxRgb kFxWhite{255, 255, 255};

TEST_F(FxTest, GlowColourFadeAndBlending) {
    struct Case {
        const char* what;
        float rx, ry;
        FxRgb rgb;
        float alpha;
        bool additive;
        FxPx centre;  // over black
        int quads;
    };
    // The glow cell peaks just below full strength (about 0.95); normal
    // blending fades the colour once here and once more in the renderer.
    const Case cases[] = {
        {"additive ice", 40, 30, {159, 227, 255}, 1.0f, true, {151, 216, 242}, 1},
        {"alpha above 1 draws like 1", 40, 30, {159, 227, 255}, 1.7f, true, {151, 216, 242}, 1},
        {"additive half", 40, 30, kFxWhite, 0.5f, true, {121, 121, 121}, 1},
        {"normal half", 40, 30, kFxWhite, 0.5f, false, {60, 60, 60}, 1},
        {"no width", 0, 10, kFxWhite, 1.0f, true, {0, 0, 0}, 0},
        {"no alpha", 40, 30, kFxWhite, 0.0f, true, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        draw([&] { drawFxGlow(canvas(), 160, 120, c.rx, c.ry, &c.rgb, c.alpha, c.additive); });
        EXPECT_EQ(quads, c.quads) << c.what;
        const FxPx p = at(160, 120);
        EXPECT_NEAR(p.r, c.centre.r, 10) << c.what;
        EXPECT_NEAR(p.g, c.centre.g, 10) << c.what;
        EXPECT_NEAR(p.b, c.centre.b, 10) << c.what;
        // The ellipse ends at its radii.
        EXPECT_EQ(at(160 + 45, 120).r, 0) << c.what;
        // The samples lie 5 pixels outside the radii of 40 and 30, so a glow spilling over its
        // ellipse shows up here.
        EXPECT_EQ(at(160, 120 + 35).r, 0) << c.what;
    }
}

TEST_F(FxTest, EffectScaleMovesAndGrowsEverything) {
    draw([&] { drawFxGlow(canvas(2.0f), 50, 40, 20, 20, &kFxWhite, 1.0f, true); });
    EXPECT_GT(at(100, 80).r, 200) << "centre at twice the battle position";
    // The radius of 20 becomes 40 pixels. A sample 30 pixels out is lit only if the radius was
    // scaled along with the position.
    EXPECT_GT(at(100 + 30, 80).r, 10) << "radius doubled too";
    EXPECT_EQ(at(50, 40).r, 0);
}

TEST_F(FxTest, BeamsAreAdditiveBarsTurnedAlongTheirEnds) {
    draw([&] {
        drawFxBeam(canvas(), 160, 60, 160, 180, 4, &kFxWhite, 1.0f);  // vertical: turned a quarter
        // Its length is 0.005, from a 3-4-5 triangle of thousandths, so the one quad counted below
        // belongs to the vertical beam.
        drawFxBeam(canvas(), 20, 20, 20.003f, 20.004f, 4, &kFxWhite, 1.0f);
    });
    EXPECT_EQ(quads, 1) << "a beam shorter than 0.01 units draws nothing";
    EXPECT_GT(at(160, 120).r, 240);
    EXPECT_GT(at(160, 65).r, 240);
    EXPECT_EQ(at(160, 55).r, 0) << "ends where asked";
    EXPECT_EQ(at(166, 120).r, 0) << "4 units wide";
    // Two faded beams crossing add up.
    const FxRgb red{200, 0, 0};
    draw([&] {
        drawFxBeam(canvas(), 100, 120, 220, 120, 6, &red, 0.5f);
        drawFxBeam(canvas(), 160, 60, 160, 180, 6, &red, 0.5f);
    });
    // At x 130 there is just the level beam, 200 x 0.5 = 100. At the crossing both add up to 200,
    // where normal blending would stay below that.
    EXPECT_NEAR(at(130, 120).r, 100, 3);
    EXPECT_NEAR(at(160, 120).r, 200, 4) << "additive";
    EXPECT_EQ(at(130, 120).g, 0);
}

TEST_F(FxTest, SegmentCountsOfLineShapes) {
    struct Case {
        const char* what;
        // A plain function pointer keeps the table simple, but the lambdas can then capture
        // nothing, so the canvas is handed in as an argument.
        void (*body)(const FxCanvas&);
        int quads;
    };
    // One segment is one quad here. The fire zigzag draws its four segments in three layers, hence
    // 12, and a ring costs the same 69 as an arc over a full turn.
    const Case cases[] = {
        {"arc over 0.1 rad", [](const FxCanvas& c) { drawFxArc(c, 160, 120, 50, 20, 0.0f, 0.1f, 2, &kFxWhite, 1.0f); }, 3},
        {"arc over a full turn", [](const FxCanvas& c) { drawFxArc(c, 160, 120, 50, 20, 0.0f, 6.2831853f, 2, &kFxWhite, 1.0f); }, 69},
        {"ring", [](const FxCanvas& c) { drawFxRing(c, 160, 120, 50, &kFxWhite, 1.0f, 2); }, 69},
        {"ring of no radius", [](const FxCanvas& c) { drawFxRing(c, 160, 120, 0, &kFxWhite, 1.0f, 2); }, 0},
        {"zigzag of one segment", [](const FxCanvas& c) { drawFxZigzag(c, 40, 120, 280, 120, &kFxWhite, 1.0f, 2, 3, 30, 1); }, 1},
        {"zigzag of five", [](const FxCanvas& c) { drawFxZigzag(c, 40, 120, 280, 120, &kFxWhite, 1.0f, 2, 3, 30, 5); }, 5},
        {"fire zigzag: three layers", [](const FxCanvas& c) { drawFxFireZigzag(c, 40, 120, 280, 120, 1.0f, 2, 3, 30, 4); }, 12},
        {"sparkle", [](const FxCanvas& c) { drawFxSparkle(c, 160, 120, 20, &kFxWhite, 1.0f); }, 3},
        {"faded out", [](const FxCanvas& c) { drawFxSparkle(c, 160, 120, 20, &kFxWhite, 0.0f); }, 0},
    };
    for (const Case& c : cases) {
        draw([&] { c.body(canvas()); });
        EXPECT_EQ(quads, c.quads) << c.what;
    }
}

TEST_F(FxTest, RingLiesOnTheGroundAndZigzagKeepsItsShape) {
    draw([&] { drawFxRing(canvas(), 160, 120, 100, &kFxWhite, 1.0f, 3); });
    EXPECT_GT(at(259, 120).r, 150) << "right end of the ring";
    // The radius of 100 times 0.3 puts the front edge at y 150, and the sample sits one pixel
    // inside it.
    EXPECT_GT(at(160, 149).r, 150) << "front of the ring, squashed to 0.3";
    EXPECT_EQ(at(160, 120).r, 0) << "open in the middle";
    // Channels cannot be negative, so a sum of 0 means both pixels are black. The back edge is
    // near y 90, which puts one sample inside the ring and the other beyond it.
    EXPECT_EQ(at(160, 100).r + at(160, 80).r, 0);
    // The same seed draws the same jagged line; another seed moves it.
    draw([&] { drawFxZigzag(canvas(), 40, 120, 280, 120, &kFxWhite, 1.0f, 2, 7, 60, 6); });
    const std::vector<std::uint8_t> first = pixels;
    draw([&] { drawFxZigzag(canvas(), 40, 120, 280, 120, &kFxWhite, 1.0f, 2, 7, 60, 6); });
    EXPECT_EQ(first, pixels);
    draw([&] { drawFxZigzag(canvas(), 40, 120, 280, 120, &kFxWhite, 1.0f, 2, 8, 60, 6); });
    EXPECT_NE(first, pixels);
    // Adding two neighbouring pixels allows for the way the line's end at x 280 falls on the pixel
    // grid.
    EXPECT_GT(at(279, 120).r + at(278, 120).r, 300) << "the last point is the exact end";
}

TEST_F(FxTest, SolidQuadFadesItsColourAndClampsChannels) {
    struct Case {
        const char* what;
        // The channels are plain integers so that a row can ask for 300 and see it clamped to 255
        // rather than wrapped to 44.
        int r, g, b;
        float alpha;
        FxPx expected;
    };
    // Normal blending of the faded colour: RGB x e, then x e again.
    const Case cases[] = {
        {"opaque", 200, 100, 50, 1.0f, {200, 100, 50}},
        {"alpha 2 is full colour", 200, 100, 50, 2.0f, {200, 100, 50}},
        {"red above 255 clamps", 300, 0, 0, 1.0f, {255, 0, 0}},
        {"half", 200, 100, 50, 0.5f, {50, 25, 12}},
        {"invisible", 200, 100, 50, 0.0f, {0, 0, 0}},
    };
    // The corners run around the outline, not row by row; the triangle further down keeps that
    // order.
    const float xs[4] = {100, 220, 220, 100}, ys[4] = {80, 80, 160, 160};
    for (const Case& c : cases) {
        draw([&] { drawFxQuad(canvas(), xs, ys, c.r, c.g, c.b, c.alpha); });
        const FxPx p = at(160, 120);
        EXPECT_NEAR(p.r, c.expected.r, 2) << c.what;
        EXPECT_NEAR(p.g, c.expected.g, 2) << c.what;
        EXPECT_NEAR(p.b, c.expected.b, 2) << c.what;
        EXPECT_EQ(at(90, 120).r, 0) << c.what;
    }
    // A triangle repeats a corner.
    const float tx[4] = {100, 220, 220, 100}, ty[4] = {160, 160, 160, 40};
    draw([&] { drawFxQuad(canvas(), tx, ty, 255, 255, 255, 1.0f); });
    EXPECT_GT(at(110, 150).r, 200);
    EXPECT_EQ(at(210, 60).r, 0) << "above the slanted edge";
}

}  // namespace
}  // namespace qz::test
