// The pace of the hooks' scripts, frame by frame: when each step runs and
// when the picture before it is asked for, at a few frames a second.
#include "util/StepPace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr double kInterval = 1.5;

// A script of `steps` steps over frames `frame` game seconds apart from
// `start` (the first step due then). With `picture`, a due step first asks
// for its picture, never in the frame right after a step ran, and runs in the
// next frame. `held(t)`: the script is not free to run at t. `waits`: the
// steps that only wait. `pictureHeld(t)`: another picture is asked for at t,
// so this one waits. Returns the game time each step ran at.
std::vector<double> run(int steps, double start, double frame, bool picture, bool (*held)(double) = nullptr,
                        std::vector<bool> waits = {}, bool (*pictureHeld)(double) = nullptr) {
    qz::StepPace pace;
    pace.dueAt(start);
    std::vector<double> ran;
    bool armed = false, ranLast = false;
    for (int f = 0; f < 2000 && static_cast<int>(ran.size()) < steps; ++f) {
        const double t = start + f * frame;
        pace.frameAt(t, !(held && held(t)));
        const bool after = ranLast;
        ranLast = false;
        if (!pace.due(t)) continue;
        if (picture && !armed) {
            if (!after && !(pictureHeld && pictureHeld(t))) armed = true;
            continue;
        }
        armed = false;
        const std::size_t k = ran.size();
        ran.push_back(t);
        pace.ran(t, kInterval, k < waits.size() && waits[k]);
        ranLast = true;
    }
    return ran;
}

TEST(StepPace, StepsKeepTheirIntervalWhateverTheFramesAPictureTakes) {
    const struct {
        double frame;
        bool picture;
    } rows[] = {{0.25, true}, {0.25, false}, {0.5, true}, {0.4, true}, {0.6, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE("frames " + std::to_string(row.frame) + (row.picture ? " with pictures" : ""));
        const std::vector<double> ran = run(8, 10.0, row.frame, row.picture);
        ASSERT_EQ(ran.size(), 8u);
        for (std::size_t k = 1; k < ran.size(); ++k) {
            SCOPED_TRACE("step " + std::to_string(k));
            // An interval after the step before, less than a frame more: only
            // the frame it came due in, not the ones its picture took.
            EXPECT_GE(ran[k] - ran[k - 1], kInterval - row.frame - 1e-9);
            EXPECT_LT(ran[k] - ran[k - 1], kInterval + row.frame - 1e-9);
        }
    }
}

// Held (the step before still waits for its picture), the step comes due when
// the script is free again; a step that ran late leaves the next one an
// interval less a frame, and the script keeps its pace after that.
TEST(StepPace, AHeldStepCountsFromWhenTheScriptIsFreeAndLeavesTheNextAnIntervalLessAFrame) {
    const std::vector<double> ran = run(4, 20.0, 0.25, false, [](double t) { return t >= 21.0 && t < 23.0; });
    ASSERT_EQ(ran.size(), 4u);
    EXPECT_DOUBLE_EQ(ran[0], 20.0);
    EXPECT_DOUBLE_EQ(ran[1], 23.0) << "held past its time, it runs as soon as it is free";
    EXPECT_DOUBLE_EQ(ran[2], 24.5) << "an interval after it became free";
    EXPECT_DOUBLE_EQ(ran[3], 26.0);
}

TEST(StepPace, AStepWhosePictureWasHeldLeavesTheNextAnIntervalLessAFrame) {
    const std::vector<double> ran =
        run(4, 20.0, 0.25, true, nullptr, {}, [](double t) { return t >= 21.5 && t < 23.0; });
    ASSERT_EQ(ran.size(), 4u);
    EXPECT_DOUBLE_EQ(ran[1], 23.25) << "its picture in the first frame free of others, the step in the next";
    EXPECT_DOUBLE_EQ(ran[2], 24.75) << "its picture an interval less a frame after the late step";
    EXPECT_DOUBLE_EQ(ran[3], 26.25) << "then the interval again";
}

// A wait has no effect of its own: the step after it gets the whole interval
// from when the wait ended.
TEST(StepPace, TheStepAfterAWaitGetsTheWholeInterval) {
    const std::vector<double> ran = run(3, 30.0, 0.5, true, nullptr, {false, true, false});
    ASSERT_EQ(ran.size(), 3u);
    EXPECT_DOUBLE_EQ(ran[1] - ran[0], 1.5) << "due at 31.5, its picture in that frame, run at 32.0: the frame before";
    EXPECT_DOUBLE_EQ(ran[2] - ran[1], kInterval + 0.5) << "the whole interval from the wait, then its picture's frame";
}

}  // namespace
