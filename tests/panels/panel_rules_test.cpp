// Rules of the panel base that need no game object: read-only method names,
// the repeat-suppression decision, reply unwrapping and the scale arithmetic.
#include "panels/SysPanel.h"

#include <gtest/gtest.h>

#include "panels/GameLinks.h"
#include "panels/PanelScale.h"

#include <cmath>

using nlohmann::json;

namespace {

// A method counts as read-only by a lower-case start such as "get" or "init", or by "GetData"
// further inside the name. "ge" is shorter than the prefix and must simply fail to match, as must
// the empty name.
TEST(ReadOnlyMethod, PrefixesAndInfixAreCaseSensitive) {
    struct Case {
        const char* method;
        bool readOnly;
    };
    const Case cases[] = {
        {"getMailCount", true},      {"initAlchemyPanelData", true}, {"lookFormula", true},
        {"replayPetFight", true},    {"auraGetData", true},          {"timeCardClaim", false},
        {"bankToBag", false},        {"GetMailCount", false},        {"Init", false},
        {"auraGetdata", false},      {"", false},                    {"ge", false},
    };
    for (const Case& c : cases) EXPECT_EQ(qz::isReadOnlyMethod(c.method), c.readOnly) << c.method;
}

// An admitted call stores the game time at which the method is free again, here 100 + 10 = 110.
TEST(AdmitRpc, StateChangingMethodIsHeldForTenSecondsOfGameTime) {
    std::map<std::string, double> cooldown;
    EXPECT_TRUE(qz::admitRpc(cooldown, "timeCardClaim", 100.0));
    EXPECT_DOUBLE_EQ(cooldown.at("timeCardClaim"), 110.0);
    EXPECT_FALSE(qz::admitRpc(cooldown, "timeCardClaim", 100.0));
    // Refused calls must leave the stored time alone. If this one moved it to 119.999, the call at
    // 110 below would be refused, and a player who kept clicking would never get through.
    EXPECT_FALSE(qz::admitRpc(cooldown, "timeCardClaim", 109.999));
    // The window ends when the game time reaches the stored time.
    EXPECT_TRUE(qz::admitRpc(cooldown, "timeCardClaim", 110.0));
    // Being admitted again starts a new full window from the current time.
    EXPECT_DOUBLE_EQ(cooldown.at("timeCardClaim"), 120.0);
    // Another method has its own mark.
    EXPECT_TRUE(qz::admitRpc(cooldown, "bankToBag", 111.0));
    EXPECT_EQ(cooldown.size(), 2u);
}

TEST(AdmitRpc, ReadOnlyMethodsAlwaysPassAndLeaveNoMark) {
    std::map<std::string, double> cooldown;
    // The same game time three times over would hold back a state-changing method after the first
    // call.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(qz::admitRpc(cooldown, "getMailCount", 5.0));
    EXPECT_TRUE(cooldown.empty());
}

TEST(AdmitRpc, RemovedMarkLetsTheNextSendGoAtOnce) {
    std::map<std::string, double> cooldown;
    ASSERT_TRUE(qz::admitRpc(cooldown, "timeCardClaim", 1.0));
    cooldown.erase("timeCardClaim");  // what the result routing does
    // The mark stood at 11.0, so without the erase this call at 1.5 would be refused.
    EXPECT_TRUE(qz::admitRpc(cooldown, "timeCardClaim", 1.5));
}

TEST(UnwrapResult, TableOfShapes) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Two steps are applied in turn. An object with "_result" is replaced by that member; then an
    // array holding exactly one object is replaced by that object. [1] and [3] stay arrays because
    // their element is not an object, and a two-element array stays whole. Anything else, null
    // included, passes through.
    const Case cases[] = {
        {R"({"_result": [{"a": 1}]})", R"({"a": 1})"},
        {R"({"_result": [1]})", R"([1])"},
        {R"([{"a": 1}, {"b": 2}])", R"([{"a": 1}, {"b": 2}])"},
        {R"({"x": 1})", R"({"x": 1})"},
        {R"({"_result": 5})", "5"},
        {R"([3])", "[3]"},
        {R"([{"x": 1}])", R"({"x": 1})"},
        {R"({"_result": {"y": 2}})", R"({"y": 2})"},
        {"null", "null"},
    };
    for (const Case& c : cases) {
        const json in = json::parse(c.in);
        EXPECT_EQ(qz::unwrapResult(in), json::parse(c.out)) << c.in;
        EXPECT_EQ(qz::unwrapResultCopy(in), json::parse(c.out)) << c.in;
    }
}

TEST(UnwrapResult, AnswersAReferenceIntoTheReply) {
    const json reply = json::parse(R"({"_result": [{"a": 1}]})");
    const json& inner = qz::unwrapResult(reply);
    // Addresses are compared because equal values would also be found in a copy. The answer lives
    // inside the reply, so a caller must keep the reply alive for as long as the reference is
    // used.
    EXPECT_EQ(&inner, &reply["_result"][0]);
}

