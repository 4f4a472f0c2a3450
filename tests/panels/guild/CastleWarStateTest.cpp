// The castle war's shared state as the replies fill it, the lookups into an
// area's state, the shared scale and the world map's area grid.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/guild/CastleWar.h"
#include "panels/guild/CastleWorld.h"
#include "tests/panels/guild/CastleWarFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// ---- the reply handler ----

struct ReplyCase {
    const char* name;
    const char* method;
    bool ok;
    const char* reply;
    int revisions;        // how far the change counter moves
    const char* changed;  // the document that took the reply: "single", "flag", "total", "award", "news" or ""
    int mid;              // currentMid afterwards (it starts at 0)
    const char* mode;     // awardMode afterwards
    const char* opens;    // the castle panel the reply opened, or ""
};

const ReplyCase kReplies[] = {
    {"failed area state", "getCrossContentionSingleState", false, R"({"castles": [[1, 2, 3]], "mid": 7})", 0, "", 0,
     "", ""},
    {"area state", "getCrossContentionSingleState", true, R"({"castles": [[1, 2, 3]], "mid": 7})", 1, "single", 7,
     "", ""},
    {"area state without mid", "getCrossContentionSingleState", true, R"({"castles": []})", 1, "single", 0, "", ""},
    {"area state without castles", "getCrossContentionSingleState", true, R"({"mid": 7})", 0, "", 0, "", ""},
    {"give-up with castles", "crossContentionGiveUp", true, R"({"castles": [], "mid": 3})", 1, "single", 3, "", ""},
    {"wrapped in _result", "getCrossContentionSingleState", true, R"({"_result": {"castles": [], "mid": 9}})", 1,
     "single", 9, "", ""},
    {"one-object array", "getCrossContentionSingleState", true, R"([{"castles": [], "mid": 4}])", 1, "single", 4, "",
     ""},
    {"huge mid", "getCrossContentionSingleState", true, R"({"castles": [], "mid": 1e308})", 1, "single", 2147483647,
     "", ""},
    {"counters", "getCrossContentionFlag", true, R"({"PVE": {}, "now": 5})", 1, "flag", 0, "", ""},
    {"counters without PVE", "minusMoneyForCrossContention", true, R"({"PVP": {}})", 0, "", 0, "", ""},
    {"war with flag but no rank", "getCrossContentionTotalState", true, R"({"flag": {"PVE": {}}})", 0, "", 0, "",
     ""},
    {"war with rank and flag", "getCrossContentionTotalState", true, R"({"rank": [], "flag": {"PVE": {}}})", 1,
     "total", 0, "", ""},
    {"score award", "crossContentionShowScoreAward", true, R"({"data": {"points": 1}})", 1, "award", 0, "Score",
     "castle-war-award"},
    {"time award", "crossContentionShowTimeAward", true, R"({"data": {"t": 1}})", 1, "award", 0, "Time",
     "castle-war-award"},
    {"first occupation award", "crossContentionShowFirstOccupyAward", true, R"({"data": {"f": 1}})", 1, "award", 0,
     "FirstOccupy", "castle-war-award"},
    {"another Show name", "crossContentionShowX", true, R"({"data": {"x": 1}})", 1, "award", 0, "FirstOccupy",
     "castle-war-award"},
    {"award without data", "crossContentionShowScoreAward", true, R"({"points": 1})", 0, "", 0, "", ""},
    // The news list stays empty, and still opens.
    {"news as an object", "crossContentionLookBattleInfo", true, R"({"text": "x"})", 1, "", 0, "",
     "castle-war-news"},
    {"news", "crossContentionLookBattleInfo", true, R"([{"text": "x"}])", 1, "news", 0, "", "castle-war-news"},
    {"a method of nobody", "crossContentionFight", true, R"({"castles": [], "PVE": {}, "rank": []})", 0, "", 0, "",
     ""},
};

