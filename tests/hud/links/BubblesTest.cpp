// Speech-bubble markup, bubble themes and the name badges.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include <nlohmann/json.hpp>

#include "hud/chat/SpeechBubbles.h"
#include "tests/game/GameFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Checks the markup of speech bubbles and name badges as exact strings, and the choice of a
// bubble's theme inside a running game. The markup functions need no game: text is escaped, links
// become plain underlined labels, and long text is cut. The theme depends on who speaks, since a
// theme pushed for the player replaces the style sent with the player's own bubbles and nobody
// else's.
TEST(SpeechBubbleRml, OneMarkupWithTheFramePiecesAndPassiveText) {
    EXPECT_EQ(speechBubbleRml("wood", "Bom <dia> & [item:1:3:Anel]", -1),
              "<div class=\"sb t-wood\"><div class=\"sbt\"/><div class=\"sbb\"/><div class=\"sbo top\"/>"
              "<div class=\"sbo bot\"/><div class=\"sbx\">Bom &lt;dia&gt; &amp; "
              "<span style=\"position: static; display: inline; font-weight: bold; text-decoration: "
              "underline;\">Anel</span></div></div>");
    // rfind with position 0 looks only at the start of the string. The last argument, 3, adds the
    // class f3, while the -1 used above adds none.
    EXPECT_EQ(speechBubbleRml("rose", "x", 3).rfind("<div class=\"sb t-rose f3\">", 0), 0u);
    const std::string hundred = speechBubbleRml("wood", std::string(100, 'a'), -1);
    EXPECT_NE(hundred.find(std::string(72, 'a') + "...</div>"), std::string::npos);
    // The check above would also match a longer run of letters before the dots. Ruling out 73 in a
    // row fixes the cut at exactly 72.
    EXPECT_EQ(hundred.find(std::string(73, 'a')), std::string::npos);
}

TEST(NameBadges, CombatPowerIsGroupedByThrees) {
    // The dot must not appear before the first group (100.000) nor right after the minus sign.
    // LLONG_MIN is listed because its positive value does not fit in a long long, so plain
    // negation would overflow.
    const std::pair<long long, const char*> cases[] = {{999, "999"},         {1000, "1.000"},  {-1234567, "-1.234.567"},
                                                       {0, "0"},             {100000, "100.000"},
                                                       {LLONG_MIN, "-9.223.372.036.854.775.808"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(fcBadgeRml(value), std::string("<img class=\"fce\" src=\"img/fc-l.png\"/><span class=\"fcm\"><span "
                                                 "class=\"fck\">FC</span>") +
                                         text + "</span><img class=\"fce\" src=\"img/fc-r.png\"/>")
            << value;
    // Zero and negative levels give no icon at all, and levels 3 and 9 share one picture.
    EXPECT_EQ(vipIconRml(0), "");
    EXPECT_EQ(vipIconRml(-2), "");
    EXPECT_EQ(vipIconRml(3), vipIconRml(9));
    EXPECT_NE(vipIconRml(3).find("img/vip.png"), std::string::npos);
}

class BubbleThemeTest : public GameTest {};

TEST_F(BubbleThemeTest, StylesBecomeThemesAndTheOwnThemeWins) {
    makeGame();
    const std::int64_t self = game->player.id;
    // Any id different from the player's will do; it stands for somebody else speaking.
    const std::int64_t other = self + 1;
    struct Case {
        const char* style;
        const char* theme;
    };
    // Styles match whatever their case. One that is empty or not a known theme falls back to wood:
    // "Rose_Gold" does not count as rose.
    const Case cases[] = {{"ROSE", "rose"},   {"Rose_Gold", "wood"}, {"", "wood"},       {"boss", "boss"},
                          {"Guild", "guild"}, {"blood", "blood"},    {"cannabis", "cannabis"}, {"zz", "wood"}};
    for (const Case& c : cases) EXPECT_EQ(bubbleTheme(*game, other, c.style), c.theme) << c.style;
    EXPECT_EQ(bubbleTheme(*game, self, ""), "wood");
    // The service names the player's own active theme; it wins for the player only.
    game->handlePlayerPush("onDialogBalloons", json::array({json{{"activeTheme", "Skull"}}}));
    EXPECT_EQ(bubbleTheme(*game, self, "rose"), "skull");
    EXPECT_EQ(bubbleTheme(*game, other, "rose"), "rose");
    EXPECT_TRUE(animatedBubbleTheme("scythe"));
    EXPECT_FALSE(animatedBubbleTheme("wood"));
}

}  // namespace
}  // namespace qz::test
