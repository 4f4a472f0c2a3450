// What the guild views share: emblem readers, the guild button and
// the two guild text boxes.
#include "panels/guild/Clan.h"

#include <gtest/gtest.h>

#include <string>

namespace qz {
namespace {

using nlohmann::json;

TEST(GuildEmblemRecord, ReadsWithDefaultsAndValidation) {
    struct Case {
        const char* name;
        json in;
        GuildEmblem out;
    };
    // A default-constructed emblem is the expected result for unusable input, which ties the
    // struct's initial values to the fallbacks of the parser.
    const GuildEmblem def;
    // Expected emblems list shape, symbol, primary, secondary and accent in that order, so
    // reordering the struct's members would break these rows. "mixed" leaves out secondaryColor to
    // show that a missing field takes the same default as an invalid one, and "colour as number"
    // that a wrong JSON type falls back instead of throwing.
    const Case cases[] = {
        {"null", json(), def},
        {"array", json::array({json{{"shape", "round"}}}), def},
        {"number", 7, def},
        {"mixed",
         {{"shape", "hexagon"}, {"symbol", "art-42"}, {"primaryColor", "#A1B2C3"}, {"accentColor", "gold"}},
         {"shield", "art-42", "#A1B2C3", "#10261b", "#e6c66a"}},
        {"all valid",
         {{"shape", "banner"}, {"symbol", "axe"}, {"primaryColor", "#000000"}, {"secondaryColor", "#ffffff"},
          {"accentColor", "#abcdef"}},
         {"banner", "axe", "#000000", "#ffffff", "#abcdef"}},
        {"art 00", {{"symbol", "art-00"}}, def},
        {"art 43", {{"symbol", "art-43"}}, def},
        {"art 7", {{"symbol", "art-7"}}, def},
        {"art x1", {{"symbol", "art-x1"}}, def},
        {"art 01", {{"symbol", "art-01"}}, {"shield", "art-01", "#274f36", "#10261b", "#e6c66a"}},
        {"symbol case", {{"symbol", "Tree"}, {"shape", "Round"}}, def},
        {"colour as number", {{"primaryColor", 123456}}, def},
        {"colour too long", {{"secondaryColor", "#1234567"}}, def},
    };
    // The row's name is printed with each failed check, since all rows share the same source
    // lines.
    for (const Case& c : cases) {
        const GuildEmblem e = parseGuildEmblem(c.in);
        EXPECT_EQ(e.shape, c.out.shape) << c.name;
        EXPECT_EQ(e.symbol, c.out.symbol) << c.name;
        EXPECT_EQ(e.primaryColor, c.out.primaryColor) << c.name;
        EXPECT_EQ(e.secondaryColor, c.out.secondaryColor) << c.name;
        EXPECT_EQ(e.accentColor, c.out.accentColor) << c.name;
    }
}

TEST(GuildEmblemRecord, ArtIndexAndHexColour) {
    // Zero means "not an art", so it doubles as the answer for the out-of-range 00 and 43. The
    // length is checked too: "art-7" is too short and "art-011" too long, though both contain
    // digits in range.
    const struct {
        const char* text;
        int art;
    } arts[] = {{"art-01", 1}, {"art-42", 42}, {"art-17", 17}, {"art-00", 0}, {"art-43", 0}, {"art-7", 0},
                {"art-x1", 0}, {"art-1x", 0}, {"ART-01", 0},  {"art-011", 0}, {"", 0},     {"tree", 0}};
    for (const auto& c : arts) EXPECT_EQ(emblemArtIndex(c.text), c.art) << c.text;
    // A colour is a '#' and exactly six hex digits of either case. "274f366" has the right length
    // of seven but no '#', and "#27 f36" has the right length but a space among its digits, so a
    // length check alone would pass both.
    const struct {
        const char* text;
        bool ok;
    } colours[] = {{"#274f36", true}, {"#ABCDEF", true}, {"#aBc123", true}, {"274f366", false}, {"#274f3", false},
                   {"#274f366", false}, {"#27 f36", false}, {"#g00000", false}, {"", false}};
    for (const auto& c : colours) EXPECT_EQ(isHexColor(c.text), c.ok) << c.text;
}

TEST(GuildMarkup, ButtonClassesLabelsAndEscaping) {
    struct Case {
        const char* kind;
        const char* cls;
    };
    // The kind chooses the base class: "b" and "b off" use bbtn, the rest gbtn. An "off" kind
    // loses "hit". The empty kind leaves two spaces in "gbtn  hit", and the comparison is exact,
    // so tidying that space would fail here.
    const Case kinds[] = {{"", "gbtn  hit"}, {"red", "gbtn red hit"}, {"off", "gbtn off"},
                          {"b", "bbtn hit"}, {"b off", "bbtn off"}};
    // The line height is the button height less 3: 30 gives 27.00dp, and in the next check 22
    // gives 19.00dp.
    for (const Case& c : kinds)
        EXPECT_EQ(guildButton("go", "7", "Sair", 10, 20, 100, c.kind, 30),
                  std::string("<button class=\"") + c.cls +
                      "\" data-act=\"go\" data-id=\"7\" style=\"left:10.00dp; top:20.00dp; width:100.00dp; "
                      "height:30.00dp; line-height:27.00dp;\">Sair</button>")
            << "kind '" << c.kind << "'";
    // The act goes in as it is; id and label are escaped.
    EXPECT_EQ(guildButton("a&b", "\"<", "R&D <1>", 0, 0, 200, "", 22),
              "<button class=\"gbtn  hit\" data-act=\"a&b\" data-id=\"&quot;&lt;\" style=\"left:0.00dp; top:0.00dp; "
              "width:200.00dp; height:22.00dp; line-height:19.00dp;\">R&amp;D &lt;1&gt;</button>");
    // A label wider than the button less 8 is cut.
    const std::string cut = guildButton("x", "", "Uma legenda comprida demais", 0, 0, 40, "b", 22);
    // Here the label has 40 - 8 = 32 to fit in, so it ends in dots and the later word "comprida"
    // is gone.
    EXPECT_NE(cut.find("...</button>"), std::string::npos) << cut;
    EXPECT_EQ(cut.find("comprida"), std::string::npos) << cut;
}

TEST(GuildMarkup, TextBoxes) {
    // The wrapping box has its own class, "tw", and a line height of 15 that is smaller than its
    // height of 30, which leaves room for two lines. Its text is escaped like a button's label.
    EXPECT_EQ(wrapTextDiv("Todos & <um>", 86, 372, 588, 30, 11, "#9aa6b4", "center"),
              "<div class=\"tw\" style=\"left:86.00dp; top:372.00dp; width:588.00dp; height:30.00dp; "
              "line-height:15.00dp; font-size:11.00dp; color:#9aa6b4; text-align:center;\">Todos &amp; &lt;um&gt;</div>");
    // With one line, the line height equals the box height, 18 here, which centres the text
    // vertically. Sizes are printed with two decimals, so 11.5 becomes 11.50dp.
    EXPECT_EQ(fitTextDiv("Vitórias", 150, 284, 220, 18, 11.5f, "#b9c4d0", "center", false),
              "<div class=\"t\" style=\"left:150.00dp; top:284.00dp; width:220.00dp; height:18.00dp; "
              "line-height:18.00dp; font-size:11.50dp; color:#b9c4d0; text-align:center;\">Vitórias</div>");
    // The last argument adds font-weight at the end of the style; when it is false, as above, the
    // property is left out altogether.
    EXPECT_EQ(fitTextDiv("A&B", 0, 0, 100, 20, 12, "#fff", "left", true),
              "<div class=\"t\" style=\"left:0.00dp; top:0.00dp; width:100.00dp; height:20.00dp; line-height:20.00dp; "
              "font-size:12.00dp; color:#fff; text-align:left; font-weight:bold;\">A&amp;B</div>");
    // Only the one-line box is cut to its width.
    const std::string text = "Uma frase longa que não cabe numa caixa tão estreita";
    EXPECT_NE(fitTextDiv(text, 0, 0, 60, 20, 12, "#fff", "left", false).find("...</div>"), std::string::npos);
    // Finding the complete text shows that nothing was cut, even though the box is as narrow as
    // the one before; the wrapping box leaves line breaks to the layout.
    EXPECT_NE(wrapTextDiv(text, 0, 0, 60, 20, 12, "#fff", "left").find(text), std::string::npos);
}

}  // namespace
}  // namespace qz