TEST(PanelScale, EdgeCases) {
    struct Case {
        float w, h, screenW, screenH;
        bool enlarge;
        float expected;
    };
    // Enlarging aims at a height of 480, so 440 gives 480 / 440, and stops at 1.9: 480 / 200 = 2.4
    // is cut. The window less 24 dp limits the result in either mode, but never below 0.5: 176 /
    // 760 = 0.23 becomes 0.5. A width or height of zero or less answers 1 instead of dividing by
    // it.
    const Case cases[] = {
        {760, 480, 1920, 1080, true, 1.0f},
        {660, 440, 1920, 1080, true, 480.0f / 440.0f},
        {760, 480, 1920, 1080, false, 1.0f},
        {660, 440, 1920, 1080, false, 1.0f},
        {348, 352, 10000, 10000, true, 480.0f / 352.0f},
        {300, 200, 595, 405, true, 1.9f},
        {300, 200, 5000, 5000, true, 1.9f},
        {760, 480, 600, 400, true, (600.0f - 24.0f) / 760.0f},
        {760, 480, 600, 400, false, (600.0f - 24.0f) / 760.0f},
        {760, 480, 200, 150, true, 0.5f},
        {760, 480, 200, 150, false, 0.5f},
        {0, 480, 1920, 1080, true, 1.0f},
        {760, 0, 1920, 1080, true, 1.0f},
        {-5, 100, 1920, 1080, false, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(qz::basePanelScale(c.w, c.h, c.screenW, c.screenH, c.enlarge), c.expected, 1e-4)
            << c.w << "x" << c.h << " on " << c.screenW << "x" << c.screenH << " enlarge=" << c.enlarge;
}

// A 1000 x 700 dp window; the panel grows about its centre (500, 350).
TEST(PanelScale, EnlargingStopsShortOfTheHudColumn) {
    struct Case {
        const char* what;
        float w, h;
        qz::HudColumnDp column;
        bool enlarge;
        float expected;
    };
    // Shown, left, top, width, height: this column covers 760 to 960 across and 100 to 600 down.
    const qz::HudColumnDp right{true, 760, 100, 200, 500};
    // Growth is symmetric about the centre, so the free distance counts twice: (760 - 8 - 500) * 2
    // / 400 = 1.26. For the row above, the free distance is vertical, from its bottom edge at 110
    // to 350. The 200 x 200 panel at 1.9 ends at 690, short of 752, and needs no limit. The 600
    // wide one would need 0.84 to stay clear, but the column never shrinks a panel below 1.
    const Case cases[] = {
        {"stops 8 dp before a column on the right", 400, 250, right, true, (760.0f - 8.0f - 500.0f) * 2.0f / 400.0f},
        {"a column on the left alike", 400, 250, {true, 40, 100, 200, 500}, true, (500.0f - 240.0f - 8.0f) * 2.0f / 400.0f},
        {"a row above clears it vertically", 400, 250, {true, 300, 60, 600, 50}, true, (350.0f - 110.0f - 8.0f) * 2.0f / 250.0f},
        {"no column shown: the whole enlarging", 400, 250, {false, 760, 100, 200, 500}, true, 1.9f},
        {"a panel that stays clear grows fully", 200, 200, right, true, 1.9f},
        {"never below the written size", 600, 400, right, true, 1.0f},
        {"a column over the centre leaves the written size", 400, 250, {true, 400, 300, 200, 100}, true, 1.0f},
        {"without enlarging nothing changes", 400, 250, right, false, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(qz::basePanelScale(c.w, c.h, 1000, 700, c.enlarge, &c.column), c.expected, 1e-4) << c.what;
    // A window too small for the panel shrinks it whatever the column.
    EXPECT_NEAR(qz::basePanelScale(760, 480, 600, 400, true, &right), (600.0f - 24.0f) / 760.0f, 1e-4);
}

// The same 1000 x 700 dp window: a window (as drawn) that reaches the column
// where it is centred moves off it, its edge 8 dp short of it, as far as the
// screen's edge lets it; any other keeps the centre.
TEST(PanelScale, WindowsOverTheHudColumnStandBesideIt) {
    struct Case {
        const char* what;
        float w, h;
        qz::HudColumnDp column;
        float expected;
    };
    const qz::HudColumnDp right{true, 760, 100, 200, 500};
    // The answer is a shift from the centred place, negative to the left. A 600 wide window spans
    // 200 to 800 and moves to 152, a shift of -48. A 900 wide one would need -148 but stops with
    // its left edge at 2. An 1100 wide one already begins at -50, and bringing that edge back
    // would push it towards the column, so it stays. The short column ends at 240, and with the 8
    // dp gap the window from 250 down is clear.
    const Case cases[] = {
        {"clear of the column: centred", 500, 400, right, 0.0f},
        {"over it: its right edge 8 dp short of it", 600, 400, right, (760.0f - 8.0f - 600.0f) - 200.0f},
        {"wider than the room: at the left edge, its frame's border on screen", 900, 400, right, -48.0f},
        {"wider than the screen: never towards the column", 1100, 400, right, 0.0f},
        {"below a short column: centred", 600, 200, {true, 760, 40, 200, 200}, 0.0f},
        {"a column on the left: to the right of it", 600, 400, {true, 40, 100, 200, 500}, 248.0f - 200.0f},
        {"no column shown", 900, 400, {false, 760, 100, 200, 500}, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(qz::hudColumnClearOffset(c.w, c.h, 1000, 700, c.column), c.expected, 1e-4) << c.what;
}

TEST(PanelScale, FitUsesTheMarginOncePerAxis) {
    EXPECT_NEAR(qz::panelFitScale(760, 480, 600, 400), std::min(376.0f / 480.0f, 576.0f / 760.0f), 1e-6);
    // The 24 dp are taken once per axis, not once per side: (224 - 24) / 100 = 2. There is no
    // upper limit here, unlike in basePanelScale.
    EXPECT_NEAR(qz::panelFitScale(100, 100, 224, 1000), 2.0f, 1e-6);
    EXPECT_FLOAT_EQ(qz::panelFitScale(0, 0, 600, 400), 1.0f);
}

}  // namespace
