// Frame timing rules: elapsed-time clamp, slow-frame lines, pacing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "app/shell/FrameTiming.h"

namespace {

TEST(FrameSeconds, ClampedToAQuarterSecondAndNeverNegative) {
    struct Case { double in, out; };
    const Case cases[] = {{0.016, 0.016}, {0.25, 0.25}, {0.2500001, 0.25}, {3.0, 0.25},
                          {0.0, 0.0},     {-1.0, 0.0},  {std::numeric_limits<double>::quiet_NaN(), 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_DOUBLE_EQ(qz::clampFrameSeconds(c.in), c.out);
    }
}

TEST(SlowFrameLines, HitchOnlyWhenAskedAndOverFortyMs) {
    struct Case { double gap; bool hitchLog; std::optional<std::string> line; };
    const Case cases[] = {
        {41.0, true, "HITCH 41 ms"}, {40.0, true, std::nullopt}, {250.4, true, "HITCH 250 ms"},
        {500.0, false, std::nullopt}, {39.9, true, std::nullopt}, {40.6, true, "HITCH 41 ms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        EXPECT_EQ(qz::hitchLine(c.gap, c.hitchLog), c.line);
    }
}

TEST(SlowFrameLines, TravadaOverSixtyMsOrThirtyWithHitchLog) {
    const qz::FrameWork parts{40.2, 12.0, 9.6};
    struct Case { double work; bool hitchLog; bool logged; };
    const Case cases[] = {{61.8, false, true}, {60.0, false, false}, {45.0, false, false},
                          {45.0, true, true},  {30.0, true, false},  {30.5, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.work);
        auto line = qz::slowFrameLine(c.work, parts, c.hitchLog);
        ASSERT_EQ(line.has_value(), c.logged);
    }
    EXPECT_EQ(qz::slowFrameLine(61.8, parts, false),
              std::optional<std::string>("TRAVADA 62 ms: jogo 40 ms | telas 12 ms | desenho 10 ms"));
}

TEST(Pacing, StallSleepsThenTheCapWhere120MeansNone) {
    EXPECT_EQ(qz::stallSleepMs(true, true), 50);
    EXPECT_EQ(qz::stallSleepMs(true, false), 50);
    EXPECT_EQ(qz::stallSleepMs(false, false), 16);
    EXPECT_EQ(qz::stallSleepMs(false, true), 0);

    struct Case { int cap; double elapsed; double wait; };
    const Case cases[] = {
        {120, 1.0, 0.0},  {200, 1.0, 0.0},   {0, 1.0, 0.0},    {-5, 1.0, 0.0},
        {60, 6.0, 1000.0 / 60 - 6.0},        {20, 10.0, 40.0}, {30, 40.0, 0.0},
        {119, 0.0, 1000.0 / 119},            {60, 1000.0 / 60, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cap << " " << c.elapsed);
        EXPECT_NEAR(qz::capWaitMs(c.cap, c.elapsed), c.wait, 1e-9);
    }
}

}  // namespace
