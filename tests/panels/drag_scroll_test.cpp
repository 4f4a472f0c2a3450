// Drag-to-scroll: a press, the pointer's moves and the release, in one
// coordinate, against the scroll they leave and whether the release still
// counts as a click.
#include <gtest/gtest.h>

#include <vector>

#include "panels/DragScroll.h"

namespace qz::test {
namespace {

struct Case {
    const char* name;
    bool inside;              // the press fell in the area
    float slop;
    float most;               // content less view; negative when the content is shorter
    float unit;
    std::vector<float> path;  // pointer positions after the press at 100
    float scroll;             // expected after the release (the press was at scroll 50)
    bool click;               // the release is still a click
};

TEST(DragScroll, PressMoveReleaseLeaveTheScrollAndTheClick) {
    const Case cases[] = {
        {"within the slop stays a click", true, 6, 200, 1, {104, 94, 106}, 50, true},
        {"past the slop follows the pointer", true, 6, 200, 1, {107, 70}, 80, false},
        {"back inside the slop is still a drag", true, 6, 200, 1, {120, 102}, 48, false},
        {"a smaller slop starts sooner", true, 4, 200, 1, {105}, 45, false},
        {"clamped at the top", true, 6, 200, 1, {300}, 0, false},
        {"clamped at the bottom", true, 6, 200, 1, {-300}, 200, false},
        {"content shorter than the view", true, 6, -40, 1, {50}, 0, false},
        {"no limit below", true, 6, DragScroll::kNoLimit, 1, {-900}, 1050, false},
        {"a scaled list scrolls in its own units", true, 6, 200, 0.5f, {80}, 90, false},
        {"a press outside is ignored", false, 6, 200, 1, {300, 20}, 50, true},
    };
    for (const Case& c : cases) {
        DragScroll drag;
        drag.slop = c.slop;
        float scroll = 50;
        drag.press(100, scroll, c.inside);
        for (float at : c.path) drag.move(at, scroll, c.most, c.unit);
        drag.release();
        EXPECT_FLOAT_EQ(scroll, c.scroll) << c.name;
        EXPECT_EQ(!drag.moved, c.click) << c.name;
        EXPECT_FALSE(drag.move(10, scroll, c.most, c.unit)) << c.name << ": a move after the release";
        EXPECT_FLOAT_EQ(scroll, c.scroll) << c.name << ": a move after the release";
    }
}

TEST(DragScroll, TheNextPressMakesItAClickAgain) {
    DragScroll drag;
    float scroll = 0;
    drag.press(100, scroll, true);
    drag.move(60, scroll, 500);
    drag.release();
    ASSERT_TRUE(drag.moved) << "the release that ended a drag is not a click";
    drag.press(60, scroll, true);
    drag.release();
    EXPECT_FALSE(drag.moved);
    EXPECT_FLOAT_EQ(scroll, 40);
}

}  // namespace
}  // namespace qz::test
