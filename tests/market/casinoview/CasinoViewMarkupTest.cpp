// The markup and texts the casino view builds: paying lines drawn over
// time, the paytable and the ticker.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "market/casino/CasinoView.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Counts overlapping matches too, because each search resumes one character after the last hit:
// "aa" in "aaa" gives 2.
int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(CasinoViewMarkup, PayingLinesGrowOverTime) {
    // An out-parameter: the calls below set it to true while a line is still growing and to false
    // once all are complete.
    bool animating = false;
    // Cells are numbered row by row, three to a row, so 0, 1, 2 is the top row: two segments of
    // 52.03 dp. Growth is not linear, as half of the 0.45 s already gives 78.05 dp, which is 52.03
    // plus 26.02. Each segment yields two divs, "lg" then "ln".
    const json one = json::parse(R"([{"cells": [0, 1, 2]}])");
    // 0.225 s in: 75 % of 104.07 dp, one full segment and half the second.
    EXPECT_EQ(casinoLinesRml(one, 0.225, animating),
              "<div class=\"lg\" style=\"left:26.02dp; top:16.70dp; width:52.03dp; transform: rotate(0.00deg);\"></div>"
              "<div class=\"ln\" style=\"left:26.02dp; top:16.70dp; width:52.03dp; transform: rotate(0.00deg);\"></div>"
              "<div class=\"lg\" style=\"left:78.05dp; top:16.70dp; width:26.02dp; transform: rotate(0.00deg);\"></div>"
              "<div class=\"ln\" style=\"left:78.05dp; top:16.70dp; width:26.02dp; transform: rotate(0.00deg);\"></div>");
    EXPECT_TRUE(animating);
    casinoLinesRml(one, 0.45, animating);
    EXPECT_FALSE(animating) << "drawn in full after 0.45 s";

    // A second line starts 0.18 s after the first; a diagonal is rotated.
    const json two = json::parse(R"([{"cells": [3, 4, 5]}, {"cells": [0, 4, 8]}])");
    // At 0.18 s the first line has reached its second segment, hence two "ln" divs, while the
    // second line has had no time to grow and adds none.
    EXPECT_EQ(countOf(casinoLinesRml(two, 0.18, animating), "class=\"ln\""), 2) << "only the first line";
    const std::string both = casinoLinesRml(two, 0.5, animating);
    EXPECT_TRUE(animating);
    // The diagonal drops 33.40 dp for each 52.03 dp across, about 32.7 degrees; matching the
    // prefix leaves the decimals open.
    EXPECT_NE(both.find("rotate(32."), std::string::npos) << both;
    // The second line ends at 0.18 + 0.45 = 0.63 s, and the flag clears only with the last line.
    casinoLinesRml(two, 0.63, animating);
    EXPECT_FALSE(animating);
}

TEST(CasinoViewMarkup, BadLinesDrawNothing) {
    bool animating = true;
    const struct {
        // Holds the expected number of divs, two per drawn segment, so 2 means one segment. The -3
        // case expects 0: the whole line is dropped, not joined from 0 to 2.
        const char* lines;
        int segments;
    } cases[] = {
        {R"({"cells": [0, 1]})", 0},                       // not an array of lines
        {R"([7, "x", {"cells": "0,1"}, {"nocells": 1}])", 0},  // no object with a cells array
        {R"([{"cells": [4]}])", 0},                         // one point is no line
        {R"([{"cells": [0, -3, 2]}])", 0},                  // a cell before the grid: left out
        {R"([{"cells": ["a", 2]}])", 2},                    // a text counts as cell 0
        {R"([{"cells": [9, 13]}])", 2},                     // past the grid: its column, the last row
    };
    // One second is past the 0.45 s growth, so a count of 0 comes from the input and not from the
    // timing.
    for (const auto& c : cases)
        EXPECT_EQ(countOf(casinoLinesRml(json::parse(c.lines), 1.0, animating), "<div"), c.segments) << c.lines;
    // Cell 9 is column 0 of row 3, which is held to row 2: 16.70 + 2 x 33.40 = 83.50 dp.
    EXPECT_NE(casinoLinesRml(json::parse(R"([{"cells": [9, 13]}])"), 1.0, animating).find("top:83.50dp"),
              std::string::npos);
}

TEST(CasinoViewMarkup, PaytableRowsAndWilds) {
    const json info = json::parse(R"({"symbols": [
        {"key": "s1", "name": "Raposa <Fogo>", "iconUrl": "web/casino-pet1.png", "pay3": 5},
        {"key": "W", "name": "Curinga", "wild": 0, "pay3": 100},
        {"key": "s2", "name": "Coruja", "iconUrl": "", "iconCode": "img/coruja.png", "pay3": 2.5},
        {"key": "s9", "name": "Fera", "wild": 1, "pay3": 20}]})");
    // Rows fill two columns from left to right: entries 0 and 1 share top 63.90, entries 2 and 3
    // share 88.15.
    const std::string rml = casinoPaytableRml(info);
    EXPECT_EQ(countOf(rml, "class=\"pr\""), 4);
    // Matching the whole row ties place, icon, name and pay together; the name must be escaped or
    // "<Fogo>" would be read as a tag.
    EXPECT_NE(rml.find("<div class=\"pr\" style=\"left:7.20dp; top:63.90dp;\"><div class=\"ps\"><img "
                       "src=\"web/casino-pet1.png\"/></div><div class=\"pn tx\">Raposa &lt;Fogo&gt;</div>"
                       "<div class=\"pm tx\">5x</div></div>"),
              std::string::npos)
        << rml;
    EXPECT_NE(rml.find("left:92.70dp; top:63.90dp;\"><div class=\"ps w\"><div>WILD</div></div>"), std::string::npos)
        << "\"W\" is wild whatever its flag";
    // An empty iconUrl counts as absent, so the picture comes from iconCode.
    EXPECT_NE(rml.find("left:7.20dp; top:88.15dp;\"><div class=\"ps\"><img src=\"img/coruja.png\"/>"),
              std::string::npos);
    EXPECT_NE(rml.find("<div class=\"pm tx\">2.5x</div>"), std::string::npos);
    EXPECT_NE(rml.find("left:92.70dp; top:88.15dp;\"><div class=\"ps w\">"), std::string::npos)
        << "a symbol flagged wild";

    // With symbols missing or not an array the result is an empty string, without even a heading.
    EXPECT_EQ(casinoPaytableRml(json::object()), "");
    EXPECT_EQ(casinoPaytableRml(json::parse(R"({"symbols": "s1"})")), "");
}

TEST(CasinoViewMarkup, TickerText) {
    // The invitation stands in whenever there is no win to list: key missing, wrong type or empty
    // array.
    EXPECT_EQ(casinoTickerText(json::object()), "Seja o próximo grande ganhador!");
    EXPECT_EQ(casinoTickerText(json::parse(R"({"bigWins": {}})")), "Seja o próximo grande ganhador!");
    EXPECT_EQ(casinoTickerText(json::parse(R"({"bigWins": []})")), "Seja o próximo grande ganhador!");
    // The separator goes only between wins, and whole numbers print without decimals or grouping.
    EXPECT_EQ(casinoTickerText(json::parse(
                  R"({"bigWins": [{"name": "A", "payout": 1500, "mult": 15}, {"name": "B", "payout": 2.5, "mult": 3}]})")),
              "A 1500 (15x)  ·  B 2.5 (3x)");
}

}  // namespace
}  // namespace qz::test
