// Guild emblems read from their JSON with defaults, labelled, and drawn as
// tinted layers or one art picture, in a box or beside a name.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "panels/guild/Clan.h"
#include "panels/guild/GuildEmblem.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Shared by the tests below that check all five fields at once. The checks are EXPECT, so one
// wrong field does not hide the others, but a failure is reported at these lines and not at the
// caller's.
void expectEmblem(const GuildEmblem& e, const char* shape, const char* symbol, const char* primary,
                  const char* secondary, const char* accent) {
    EXPECT_EQ(e.shape, shape);
    EXPECT_EQ(e.symbol, symbol);
    EXPECT_EQ(e.primaryColor, primary);
    EXPECT_EQ(e.secondaryColor, secondary);
    EXPECT_EQ(e.accentColor, accent);
}

TEST(GuildEmblemRead, AnythingButAnObjectGivesTheDefaultEmblem) {
    // json() is null. The array holds a number and the string is itself a valid shape name, yet
    // neither is searched for usable values: the whole default emblem comes back.
    for (const json& v : {json(), json::array({1}), json(7), json("shield")})
        expectEmblem(parseGuildEmblem(v), "shield", "tree", "#274f36", "#10261b", "#e6c66a");
}

TEST(GuildEmblemRead, InvalidFieldsFallBackOneByOne) {
    // Good and bad fields are mixed so that one bad field cannot reset its neighbours. The symbol
    // and the primary colour are kept, the latter with its capitals, while "#12345" is a digit
    // short and "gold" has no hex form, so both take their own defaults.
    expectEmblem(parseGuildEmblem(json{{"shape", "triangle"},
                                       {"symbol", "art-42"},
                                       {"primaryColor", "#A1B2C3"},
                                       {"secondaryColor", "#12345"},
                                       {"accentColor", "gold"}}),
                 "shield", "art-42", "#A1B2C3", "#10261b", "#e6c66a");
    // An art name needs exactly two digits from 01 to 42, and names are case-sensitive, so "Tree"
    // is no match for "tree" and falls back to it.
    for (const char* symbol : {"art-00", "art-43", "art-7", "art-x1", "Tree", ""})
        EXPECT_EQ(parseGuildEmblem(json{{"symbol", symbol}}).symbol, "tree") << symbol;
    EXPECT_EQ(parseGuildEmblem(json{{"shape", "banner"}, {"symbol", "axe"}}).symbol, "axe");
}

TEST(GuildEmblemRead, LabelsOfShapesSymbolsAndArts) {
    // The last two rows are keys without a label, which come back unchanged; "art-43" is one past
    // the last art.
    const struct {
        const char* key;
        const char* label;
    } cases[] = {{"orvel", "Diamante"}, {"tree", "Yggdrasil"},        {"dragon", "Dragão"},
                 {"heart", "Coração"},  {"art-01", "Esfera de Estrelas"}, {"art-42", "Mascara Vazia"},
                 {"art-43", "art-43"},  {"outra", "outra"}};
    for (const auto& c : cases) EXPECT_EQ(emblemLabel(c.key), c.label) << c.key;
}

TEST(GuildEmblemDraw, ScaledColourTruncatesEveryChannel) {
    // Worked by channel: 0x10 is 16, times 0.65 is 10.4, cut to 10 or 0a; 0x26 gives 24.7, cut to
    // 18 hex; 0x1b gives 17.55, cut to 11 hex. Rounding would give 19 and 12 for the last two.
    EXPECT_EQ(scaleHexColor("#10261b", 0.65f), "#0a1811");
    EXPECT_EQ(scaleHexColor("#FFFFFF", 0.5f), "#7f7f7f");
    EXPECT_EQ(scaleHexColor("#000000", 0.65f), "#000000");
}

