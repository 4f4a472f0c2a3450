// Fingers into pointer phases and pinch.
#include <gtest/gtest.h>

#include <vector>

#include "app/shell/TouchTracker.h"

namespace {

using Kind = qz::TouchAction::Kind;
using Actions = std::vector<qz::TouchAction>;

qz::TouchAction ptr(Kind k, float x, float y) { return {k, x, y}; }
qz::TouchAction pinch(float r) { return {Kind::Pinch, 0, 0, r}; }
qz::TouchAction only(Kind k) { return {k}; }

TEST(TouchTracker, PrimaryFingerGivesPointerPhases) {
    qz::TouchTracker t;
    EXPECT_EQ(t.fingerDown(7, 10, 20), Actions{ptr(Kind::PointerDown, 10, 20)});
    EXPECT_EQ(t.fingerMotion(7, 15, 25), Actions{ptr(Kind::PointerMove, 15, 25)});
    EXPECT_EQ(t.fingerUp(7, 16, 26), Actions{ptr(Kind::PointerUp, 16, 26)});
    EXPECT_EQ(t.fingerCount(), 0);
    // Events of fingers never seen down are ignored.
    EXPECT_TRUE(t.fingerMotion(9, 1, 1).empty());
    EXPECT_TRUE(t.fingerUp(9, 1, 1).empty());
}

TEST(TouchTracker, SecondFingerPinchesWithRatioOfDistances) {
    qz::TouchTracker t;
    t.fingerDown(1, 100, 100);
    EXPECT_EQ(t.fingerDown(2, 200, 100), Actions{only(Kind::PinchBegin)});  // start distance 100
    EXPECT_TRUE(t.pinching());
    EXPECT_EQ(t.fingerMotion(2, 300, 100), Actions{pinch(2.0f)});
    // The primary finger still moves the pointer while pinching.
    EXPECT_EQ(t.fingerMotion(1, 150, 100), (Actions{ptr(Kind::PointerMove, 150, 100), pinch(1.5f)}));
    // A third finger neither restarts nor ends the pinch.
    EXPECT_TRUE(t.fingerDown(3, 0, 0).empty());
    EXPECT_TRUE(t.fingerUp(3, 0, 0).empty());
    EXPECT_EQ(t.fingerUp(2, 300, 100), Actions{only(Kind::PinchEnd)});
    EXPECT_FALSE(t.pinching());
    EXPECT_EQ(t.fingerUp(1, 150, 100), Actions{ptr(Kind::PointerUp, 150, 100)});
}

TEST(TouchTracker, LiftingThePrimaryDuringAPinchEndsBoth) {
    qz::TouchTracker t;
    t.fingerDown(1, 0, 0);
    t.fingerDown(2, 0, 0);  // same spot: start distance kept at least 1
    EXPECT_EQ(t.fingerMotion(2, 3, 4), Actions{pinch(5.0f)});
    EXPECT_EQ(t.fingerUp(1, 0, 0), (Actions{ptr(Kind::PointerUp, 0, 0), only(Kind::PinchEnd)}));
    // The finger left behind is not a new primary: no pointer phases from it.
    EXPECT_TRUE(t.fingerMotion(2, 5, 5).empty());
    EXPECT_TRUE(t.fingerUp(2, 5, 5).empty());
    // The next first finger is primary again.
    EXPECT_EQ(t.fingerDown(4, 1, 2), Actions{ptr(Kind::PointerDown, 1, 2)});
}

}  // namespace
