// The numeric helpers, the palette, the jagged path and the heartbeat curves
// of the battle effects: values the shapes rely on to look the same on every
// frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/fx/FxPrimitives.h"
#include "battle/fx/FxShapes.h"

namespace qz::test {
namespace {

// Feeds fixed inputs to free helper functions and compares the numbers they return, so no game,
// window or renderer is involved. Most tests walk a small table and stream the input into the
// failure text, which tells the rows apart. Broken input is part of what is checked: NaN, a zero
// period and a line of zero length must still give finite results. Values that depend on a seed
// are compared exactly between calls, because a shape redrawn from its seed each frame would
// flicker if they moved.
TEST(FxMath, HashIsStableAndInUnitRange) {
    for (float x : {-1000.5f, -3.0f, 0.0f, 0.25f, 1.0f, 7.0f, 31.0f, 12345.0f}) {
        const float h = fxHash(x);
        EXPECT_GE(h, 0.0f) << x;
        EXPECT_LT(h, 1.0f) << x;
        EXPECT_EQ(h, fxHash(x)) << "same seed, same value";
    }
    EXPECT_NE(fxHash(1.0f), fxHash(2.0f));
    EXPECT_EQ(fxHash(0.0f), 0.0f);
    EXPECT_EQ(fxHash(NAN), 0.0f) << "a broken seed gives a usable value";
}

TEST(FxMath, ClampsAndSmoothstep) {
    struct Case {
        float x, c01, smooth;
        int byte;
    };
    // Smoothstep is 3x² - 2x³ on the clamped input, so 0.25 gives 0.1875 - 0.03125 = 0.15625. The
    // byte column cuts the fraction off instead of rounding: 0.5 gives 0 and 254.9 gives 254. NaN
    // has to end at 0 in all three columns.
    const Case cases[] = {
        {-2.0f, 0.0f, 0.0f, 0},   {0.0f, 0.0f, 0.0f, 0},      {0.5f, 0.5f, 0.5f, 0},
        {0.25f, 0.25f, 0.15625f, 0}, {1.0f, 1.0f, 1.0f, 1},   {3.0f, 1.0f, 1.0f, 3},
        {254.9f, 1.0f, 1.0f, 254}, {300.0f, 1.0f, 1.0f, 255}, {NAN, 0.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(clamp01(c.x), c.c01) << c.x;
        EXPECT_NEAR(smoothstep01(c.x), c.smooth, 1e-6f) << c.x;
        EXPECT_EQ(clampByte(c.x), c.byte) << c.x;
    }
}

TEST(FxMath, BezierAndLocalFrame) {
    const FxPoint a{0, 0}, b{10, 20}, c{20, 0};
    EXPECT_FLOAT_EQ(bezier2(a, b, c, 0.0f).x, 0.0f);
    EXPECT_FLOAT_EQ(bezier2(a, b, c, 1.0f).x, 20.0f);
    EXPECT_FLOAT_EQ(bezier2(a, b, c, 0.5f).x, 10.0f);
    EXPECT_FLOAT_EQ(bezier2(a, b, c, 0.5f).y, 10.0f) << "half way to the control point";
    // A quarter turn maps the local x axis onto screen y, then scales.
    const FxFrame f{100.0f, 50.0f, 0.0f, 1.0f, 2.0f};
    // The frame holds the origin (100, 50), cosine 0, sine 1 and scale 2. The scale applies after
    // the origin is added: (10, 0) turns to (0, 10), moves to (100, 60) and ends at (200, 120).
    const FxPoint p = f.toScreen(10.0f, 0.0f);
    EXPECT_FLOAT_EQ(p.x, 200.0f);
    EXPECT_FLOAT_EQ(p.y, 120.0f);
    const FxPoint q = f.toScreen(0.0f, 10.0f);
    EXPECT_FLOAT_EQ(q.x, 180.0f);
    EXPECT_FLOAT_EQ(q.y, 100.0f);
}

TEST(FxPalette, RampsAndPaletteEntries) {
    struct Case {
        const FxRgb* got;
        int r, g, b;
    };
    // Palette indices wrap over 19 entries in both directions: 19 is entry 0 again and -1 is entry
    // 18. The ramps must return a usable pointer even for index 9, because the loop dereferences
    // it unchecked.
    const Case cases[] = {
        {fxRamp(FxRamp::Ember, 0), 255, 244, 214},  {fxRamp(FxRamp::Ice, 1), 159, 227, 255},
        {fxRamp(FxRamp::Gold, 3), 0, 0, 0},         {fxRamp(FxRamp::Venom, 3), 176, 107, 255},
        {fxRamp(FxRamp::Sunset, 3), 170, 60, 10},   {fxRamp(FxRamp::Crimson, 9), 122, 10, 20},
        {paletteColor(0), 108, 200, 255},           {paletteColor(3), 201, 155, 255},
        {paletteColor(18), 90, 122, 168},           {paletteColor(19), 108, 200, 255},
        {paletteColor(-1), 90, 122, 168},           {paletteColor(13), 155, 77, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got->r, c.r);
        EXPECT_EQ(c.got->g, c.g);
        EXPECT_EQ(c.got->b, c.b);
    }
}

TEST(FxJaggedPath, PassesSplitEverySegmentAndKeepTheEnds) {
    std::vector<FxPoint> path;
    struct Case {
        int passes;
        std::size_t points;
        float amplitude;
    };
    // Each pass puts a midpoint into every segment, so n passes leave 2^n + 1 points, and
    // multiplies the amplitude by 0.55. Three passes give 9 points and 20 x 0.55³, about 3.33,
    // which is the value returned.
    const Case cases[] = {{0, 2, 20.0f}, {1, 3, 11.0f}, {3, 9, 20.0f * 0.55f * 0.55f * 0.55f}, {5, 33, 20.0f * std::pow(0.55f, 5.0f)}};
    for (const Case& c : cases) {
        const float amp = buildJaggedPath(10, 20, 110, 20, 4.0f, 20.0f, c.passes, path);
        ASSERT_EQ(path.size(), c.points) << c.passes;
        EXPECT_NEAR(amp, c.amplitude, 1e-4f) << c.passes;
        EXPECT_FLOAT_EQ(path.front().x, 10.0f);
        EXPECT_FLOAT_EQ(path.back().x, 110.0f);
        EXPECT_FLOAT_EQ(path.back().y, 20.0f);
        // Points advance along the line; the first midpoint sits at the middle.
        if (c.passes <= 3) {
            for (std::size_t i = 1; i < path.size(); ++i) {
                EXPECT_GT(path[i].x, path[i - 1].x) << c.passes << " @" << i;
            }
        }
        if (c.passes > 0) {
            // The point count is odd after a pass, so size / 2 is the midpoint of the first split,
            // for example index 16 of 33. The line is level, so the offset goes into y and x stays
            // at 60.
            EXPECT_FLOAT_EQ(path[path.size() / 2].x, 60.0f);
            EXPECT_LE(std::fabs(path[path.size() / 2].y - 20.0f), 10.0f) << "within half the amplitude";
        }
    }
    // The same seed gives the same path; another seed another one.
    std::vector<FxPoint> again, other;
    // The path still holds the last table row, seed 4 with five passes, and both new paths have to
    // use five passes too for the index-by-index comparison to fit.
    buildJaggedPath(10, 20, 110, 20, 4.0f, 20.0f, 5, again);
    buildJaggedPath(10, 20, 110, 20, 5.0f, 20.0f, 5, other);
    for (std::size_t i = 0; i < path.size(); ++i) EXPECT_EQ(path[i].y, again[i].y);
    bool differs = false;
    for (std::size_t i = 0; i < path.size(); ++i) differs |= path[i].y != other[i].y;
    EXPECT_TRUE(differs);
    // Coinciding ends still give finite points.
    buildJaggedPath(5, 5, 5, 5, 1.0f, 8.0f, 2, path);
    ASSERT_EQ(path.size(), 5u);
    for (const FxPoint& p : path) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(FxHeartbeat, PulseAndTrace) {
    EXPECT_NEAR(heartbeatPulse(0.04f, 1.0f), 1.3f, 0.005f);
    EXPECT_NEAR(heartbeatPulse(0.3f, 1.0f), 1.18f, 0.005f);
    // 2.04 and -0.96 both fall on phase 0.04 of a period of 1, where the first and stronger beat
    // peaks.
    EXPECT_NEAR(heartbeatPulse(2.04f, 1.0f), 1.3f, 0.005f) << "repeats every period";
    EXPECT_NEAR(heartbeatPulse(-0.96f, 1.0f), 1.3f, 0.005f) << "negative times wrap forward";
    EXPECT_NEAR(heartbeatPulse(0.65f, 1.0f), 1.0f, 0.005f) << "rest between beats";
    EXPECT_TRUE(std::isfinite(heartbeatPulse(1.0f, 0.0f)));
    struct Case {
        float x, y;
    };
    const Case cases[] = {{0.0f, 0.0f},     {0.13f, -6.0f}, {0.15f, 0.0f}, {0.17f, 14.0f},
                          {0.18f, -34.0f},  {0.195f, 18.0f}, {0.21f, 0.0f}, {0.3f, 0.0f},
                          {0.17f + 1.0f / 3.0f, 14.0f}};
    for (const Case& c : cases) EXPECT_NEAR(ecgOffset(c.x), c.y, 1e-4f) << c.x;
    // The dip after the spike is a half sine of depth 7.
    EXPECT_NEAR(ecgOffset((0.64f + 0.06f) / 3.0f), -7.0f, 0.01f);
}

}  // namespace
}  // namespace qz::test