TEST(GuildEmblemDraw, AClassicEmblemIsSevenTintedLayersOnItsCanvas) {
    GuildEmblem e = parseGuildEmblem(json{{"shape", "round"}, {"symbol", "sun"}, {"secondaryColor", "#10261b"}});
    // Height is the limit here: 168 for 100 canvas units is a scale of 1.68, so the 86-unit shape
    // is 144.48 wide and centred at (160 - 144.48) / 2 = 7.76. The canvas adds 8 units, 13.44dp,
    // on each side, hence left 7.76 - 13.44 = -5.68.
    const std::string m = guildEmblemFitted(e, 0, 0, 160, 168);
    // 144.48 wide, 168 high at x 7.76; the layers cover the 102 x 116 canvas around it.
    const std::string box = "left:-5.68dp; top:-13.44dp; width:171.36dp; height:194.88dp;";
    const char* layers[] = {"clan-emb-shape-round-base.png\" style=\"" ,  "clan-emb-shape-round-grad.png",
                            "clan-emb-shape-round-ring.png", "clan-emb-shape-round-fixed.png",
                            "clan-emb-sym-sun-main.png",      "clan-emb-sym-sun-hole.png",
                            "clan-emb-sym-sun-detail.png"};
    std::size_t at = 0;
    for (const char* layer : layers) {
        // Searching from the previous hit checks the order as well as the presence: later layers
        // are painted over earlier ones.
        const std::size_t found = m.find(layer, at);
        ASSERT_NE(found, std::string::npos) << layer << "\n" << m;
        at = found;
    }
    EXPECT_NE(m.find(box + " image-color:#274f36;"), std::string::npos) << m;
    // The detail layer takes the secondary colour darkened by 0.65, the same #10261b to #0a1811 as
    // in the scaling test.
    EXPECT_NE(m.find("sun-detail.png\" style=\"" + box + " image-color:#0a1811;\"/>"), std::string::npos) << m;
    // A white tint leaves the picture's own colours as they are.
    EXPECT_NE(m.find("fixed.png\" style=\"" + box + " image-color:#ffffff;"), std::string::npos);
    EXPECT_EQ(m.find("position"), std::string::npos) << "the holder's style sheet places the layers";
}

TEST(GuildEmblemDraw, AnArtIsOnePictureOverflowingItsSquare) {
    const std::string m = guildEmblemBox(json{{"symbol", "art-07"}}, 0, 0, 160, 168);
    // The side is 1.12 times the smaller dimension: 160 * 1.12 = 179.20. Centring gives (160 -
    // 179.2) / 2 = -9.60 and (168 - 179.2) / 2 = -5.60. Unlike the layers, this picture carries
    // its own position.
    EXPECT_EQ(m, "<img src=\"img/clan/art-07.png\" style=\"position:absolute; left:-9.60dp; top:-5.60dp; "
                 "width:179.20dp; height:179.20dp;\"/>");
}

TEST(GuildEmblemDraw, InlineEmblemsTakeNoRoomFromTheName) {
    const std::string classic = guildEmblemInline(json::object(), 16);
    // rfind from position 0 tests for a prefix. The width is 16 * 0.86 = 13.76, and the right
    // margin is minus the width and the left margin, -(13.76 + 3) = -16.76, so the net advance is
    // zero.
    EXPECT_EQ(classic.rfind("<div class=\"emb\" style=\"display:inline-block; position:relative; width:13.76dp; "
                            "height:16.00dp; vertical-align:top; margin-left:3.00dp; margin-right:-16.76dp;\">",
                            0),
              0u)
        << classic;
    EXPECT_EQ(classic.substr(classic.size() - 6), "</div>");
    const std::string pic = guildEmblemInline(json{{"symbol", "art-03"}}, 16);
    // An art is square, so it is 16 wide and the cancelling margin becomes -(16 + 3) = -19.
    EXPECT_NE(pic.find("width:16.00dp; height:16.00dp; vertical-align:top; margin-left:3.00dp; margin-right:-19.00dp;"),
              std::string::npos)
        << pic;
    EXPECT_NE(pic.find("img/clan/art-03.png"), std::string::npos);
}

}  // namespace
}  // namespace qz::test