void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class CastleReplies : public CastleWarTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(CastleReplies, StoreOnlyTheShapeTheirMethodBrings) {
    const ReplyCase& c = GetParam();
    ASSERT_NE(open<CastleWorld>("castle-war-world"), nullptr);
    const json before = {war().singleState, war().flagState, war().totalState, war().awardData, war().newsList};
    const int revision = war().revision;
    result(c.method, c.ok, json::parse(c.reply));
    EXPECT_EQ(war().revision, revision + c.revisions);
    EXPECT_EQ(war().currentMid, c.mid);
    EXPECT_EQ(war().awardMode, c.mode);
    const json after = {war().singleState, war().flagState, war().totalState, war().awardData, war().newsList};
    const char* docs[] = {"single", "flag", "total", "award", "news"};
    for (int i = 0; i < 5; ++i) {
        const bool took = std::string(c.changed) == docs[i] ||
                          (std::string(c.changed) == "total" && std::string(docs[i]) == "flag");
        EXPECT_EQ(after[i] != before[i], took) << docs[i];
    }
    for (const char* key : {"castle-war-award", "castle-war-news"}) {
        SysPanel* p = find<SysPanel>(key);
        EXPECT_EQ(p != nullptr && p->open, std::string(c.opens) == key) << key;
    }
    EXPECT_TRUE(war().newsList.is_array());
    // A news list of one line keeps that line.
    if (std::string(c.name) == "news") EXPECT_EQ(war().newsList, json::parse(c.reply));
}

