// Pet and creature readers, the quality colours, the monster colour filter
// and the pet card's rows, effect lines and layout.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "game/GameFixture.h"
#include "inventory/PetCard.h"
#include "inventory/PetReaders.h"
#include "rml/Rml.h"
#include "util/Json.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// The rows pin both the keys petQualityOf reads and the order in which it reads them. Where two
// candidates are present, the expected colour tells which one won.
TEST(PetReaders, QualityFromCodesGrowthAndNestedRecords) {
    struct Row {
        const char* what;
        json pet;
        const char* colour;
    };
    // Empty text and zero are treated differently: "" in nameColor is passed over, so qualityCode
    // 3 gives purple, while 0 counts as an answer and gives white even with qualityCode 3 beside
    // it. The pet's own quality wins over the one in property, and property wins over props.
    const std::vector<Row> rows = {
        {"quality 4 is orange", {{"quality", 4}}, "#ff6a00"},
        {"q 7 is orange", {{"q", 7}}, "#ff6a00"},
        {"negative colour is blue", {{"color", -1}}, "#1f6bff"},
        {"code as text", {{"qualityCode", "2"}}, "#1f6bff"},
        {"growth 1.25 green", {{"growRate", 1.25}}, "#1aff1a"},
        {"growth 1.7 purple", {{"growRate", 1.7}}, "#c03bff"},
        {"growth 2.5 orange", {{"growRate", 2.5}}, "#ff6a00"},
        {"nothing at all", json::object(), "#ffffff"},
        {"empty text skipped", {{"nameColor", ""}, {"qualityCode", 3}}, "#c03bff"},
        {"zero is not skipped", {{"nameColor", 0}, {"qualityCode", 3}}, "#ffffff"},
        {"found in props", {{"props", {{"quality", 1}}}}, "#1aff1a"},
        {"pet before property", {{"quality", 2}, {"property", {{"quality", 3}}}}, "#1f6bff"},
        {"property before props", {{"property", {{"quality", 3}}}, {"props", {{"quality", 1}}}}, "#c03bff"},
        {"creature record last", {{"creatureData", {{"quality", 5}}}}, "#ff6a00"},
        {"boolean code", {{"quality", true}}, "#1aff1a"},
    };
    // The colour is a C string, so the characters have to be compared; EXPECT_EQ on two char
    // pointers would compare addresses.
    for (const Row& r : rows) EXPECT_STREQ(petQualityOf(r.pet).colour, r.colour) << r.what;
    EXPECT_STREQ(petQualityOf({{"quality", 3}}).label, "Roxo");
    // 31 is 0x1f, the red byte of quality 2's colour #1f6bff, so the number and the text must
    // change together.
    EXPECT_EQ(petQualityOf({{"quality", 2}}).red, 31);
}

TEST(PetReaders, MonsterColourFilter) {
    struct Row {
        json record;
        const char* filter;
    };
    // Hue code 30 gives h0, and with brightness 100 there is nothing to change, so the filter is
    // empty; brightness 80 still needs one. A missing brightCode comes out as b0. A straight line
    // through codes 30 and 90 would put -400 near -410600, so -171887 pins that far negative codes
    // stop growing in proportion. Text in hueCode, or a record without monsterCard, gives no
    // filter.
    const std::vector<Row> rows = {
        {{{"monsterCard", 1}, {"hueCode", 90}}, "#cf=h57296,b0"},
        {{{"monsterCard", 1}, {"hueCode", 30}, {"brightCode", 100}}, ""},
        {{{"monsterCard", 1}, {"hueCode", 30}, {"brightCode", 80}}, "#cf=h0,b80"},
        {{{"monsterCard", 1}, {"hueCode", -400}}, "#cf=h-171887,b0"},
        {{{"monsterCard", 1}, {"hueCode", "90"}}, ""},
        {{{"hueCode", 90}}, ""},
    };
    for (const Row& r : rows) EXPECT_EQ(creatureColorFilter(r.record), r.filter) << r.record.dump();
}

