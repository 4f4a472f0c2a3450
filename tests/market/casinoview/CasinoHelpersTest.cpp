// The casino's number, easing, random-range and style helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "market/casino/CasinoHelpers.h"
#include "market/casino/CasinoState.h"

namespace qz::test {
namespace {

// Rounding comes before trailing zeros are dropped, so 2.999999 reads "3" while 2.25 keeps both
// decimals; large values stay out of exponent form and NaN reads "0".
TEST(CasinoHelpers, NumberText) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{10, "10"},       {2.5, "2.5"},      {2.25, "2.25"}, {2.999999, "3"},   {0.1, "0.1"},
                 {-1.5, "-1.5"},   {0, "0"},          {1500, "1500"}, {2.0000000001, "2"}, {-0.5, "-0.5"},
                 {1e6 + 0.5, "1000000.5"}, {NAN, "0"}};
    for (const auto& c : cases) EXPECT_EQ(casinoNumberText(c.value), c.text) << c.value;
}

TEST(CasinoHelpers, CubicBezierEase) {
    // Both control points lie on the diagonal, so the curve is the straight line y = x.
    EXPECT_NEAR(cubicBezierEase(0, 0, 1, 1, 0.5), 0.5, 1e-9);
    EXPECT_NEAR(cubicBezierEase(0.2, 0, 0.15, 1.08, 1), 1.0, 1e-9);
    EXPECT_NEAR(cubicBezierEase(0.2, 0, 0.15, 1.08, 0), 0.0, 1e-9);
    // The landing bounce overshoots 1 on its way.
    double top = 0;
    // The first control point's y of 1.6 pulls the curve above its end value partway.
    for (int i = 0; i <= 100; ++i) top = std::max(top, cubicBezierEase(0.3, 1.6, 0.5, 1, i / 100.0));
    EXPECT_GT(top, 1.05);
    // Outside 0..1 the search ends at the nearer end.
    EXPECT_NEAR(cubicBezierEase(0.2, 0, 0.15, 1.08, 1.7), 1.0, 1e-6);
    EXPECT_NEAR(cubicBezierEase(0.2, 0, 0.15, 1.08, -0.3), 0.0, 1e-6);
}

TEST(CasinoHelpers, PulseRandomRangeAndBox) {
    EXPECT_NEAR(pulse01(0), 0, 1e-12);
    EXPECT_NEAR(pulse01(0.5), 1, 1e-12);
    EXPECT_NEAR(pulse01(3), 0, 1e-12);
    EXPECT_NEAR(pulse01(0.25), 0.5, 1e-12);

    // Equal seeds let b replay the draws a consumes; the two stay in step only while randRange
    // takes exactly one draw per call.
    std::mt19937 a(7), b(7);
    for (int i = 0; i < 50; ++i) {
        const float v = randRange(a, -30.0f, 30.0f);
        // The top 24 bits give u from 0 to 1 - 2^-24, so the largest result is about 3.6e-6 under
        // 30, wider than the float step there, and never rounds up to 30.
        const double u = static_cast<double>(b() >> 8) * std::ldexp(1.0, -24);
        EXPECT_FLOAT_EQ(v, static_cast<float>(-30.0 + 60.0 * u));
        EXPECT_GE(v, -30.0f);
        EXPECT_LT(v, 30.0f);
    }

    EXPECT_EQ(boxStyleFixed2(-9.042856f, 145.85715f, 216.18571f, 204.5857f),
              "left:-9.04dp; top:145.86dp; width:216.19dp; height:204.59dp;");
    EXPECT_EQ(boxStyleFixed2(0, 0, 1, 2), "left:0.00dp; top:0.00dp; width:1.00dp; height:2.00dp;");
}

}  // namespace
}  // namespace qz::test
