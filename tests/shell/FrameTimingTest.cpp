// Frame timing rules: elapsed-time clamp, slow-frame lines, pacing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "app/shell/FrameTiming.h"

namespace {

// Runs the frame loop's timing rules over tables of cases, with every time passed in as a number,
// so no result depends on a real clock. The rules cover the length of a game step, the parsing of
// the rate and cap texts, the log lines for slow frames and the waits between frames. Only the
// pacing rule carries state: capWaitMs reads and updates the caller's aim from one frame to the
// next.
TEST(FrameSeconds, ClampedToAQuarterSecondAndNeverNegative) {
    struct Case { double in, out; };
    // NaN needs a row of its own, because it compares false with everything and can slip through a
    // plain minimum and maximum.
    const Case cases[] = {{0.016, 0.016}, {0.25, 0.25}, {0.2500001, 0.25}, {3.0, 0.25},
                          {0.0, 0.0},     {-1.0, 0.0},  {std::numeric_limits<double>::quiet_NaN(), 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_DOUBLE_EQ(qz::clampFrameSeconds(c.in), c.out);
    }
}

TEST(ClockRate, OnlyANumberFromOneToSixteenIsTaken) {
    struct Case { const char* text; std::optional<double> rate; };
    // The whole text must be a number, so "4x" is refused despite its valid start. "nan" has to be
    // refused as well, though it is neither below 1 nor above 16.
    const Case cases[] = {{"4", 4.0},         {"1", 1.0},          {"16", 16.0},         {"2.5", 2.5},
                          {nullptr, std::nullopt}, {"", std::nullopt}, {"0", std::nullopt}, {"0.5", std::nullopt},
                          {"-4", std::nullopt}, {"16.01", std::nullopt}, {"4x", std::nullopt}, {"x4", std::nullopt},
                          {"nan", std::nullopt}, {"inf", std::nullopt}, {"1e3", std::nullopt}, {" ", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        EXPECT_EQ(qz::clockRateFrom(c.text), c.rate);
    }
}

TEST(TestFrameCap, OnlyAWholeNumberFromOneToTheNoCapValueIsTaken) {
    struct Case { const char* text; std::optional<int> cap; };
    // "1e1" is refused although it equals 10 as a floating-point number, and the twenty-digit
    // text, too large for an int, gives no value instead of a wrapped one.
    const Case cases[] = {{"10", 10},          {"1", 1},           {"120", 120},        {"8", 8},
                          {nullptr, std::nullopt}, {"", std::nullopt}, {"0", std::nullopt}, {"121", std::nullopt},
                          {"-10", std::nullopt}, {"10.5", std::nullopt}, {"10x", std::nullopt}, {"x10", std::nullopt},
                          {" ", std::nullopt},  {"1e1", std::nullopt}, {"99999999999999999999", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        EXPECT_EQ(qz::fpsCapFrom(c.text), c.cap);
    }
}

TEST(TestFrameCap, ReplacesTheSettingsCapOnlyWhenGiven) {
    struct Case { int game; std::optional<int> test; int loop; };
    // The test's cap wins in both directions: 10 lowers a setting of 20, and 120 lifts it.
    const Case cases[] = {{60, std::nullopt, 60}, {20, std::nullopt, 20}, {120, std::nullopt, 120},
                          {20, 10, 10},           {60, 8, 8},            {20, 120, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.game << " / " << (c.test ? *c.test : -1));
        EXPECT_EQ(qz::loopFpsCap(c.game, c.test), c.loop);
    }
}

TEST(ClockRate, ScalesTheClampedFrameTime) {
    struct Case { double wall, rate, game; };
    // The clamp comes before the rate: 3.0 s is cut to 0.25 and then multiplied by 4, giving 1.0.
    // In the other order no step could exceed 0.25.
    const Case cases[] = {{0.016, 1.0, 0.016}, {0.016, 4.0, 0.064}, {0.25, 4.0, 1.0},
                          {3.0, 4.0, 1.0},     {-1.0, 8.0, 0.0},    {std::numeric_limits<double>::quiet_NaN(), 4.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wall << " x" << c.rate);
        EXPECT_DOUBLE_EQ(qz::gameFrameSeconds(c.wall, c.rate), c.game);
    }
}

TEST(SlowFrameLines, HitchOnlyWhenAskedAndOverFortyMs) {
    struct Case { double gap; bool hitchLog; std::optional<std::string> line; };
    // The limit is strict and is applied before rounding: 40.0 gives no line, while 40.6 does and
    // is printed as 41.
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
    // The total alone decides, so the same parts serve every row. Both limits are strict: 60.0 and
    // 30.0 stay silent.
    const Case cases[] = {{61.8, false, true}, {60.0, false, false}, {45.0, false, false},
                          {45.0, true, true},  {30.0, true, false},  {30.5, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.work);
        auto line = qz::slowFrameLine(c.work, parts, c.hitchLog);
        ASSERT_EQ(line.has_value(), c.logged);
    }
    // Each figure is rounded by itself: 61.8 to 62, 40.2 to 40 and 9.6 to 10.
    EXPECT_EQ(qz::slowFrameLine(61.8, parts, false),
              std::optional<std::string>("TRAVADA 62 ms: jogo 40 ms | telas 12 ms | desenho 10 ms"));
}

TEST(Pacing, StallSleepsThenTheCapWhere120MeansNone) {
    // The first flag outranks the second, which only chooses between 0 and 16 ms when the first is
    // off.
    EXPECT_EQ(qz::stallSleepMs(true, true), 50);
    EXPECT_EQ(qz::stallSleepMs(true, false), 50);
    EXPECT_EQ(qz::stallSleepMs(false, false), 16);
    EXPECT_EQ(qz::stallSleepMs(false, true), 0);

    struct Case { int cap; double elapsed; double wait; };
    // A cap of 20 allows 50 ms a frame, so 10 ms of work leaves 40 to wait. At 30 the period is
    // about 33.3 ms, so a frame of 40 ms waits zero, not a negative time.
    const Case cases[] = {
        {120, 1.0, 0.0},  {200, 1.0, 0.0},   {0, 1.0, 0.0},    {-5, 1.0, 0.0},
        {60, 6.0, 1000.0 / 60 - 6.0},        {20, 10.0, 40.0}, {30, 40.0, 0.0},
        {119, 0.0, 1000.0 / 119},            {60, 1000.0 / 60, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cap << " " << c.elapsed);
        double aim = 0;  // a first frame: no schedule yet
        EXPECT_NEAR(qz::capWaitMs(c.cap, 500.0, 500.0 + c.elapsed, aim), c.wait, 1e-9);
    }
}

// Frames of 5 ms of work whose sleeps wake late or are cut to whole
// milliseconds: the aims keep one period apart, so the frame rate stays at the
// cap instead of drifting below it; a long stall starts a new schedule.
TEST(Pacing, LateWakesAreMadeUpByTheNextWait) {
    struct Case { const char* name; double wakeError; };
    const Case cases[] = {{"late by 1.5 ms", 1.5}, {"cut to whole ms", -0.9}, {"exact", 0.0}};
    const double period = 1000.0 / 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double aim = 0, start = 1000.0;
        const double first = start;
        for (int frame = 0; frame < 600; ++frame) {
            const double wait = qz::capWaitMs(60, start, start + 5.0, aim);
            ASSERT_GE(wait, 0.0);
            // With a wake 1.5 ms late, the second frame starts at about 18.2 ms instead of 16.7.
            // Its aim stays at 33.3, so it waits about 10.2 ms instead of 11.7.
            double next = start + 5.0 + wait + c.wakeError;
            // A sleep cut short cannot end before it began.
            if (next < start + 5.0) next = start + 5.0;
            start = next;
        }
        // One leftover error of 1.5 ms spread over 600 frames is 0.0025 ms, within the tolerance;
        // an error repeated in every frame would miss it by far.
        EXPECT_NEAR((start - first) / 600, period, 0.01);
    }
    double aim = 0;
    qz::capWaitMs(60, 1000.0, 1005.0, aim);
    // Half a second behind its aim: waits a whole period from now, not zero
    // for the next thirty frames.
    EXPECT_NEAR(qz::capWaitMs(60, 1500.0, 1505.0, aim), period - 5.0, 1e-9);
    // A frame without a cap also clears the aim to 0, the value for no schedule, so a cap set
    // later does not chase an old one.
    EXPECT_NEAR(qz::capWaitMs(120, 1600.0, 1605.0, aim), 0.0, 1e-9);
    EXPECT_EQ(aim, 0.0);
}

}  // namespace
