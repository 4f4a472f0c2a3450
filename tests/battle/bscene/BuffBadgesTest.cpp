// Buff badges: rows and their centring, compact and full forms, icon or
// initial, counters and the hit rectangles.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "battle/BuffBadges.h"
#include "game/GameHelpers.h"

namespace qz::test {
namespace {

using nlohmann::json;

// Counts how often `what` occurs in `text`. The search resumes one character after each hit, so
// overlapping occurrences would count too.
int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A list that is empty or is no array must give an empty string and leave the caller's vector
// untouched. Both the full and the compact form are asked, the compact one with a screen width of
// 0.
TEST(BuffBadges, EmptyOrNonArrayListGivesNothingAndNoRectangle) {
    std::vector<BuffRect> rects;
    for (const json& list : {json::array(), json::object(), json(nullptr), json("x")}) {
        EXPECT_EQ(buffBadgesMarkup(list, 100, 50, 1, true, 1280, &rects), "") << list.dump();
        EXPECT_EQ(buffBadgesMarkup(list, 100, 50, 0.75f, false, 0, &rects), "") << list.dump();
    }
    EXPECT_TRUE(rects.empty());
}

// Pins the compact layout at scale 0.75. Rows hold four badges and grow upwards, so `top` is the
// edge of the uppermost row and the first four badges sit one pitch lower, at 40 + 15 = 55.
TEST(BuffBadges, CompactFiveBuffsMakeTwoRowsWithTheFifthAloneAboveAndCentred) {
    json buffs = json::array();
    for (int i = 0; i < 5; ++i) buffs.push_back({{"iconCode", "img/b" + std::to_string(i) + ".png"}});
    std::vector<BuffRect> rects{{1, 2, 3, 4, json()}};  // not cleared: appended to
    const std::string rml = buffBadgesMarkup(buffs, 200.0f, 40.0f, 0.75f, false, 0, &rects);
    // One rectangle was there already and five are added, so badge i is found at index 1 + i
    // below.
    ASSERT_EQ(rects.size(), 6u);
    EXPECT_EQ(rects[0].left, 1.0f);
    // S 13.5, G 1.5, P 15, four a row: the first row is the lower one.
    const float rowWidth = 3 * 1.5f + 4 * 13.5f;
    // The full row is 4.5 + 54 = 58.5 dp wide. Centred on 200 it starts at 200 - 29.25 = 170.75,
    // and each further badge starts 15 dp to the right.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(rects[1 + i].left, 200.0f - rowWidth * 0.5f + 15.0f * static_cast<float>(i)) << i;
        EXPECT_FLOAT_EQ(rects[1 + i].top, 55.0f) << i;
        EXPECT_FLOAT_EQ(rects[1 + i].width, 13.5f);
        EXPECT_FLOAT_EQ(rects[1 + i].height, 13.5f);
    }
    // A short row is centred by its own width, not aligned with the full row: the fifth badge
    // starts at 200 - 6.75 = 193.25, the left value in the markup checked below.
    EXPECT_FLOAT_EQ(rects[5].left + rects[5].width * 0.5f, 200.0f);
    EXPECT_FLOAT_EQ(rects[5].top, 40.0f);
    // The rectangle carries its buff's JSON, so whoever finds a hit rectangle has the buff it
    // stands for.
    EXPECT_EQ(rects[5].buff, buffs[4]);
    EXPECT_EQ(count(rml, "<div class=\"bf\""), 5);
    // The border counts inside the badge's size: 13.5 less two borders of 0.75 leaves the 12 dp
    // icon.
    EXPECT_NE(rml.find("<div class=\"bf\" style=\"left:193.25dp; top:40.00dp; width:13.50dp; height:13.50dp; "
                       "border-width:0.75dp; border-radius:3.00dp;\"><img src=\"img/b4.png\" style=\"left:0.00dp; "
                       "top:0.00dp; width:12.00dp; height:12.00dp;\"/></div>"),
              std::string::npos)
        << rml;
}

// In the full form the first row stands at `top` and further rows go downwards, the reverse of the
// compact form. Only the rectangles are checked; the returned markup is dropped.
TEST(BuffBadges, FullFormStartsAtTopAndFitsThirtyToA1280DpScreen) {
    json buffs = json::array();
    for (int i = 0; i < 31; ++i) buffs.push_back({{"iconCode", 7}});
    std::vector<BuffRect> rects;
    buffBadgesMarkup(buffs, 640.0f, 8.0f, 1.0f, true, 1280.0f, &rects);
    ASSERT_EQ(rects.size(), 31u);
    for (int i = 0; i < 30; ++i) EXPECT_FLOAT_EQ(rects[i].top, 8.0f) << i;
    // Thirty badges of 30 dp with 29 gaps of 5 dp take 1045 dp, so the row starts at 640 - 522.5 =
    // 117.5.
    EXPECT_FLOAT_EQ(rects[0].left, 640.0f - (29 * 5.0f + 30 * 30.0f) * 0.5f);
    // The 31st badge wraps one pitch down, 8 + 30 + 5 = 43, and alone in its row it is centred at
    // 640 - 15 = 625.
    EXPECT_FLOAT_EQ(rects[30].top, 43.0f);
    EXPECT_FLOAT_EQ(rects[30].left, 625.0f);
}

// One buff with the markup expected inside its badge; the badge's own opening and closing tags are
// left out.
struct BadgeCase {
    const char* what;
    json buff;
    std::string expected;  // the badge's children
};

// Checks what a single full-size badge holds: an icon, or else the name's first character,
// followed by a counter if there is one. The cases compare the whole inner markup, so any change
// to order, spacing or number format shows up here.
TEST(BuffBadges, IconInitialAndCounterOfOneBadge) {
    const std::string inf =
        "<div class=\"bb\" style=\"right:-4.00dp; bottom:-5.00dp; font-size:11.00dp; padding:0 3.00dp; "
        "border-radius:7.00dp;\"><img src=\"web/inf.png\" style=\"position:relative; display:inline-block; "
        "width:15.4dp; height:7.7dp;\"/></div>";
    // Template for the icon, with %s standing for the path. At scale 1 the icon is inset by 1 dp
    // inside the 1 dp border, hence 30 - 2 - 2 = 26 dp.
    const std::string img = "<img src=\"%s\" style=\"left:1.00dp; top:1.00dp; width:26.00dp; height:26.00dp;\"/>";
    auto icon = [&](const std::string& path) {
        std::string s = img;
        s.replace(s.find("%s"), 2, path);
        return s;
    };
    // The line height equals the badge's 30 dp, which centres the single line of text vertically.
    const std::string initial = "<div class=\"bl\" style=\"width:30.00dp; line-height:30.00dp; font-size:14.00dp;\">";
    const std::string rounds3 =
        "<div class=\"bb\" style=\"right:-4.00dp; bottom:-5.00dp; font-size:11.00dp; padding:0 3.00dp; "
        "border-radius:7.00dp;\">3</div>";
    // The initial is a whole UTF-8 character, so the two bytes of "É" stay together. Text from the
    // data is escaped on its way into the markup: a quote in an icon path would otherwise end the
    // src attribute early.
    const BadgeCase cases[] = {
        {"permanent wins over rounds", {{"iconCode", "img/a.png"}, {"permanent", true}, {"rounds", 3}},
         icon("img/a.png") + inf},
        {"rounds truncated", {{"iconCode", "img/a.png"}, {"rounds", 3.7}}, icon("img/a.png") + rounds3},
        {"rounds 0 no counter", {{"iconCode", "img/a.png"}, {"rounds", 0}}, icon("img/a.png")},
        {"two-byte initial", {{"iconCode", ""}, {"name", "\xc3\x89lan"}}, initial + "\xc3\x89</div>"},
        {"escaped initial", {{"iconCode", ""}, {"name", "<x"}}, initial + "&lt;</div>"},
        {"neither icon nor name", {{"iconCode", ""}}, ""},
        {"escaped icon", {{"iconCode", "img/a\"b.png"}}, icon("img/a&quot;b.png")},
    };
    for (const BadgeCase& c : cases) {
        const std::string rml = buffBadgesMarkup(json::array({c.buff}), 100, 0, 1.0f, true, 1280, nullptr);
        // The first quote followed by a bracket closes the badge's own opening tag. The children
        // start 2 characters later and stop 6 before the end, which is the length of the closing
        // div tag.
        const std::size_t open = rml.find("\">");
        ASSERT_NE(open, std::string::npos) << c.what;
        EXPECT_EQ(rml.substr(open + 2, rml.size() - open - 2 - 6), c.expected) << c.what;
    }
}

TEST(BuffBadges, NumericIconCodesAndTheHarmfulFrame) {
    // A number is written as its integer part and mapped like a text code;
    // a missing code is "0", which maps to no icon, so the name's initial shows.
    const std::string numeric =
        buffBadgesMarkup(json::array({{{"iconCode", 4140200171401.0}}}), 0, 0, 1, true, 800, nullptr);
    const std::string path = iconPath("4140200171401");
    // With an empty path the search below would look for an image with an empty source, so the
    // mapping has to give something first.
    ASSERT_FALSE(path.empty());
    EXPECT_NE(numeric.find("<img src=\"" + path + "\""), std::string::npos) << numeric;
    const std::string none = buffBadgesMarkup(json::array({{{"name", "Veneno"}}}), 0, 0, 1, true, 800, nullptr);
    EXPECT_EQ(none.find("<img"), std::string::npos) << none;
    EXPECT_NE(none.find(">V</div>"), std::string::npos) << none;
    const std::string harmful =
        buffBadgesMarkup(json::array({{{"iconCode", "img/a.png"}, {"negative", true}}}), 0, 0, 1, true, 800, nullptr);
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // markup begins with the harmful badge's class.
    EXPECT_EQ(harmful.rfind("<div class=\"bf neg\" style=\"", 0), 0u) << harmful;
}

// The border follows the scale (0.75 dp at 0.75), but at 0.1 it would shrink to 0.1 dp; the lower
// limit of 0.4 dp applies instead.
TEST(BuffBadges, TinyScaleKeepsTheBorderAtFourTenths) {
    const std::string rml =
        buffBadgesMarkup(json::array({{{"iconCode", "img/a.png"}}}), 0, 0, 0.1f, false, 0, nullptr);
    EXPECT_NE(rml.find("border-width:0.40dp;"), std::string::npos) << rml;
}

}  // namespace
}  // namespace qz::test