TEST(PetReaders, NumbersTextsAndPlaceholders) {
    struct Fixed {
        double value;
        int decimals;
        const char* text;
    };
    // With -1 decimals the text keeps up to two and drops trailing zeros: 1.006 becomes 1.01, 12
    // stays 12. A given count is an upper limit too, so 2.5 at three decimals is not padded to
    // 2.500.
    for (const Fixed& f : {Fixed{0.5, -1, "0.5"}, Fixed{12, -1, "12"}, Fixed{1.25, -1, "1.25"}, Fixed{2.5, 3, "2.5"},
                           Fixed{2.0, 0, "2"}, Fixed{3.0, 2, "3"}, Fixed{1.006, -1, "1.01"}, Fixed{-7.4, 0, "-7"}})
        EXPECT_EQ(numberFixed(f.value, f.decimals), f.text) << f.value << " " << f.decimals;
    // A leading 0 is enough, which is why "0.5" counts although it is a real number, and null
    // matches in mixed case and inside a sentence.
    for (const char* yes : {"0", "Null", "0.5", "xundefined", "sem NULL aqui"}) EXPECT_TRUE(isPlaceholderText(yes)) << yes;
    // The word undefined counts at the end of a text but not at its start, and empty text is no
    // placeholder, so a caller has to test for it separately.
    for (const char* no : {"", "10", "undefined x"}) EXPECT_FALSE(isPlaceholderText(no)) << no;
    const json v = {{"s", "a"}, {"b", false}, {"n", 7}, {"f", 2.5}, {"o", json::object()}};
    EXPECT_EQ(jsonAsText(jsonFind(v, "s")), "a");
    EXPECT_EQ(jsonAsText(jsonFind(v, "b")), "false");
    EXPECT_EQ(jsonAsText(jsonFind(v, "n")), "7");
    EXPECT_EQ(jsonAsText(jsonFind(v, "f")), "2.5");
    EXPECT_EQ(jsonAsText(jsonFind(v, "o")), "");
    // A null pointer reads as empty text, the same result as for an object.
    EXPECT_EQ(jsonAsText(nullptr), "");
    EXPECT_EQ(creatureIconUrl({{"iconUrl", "a.png"}, {"iconCode", "img/tile.png"}}), "a.png");
    EXPECT_EQ(creatureIconUrl({{"iconCode", "img/tile.png"}}), "img/tile.png");
    // The level is found inside property and its text is converted, so the result is 12 and not
    // the 1 passed as the last argument.
    EXPECT_EQ(petNumber({{"property", {{"level", "12"}}}}, {"level"}, 1), 12.0);
}

TEST(PetCardText, EffectLines) {
    struct Row {
        const char* text;
        const char* prefix;
        const char* line;
    };
    // The first row loses its "Efeito:" label and has each run of blanks, tab included, reduced to
    // one space. An empty result means the line is dropped: for a -1 value, a leading 0, a
    // trailing undefined or nothing but blanks.
    const std::vector<Row> rows = {
        {"  Efeito:   cura\t 10%  ", "", "cura 10%"},
        {"Ataque -1", "", ""},
        {"0 nada", "", ""},
        {"texto undefined", "", ""},
        {"Corte", "Golpe: ", "Golpe: Corte"},
        {" \n ", "", ""},
    };
    for (const Row& r : rows) EXPECT_EQ(petEffectLine(r.text, r.prefix), r.line) << r.text;
    // Element 6 has a name of its own; 7 already gets the text for no element.
    EXPECT_STREQ(petElementName(6), "Fogo");
    EXPECT_STREQ(petElementName(7), "Sem elemento");
}

class PetCardTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        makeGame();
    }
    // Passes `tall` through by reference: petCardRml returns the markup and reports through it
    // whether the card takes the taller layout.
    std::string card(const json& pet, bool& tall) { return game->petCardRml(pet, tall); }
};

TEST_F(PetCardTest, NameRowsAndHeights) {
    // Starts as true so that the check for false below passes only if petCardRml really writes it.
    bool tall = true;
    const std::string plain = card({{"id", 77}, {"currentHp", 50}, {"maxHp", 120}, {"close", 0}}, tall);
    EXPECT_FALSE(tall);
    EXPECT_NE(plain.find(">Mascote 77</div>"), std::string::npos);
    EXPECT_NE(plain.find(">50/120</div>"), std::string::npos);
    EXPECT_EQ(plain.find(">Lealdade<"), std::string::npos) << "a loyalty of 0 is not shown";
    // Rows stand 17 dp apart. With the loyalty row left out, Vida takes the place right after
    // Nivel, 78 + 17 = 95, instead of leaving a gap.
    EXPECT_NE(plain.find("top:78dp;\">Nivel"), std::string::npos);
    EXPECT_NE(plain.find("top:95dp;\">Vida"), std::string::npos) << "the rows move up";
    EXPECT_NE(plain.find("height:386dp;"), std::string::npos);
    EXPECT_NE(plain.find(">Sem magias<"), std::string::npos);
    EXPECT_NE(plain.find(">Mascote comprado<"), std::string::npos);
    EXPECT_NE(plain.find(">Nao permitido.<"), std::string::npos);

    // Equal current and maximum life collapse into one number, a lone hp is shown as it is, and
    // with no life field at all the whole row is missing.
    EXPECT_NE(card({{"currentHp", 120}, {"maxHp", 120}}, tall).find(">120</div>"), std::string::npos);
    EXPECT_NE(card({{"hp", 80}}, tall).find(">80</div>"), std::string::npos);
    EXPECT_EQ(card({{"name", "x"}}, tall).find(">Vida<"), std::string::npos);

    // The lines are gathered from effectText, then info, then effectList, so the list's entries
    // are the ones beyond the limit of two. Having effects makes the card 38 dp taller, 424
    // against 386.
    const std::string effects = card({{"name", "Leo"},
                                      {"effectText", "Primeiro efeito"},
                                      {"info", "Segundo"},
                                      {"effectList", {"Terceiro", {{"text", "Quarto"}}}}},
                                     tall);
    EXPECT_TRUE(tall);
    EXPECT_NE(effects.find("height:424dp;"), std::string::npos);
    EXPECT_NE(effects.find(">Primeiro efeito<"), std::string::npos);
    EXPECT_NE(effects.find(">Segundo<"), std::string::npos);
    EXPECT_EQ(effects.find(">Terceiro<"), std::string::npos) << "only the first two lines stay";
}