INSTANTIATE_TEST_SUITE_P(Replies, CastleReplies, ::testing::ValuesIn(kReplies),
                         [](const auto& info) {
                             std::string n;
                             for (const char* p = info.param.name; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

TEST_F(CastleWarTest, ABattleStartHidesEveryOpenCastlePanel) {
    open<CastleWorld>("castle-war-world");
    result("getCrossContentionSingleState", true, area(5, "12345"));
    for (const char* key : {"castle-war", "castle-war-area", "castle-war-fight", "castle-war-boss", "castle-war-rank",
                            "castle-war-news", "castle-war-award"})
        ASSERT_NE(open<SysPanel>(key), nullptr) << key;
    push("onBattleStart", json::array({json::object()}));
    for (const auto& [key, p] : game->sysPanels)
        if (key.rfind("castle-war", 0) == 0) EXPECT_FALSE(p->open) << key;
}

// ---- lookups ----

TEST(CastleLookups, ReadTheAreaStateWithDefaults) {
    const json s = json::parse(R"({
        "castles": [[10, 20, 3], [5, 6, 9], [1, 2, -4], [7], "x", [1, 2, "3"], [3.5, 4.5, 2.9]],
        "names": {"2": "Aurora", "3": 7},
        "mData": {"1": {"osid": 2}},
        "boss": {"data": [{"name": "Chefe"}]}
    })");
    struct Case {
        int n, grade;
        const char* name;
        float x, y;
    };
    const Case cases[] = {
        {1, 3, "Castelo Azul-1", 10, 20},   {2, 5, "Castelo Laranja-2", 5, 6}, {3, 0, "-3", 1, 2},
        {4, 0, "-4", 7, 0},                  {5, 0, "-5", 0, 0},                {6, 0, "-6", 1, 2},
        {7, 2, "Castelo Verde-7", 3.5, 4.5}, {8, 0, "-8", 0, 0},                {0, 0, "-0", 0, 0},
        {-1, 0, "--1", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(castleGrade(s, c.n), c.grade) << c.n;
        EXPECT_EQ(castleName(s, c.n), c.name) << c.n;
        const auto [x, y] = castlePosition(s, c.n);
        EXPECT_FLOAT_EQ(x, c.x) << c.n;
        EXPECT_FLOAT_EQ(y, c.y) << c.n;
    }
    EXPECT_TRUE(castleStateReady(s));
    EXPECT_FALSE(castleStateReady(json::array()));
    ASSERT_NE(castleDetail(s, 1), nullptr);
    EXPECT_EQ(castleDetail(s, 2), nullptr);
    EXPECT_EQ(castleTeamName(s, 2), "Aurora");
    EXPECT_EQ(castleTeamName(s, 3), "Time 3");  // a name that is no text
    EXPECT_EQ(castleTeamName(s, 0), "Time 0");
    EXPECT_EQ(castleTeamName(s, 2.9), "Aurora");
    EXPECT_EQ(castleTeamName(s, 1e300), "Time 9223372036854775807");
    ASSERT_NE(castleBossEntry(s), nullptr);
    EXPECT_EQ(castleBossEntry(json::parse(R"({"boss": {"data": []}})")), nullptr);
    EXPECT_EQ(castleBossEntry(json::parse(R"({"boss": []})")), nullptr);
}

TEST(CastleLookups, EveryPanelSharesTheScaleOfTheReferencePanel) {
    struct Case {
        float w, h, scale;
    };
    for (const Case& c : {Case{1000, 650, 976.0f / 955.0f}, Case{2000, 1300, 1.2f}, Case{500, 300, 0.5f},
                          Case{1280, 720, 696.0f / 600.0f}, Case{800, 600, 776.0f / 955.0f}})
        EXPECT_NEAR(castleScaleFor(c.w, c.h), c.scale, 1e-4) << c.w << "x" << c.h;
}

TEST(CastleLookups, ActionIdsReadAsIntegers) {
    struct Case {
        const char* id;
        int n;
    };
    for (const Case& c : {Case{"7", 7}, Case{"-3", -3}, Case{"x", 0}, Case{"", 0}, Case{"12abc", 12},
                          Case{"99999999999999999999", 2147483647}})
        EXPECT_EQ(castleActionId(c.id), c.n) << c.id;
}

TEST(CastleLookups, LinkButtonsAreEighteenDpHigh) {
    EXPECT_EQ(linkButton(868, 572, 78, "Como <jogar>", "how"),
              "<button class=\"link hit\" data-act=\"how\" style=\"left:868.00dp; top:572.00dp; width:78.00dp; "
              "height:18.00dp;\"><span>Como &lt;jogar&gt;</span></button>");
}

// ---- the world map's area grid ----

TEST(CastleWorldGrid, EveryStartTagLiesOnItsOwnArea) {
    const float anchors[40][2] = {
        {0, 0},       {370, 220}, {276, 222}, {382, 221}, {188, 172}, {454, 186}, {400, 300}, {200, 293},
        {113, 190},   {160, 82},  {430, 85},  {580, 144}, {550, 300}, {320, 406}, {123, 420}, {90, 300},
        {9, 194},     {0, 175},   {61, 109},  {0, 0},     {123, 29},  {218, 0},   {390, -9},  {476, 45},
        {547, 61},    {611, 70},  {671, 168}, {676, 225}, {628, 282}, {670, 323}, {547, 403}, {503, 432},
        {417, 480},   {291, 485}, {126, 485}, {13, 485},  {0, 461},   {4, 401},   {0, 369},   {-4, 297},
    };
    for (int a = 1; a <= kCastleAreaCount; ++a) {
        // The tag box starts 4 dp right of and below its anchor, never above or left of 2 dp.
        const float x = std::max(anchors[a][0] + 4, 2.0f) + 6, y = std::max(anchors[a][1] + 4, 2.0f) + 6;
        EXPECT_EQ(areaAtMapPoint(x, y), a) << "tag of area " << a;
        // The outline marker of the area holds the tag point.
        const float* o = areaMarkerBox(a, 0);
        EXPECT_GE(x, o[0]) << a;
        EXPECT_LT(x, o[0] + o[2]) << a;
        EXPECT_GE(y, o[1]) << a;
        EXPECT_LT(y, o[1] + o[3]) << a;
    }
}

TEST(CastleWorldGrid, PointsOutsideTheMapHaveNoArea) {
    EXPECT_NE(areaAtMapPoint(0, 0), 0);
    EXPECT_NE(areaAtMapPoint(759.9f, 534.9f), 0);
    EXPECT_EQ(areaAtMapPoint(-0.1f, 60), 0);
    EXPECT_EQ(areaAtMapPoint(760, 60), 0);
    EXPECT_EQ(areaAtMapPoint(60, 536), 0);
    EXPECT_EQ(areaAtMapPoint(NAN, 60), 0);
    // Row 0 of the marker table is empty, as is any row out of range.
    EXPECT_LE(areaMarkerBox(0, 0)[2], 0);
    EXPECT_LE(areaMarkerBox(40, 2)[2], 0);
    EXPECT_LE(areaMarkerBox(5, 9)[2], 0);
}

}  // namespace
}  // namespace qz::test