TEST_F(PetCardTest, MonsterCardIsReduced) {
    bool tall = false;
    // Level, stars and skills are filled in on purpose: their absence from the markup then shows
    // that the monster card leaves them out, not that the data lacked them.
    const std::string m = card({{"monsterCard", 1}, {"name", "Lobo"}, {"hp", 300}, {"level", 9}, {"element", 3},
                                {"where", "Floresta"}, {"starLevel", 5}, {"skills", {1001}}},
                               tall);
    EXPECT_NE(m.find(">Monstro</div>"), std::string::npos);
    EXPECT_NE(m.find(">Vida<"), std::string::npos);
    EXPECT_NE(m.find(">Vento<"), std::string::npos);
    EXPECT_EQ(m.find(">Nivel<"), std::string::npos);
    EXPECT_EQ(m.find("pc-star"), std::string::npos);
    EXPECT_EQ(m.find("pc-tab"), std::string::npos);
    // The place goes into the guard line while the bind line stays present but empty.
    EXPECT_NE(m.find("<div class=\"pc-bind\"></div><div class=\"pc-guard\">Floresta</div>"), std::string::npos);
}

TEST_F(PetCardTest, StarsSkillsAndEscaping) {
    bool tall = false;
    const std::string c =
        card({{"name", "<b>Rex</b>"}, {"starLevel", 14}, {"skills", {{{"skillId", 5}, {"name", "Mordida"}}}}}, tall);
    EXPECT_NE(c.find("&lt;b&gt;Rex"), std::string::npos);
    std::size_t stars = 0;
    // Each search starts one character after the last match, so every star is counted once and the
    // loop ends at npos.
    for (std::size_t at = c.find("pc-star f"); at != std::string::npos; at = c.find("pc-star f", at + 1)) ++stars;
    EXPECT_EQ(stars, 12u) << "stars are clamped to 12";
    EXPECT_NE(c.find(">Mordida<"), std::string::npos);
    EXPECT_NE(c.find("<div class=\"pc-sk-n\">1</div>"), std::string::npos);
    EXPECT_EQ(c.find(">Sem magias<"), std::string::npos);
}

TEST_F(PetCardTest, TooltipBodyGrowsAboutItsCentre) {
    Rml::ElementDocument* doc = ui.loadDocument("linkpop.rml");
    ASSERT_NE(doc, nullptr);
    // Only the body element is supplied, since its box is all that is checked here.
    doc->GetElementById("lpet")->SetInnerRML("<div id=\"ptip-body\"/>");
    // std::stof stops at the first character that is not part of the number, so a unit behind the
    // value is ignored; a value without a leading number would throw.
    auto prop = [&](const char* name) { return std::stof(doc->GetElementById("ptip-body")->GetProperty(name)); };
    // The centre is (196, 135): -61.4 + 514.8 / 2 and -157.5 + 585 / 2.
    game->layoutPetTip(doc, 2.0f);
    EXPECT_FLOAT_EQ(prop("left"), -61.4f);
    EXPECT_FLOAT_EQ(prop("top"), -157.5f);
    EXPECT_FLOAT_EQ(prop("width"), 514.8f);
    EXPECT_FLOAT_EQ(prop("height"), 585.0f);
    // About the same centre, left 67.3 and top -11.25 mean a body of 257.4 by 292.5, half the size
    // at 2.0. A scale of 0.8 is therefore laid out like 1 and does not shrink the body.
    game->layoutPetTip(doc, 0.8f);
    EXPECT_FLOAT_EQ(prop("left"), 67.3f);
    EXPECT_FLOAT_EQ(prop("top"), -11.25f);
}

}  // namespace
}  // namespace qz::test
