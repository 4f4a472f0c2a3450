// The workshop tabs that show a wing's numbers: the order tab, the holes tab
// and the attribute reset and binding view, read from the service's data
// and drawn through the panel's own markup.
#include <cstdio>

#include "tests/panels/wings/WingFuncFixture.h"

#include "game/GameHelpers.h"
#include "panels/wings/WingMarkup.h"
#include "support/ModalClicks.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

class WingTabsTest : public WingFuncTest {
protected:
    bool dynHas(const std::string& part) { return dyn().find(part) != std::string::npos; }
    // A button is live while it carries its act (an off one carries "noop").
    bool live(const std::string& act, const std::string& id = "") {
        return dynHas("data-act=\"" + act + "\" data-id=\"" + id + "\"");
    }
    // Into a work slot by the road every drop and double click takes, then
    // the frame's redraw.
    void put(WingFunc& p, const std::string& key, long long id) {
        p.putItem(key, id);
        view();
    }
};

TEST(WingBonusText, OneDecimalWithACommaOrTheNearestWhole) {
    const struct {
        double bonus;
        const char* text;
    } cases[] = {{0.0, ""},        {-3.0, ""},       {5.04, "+5%"},    {0.5, "+0,5%"},  {12.34, "+12,3%"},
                 {7.98, "+8%"},    {0.06, "+0,1%"},  {1e300, "+9200000000000000000%"}};
    for (const auto& c : cases) EXPECT_EQ(wingBonusText(c.bonus), c.text) << c.bonus;
}

TEST(WingAttrText, ColumnsOfTheResetAndBindingViews) {
    const json wing = {{"mainProp1Name", "Ataque"}, {"mainProp1Pct", 1},     {"mainProp2Name", "Defesa"},
                       {"prop1Name", "Vida <x>"},  {"mainPropNum1", 12.9},  {"mainPropNum2", 4},
                       {"propNum1", 3},            {"maxMain1", 20},        {"maxMain2", 10},
                       {"maxProp1", 9},            {"propMult", 1.5},       {"starMult", 2},
                       {"bindMainPropNum1", 2.4},  {"bindMainPropNum2", 7.5}, {"maxBind", 30},
                       {"maxBindTab", 40}};
    // 12.9 x 1.5 x 2 = 38.7, truncated, a percentage; the other attribute
    // takes only the wing's own multiplier; an unnamed one has no line.
    EXPECT_EQ(attrText(wing, false, false),
              "atualatributo:<br/>Ataque:38%<br/>Defesa:12<br/>Vida &lt;x&gt;:4<br/>Atributo de ligação:"
              "<br/>Ataque: 2%<br/>Defesa: 8%");
    EXPECT_EQ(attrText(wing, true, false),
              "máximoatributo:<br/>Ataque:60%<br/>Defesa:30<br/>Vida &lt;x&gt;:13<br/>Atributo de ligação:"
              "<br/>Ataque: 30%<br/>Defesa: 30%");
    EXPECT_EQ(attrText(wing, false, true), "atualAtributo de ligação:<br/>Ataque: 2%<br/>Defesa: 8%");
    EXPECT_EQ(attrText(wing, true, true), "Atributo de ligaçãomáximo:<br/>Ataque: 40%<br/>Defesa: 40%");
    json unnamed = wing;
    unnamed["mainProp2Name"] = "";
    EXPECT_EQ(attrText(unnamed, false, true), "atualAtributo de ligação:<br/>Ataque: 2%");
    EXPECT_EQ(attrText(json(), false, false), "");
    EXPECT_EQ(attrText(json::array({1}), true, true), "");
}

TEST_F(WingTabsTest, TheHolesTabNeedsTheMaterialsOfTheNextPairAndEnoughOfThem) {
    json data = wingData();
    data["holeMaxByColor"] = {{"3", 33}};
    data["holeNumByCount"] = {{"1", 5}, {"2", 7}};
    data["holeMoney"] = 49999.5;
    data["matBag"].push_back({{"id", 35}, {"tid", 2907}, {"num", 4}});
    data["matBag"].push_back({{"id", 36}, {"tid", 2907}, {"num", 6}});
    data["matInfo"] = {{"2907", {{"name", "Broca"}, {"iconCode", "4070200180005"}, {"color", 2}}}};
    data["wings"][0]["holeNum"] = 21;  // two on top, one below: one pair done
    data["wings"].push_back({{"id", 13}, {"itemId", 9004}, {"color", 3}, {"b", 1}, {"holeNum", 33}});
    data["wings"].push_back({{"id", 14}, {"itemId", 9005}, {"color", 4}, {"b", 1}});
    WingFunc& p = openWith(data);
    act("tab", "3");
    EXPECT_TRUE(dynHas("necessárias: 50000")) << dyn();
    EXPECT_FALSE(live("hole"));
    EXPECT_FALSE(dynHas("precisa ")) << "no wing, no need line";

    put(p, "hm", 11);
    EXPECT_EQ(p.holeInfo(p.slotItem("hm")).topHoles, 2);
    EXPECT_EQ(p.holeInfo(p.slotItem("hm")).bottomHoles, 1);
    EXPECT_TRUE(dynHas("precisa <span style=\"position:relative; color:#00FF00;\">5</span> itens")) << dyn();
    ASSERT_FALSE(iconPath("4070200180005").empty());
    EXPECT_TRUE(dynHas("<img src=\"" + iconPath("4070200180005") + "\"")) << "the drill's own icon in the material cell\n" << dyn();
    put(p, "hi", 35);  // four of five
    EXPECT_FALSE(live("hole"));
    put(p, "hi", 36);
    EXPECT_TRUE(live("hole"));
    act("hole");
    EXPECT_EQ(calls("addWingHole"), std::vector<json>({json::array({nullptr, 11, 36})}));

    // At the colour's limit, or a colour the table does not name: no hole
    // can be opened; the wing stays and the player is told.
    for (long long wing : {13LL, 14LL}) {
        act("tab", "1");
        act("tab", "3");
        put(p, "hm", wing);
        EXPECT_EQ(p.slotId("hm"), wing);
        EXPECT_EQ(toast(), "O número de asas da qualidade atingiu o limite") << wing;
        EXPECT_FALSE(dynHas("precisa ")) << wing;
        EXPECT_FALSE(live("hole")) << wing;
    }
}

TEST_F(WingTabsTest, TheResetAndBindingTabsShowTheColumnsAndTheirNeeds) {
    json data = wingData();
    data["prefixNum"] = {{"3", 3}};
    data["matBag"].push_back({{"id", 37}, {"tid", 2937}, {"num", 2}});
    data["matBag"].push_back({{"id", 38}, {"tid", 2843}, {"num", 12}});
    json& wing = data["wings"][0];
    wing["mainProp1Name"] = "Ataque";
    wing["mainPropNum1"] = 7;
    WingFunc& p = openWith(data);
    act("tab", "1");
    EXPECT_FALSE(live("prefix"));
    EXPECT_FALSE(dynHas("atualatributo:")) << "no wing, empty columns";
    put(p, "pm", 11);
    put(p, "pi", 37);  // two of three
    EXPECT_TRUE(dynHas("atualatributo:<br/>Ataque:7")) << dyn();
    EXPECT_TRUE(dynHas("precisa <span style=\"position:relative; color:#00FF00;\">3</span> itens")) << dyn();
    EXPECT_TRUE(dynHas("necessárias: 50000"));
    EXPECT_FALSE(live("prefix"));

    act("tab", "2");  // the tab change empties the slots
    EXPECT_EQ(p.slotId("pm"), 0);
    put(p, "bm", 11);
    put(p, "bi", 38);
    EXPECT_TRUE(dynHas("precisa <span style=\"position:relative; color:#00FF00;\">10</span> itens")) << "bindNum's default";
    EXPECT_TRUE(dynHas("atualAtributo de ligação:<br/>Ataque: 0%")) << dyn();
    EXPECT_TRUE(dynHas("necessárias: 30000"));
    ASSERT_TRUE(live("bindgo"));
    act("bindgo");
    EXPECT_EQ(calls("changeWingBind"), std::vector<json>({json::array({nullptr, 11, 38})}));
}

// A count the service sends as a text that is no number ("NaN") reads as
// none: a wing whose colour has no reset count is refused, and a hole limit
// or material count that is no number asks for nothing.
TEST_F(WingTabsTest, CountsThatAreNoNumberReadAsNone) {
    json data = wingData();
    data["prefixNum"] = {{"3", "NaN"}};
    data["holeMaxByColor"] = {{"3", "NaN"}, {"4", 33}};
    data["holeNumByCount"] = {{"1", "NaN"}};
    WingFunc& p = openWith(data);
    act("tab", "1");
    put(p, "pm", 11);
    EXPECT_EQ(toast(), "Somente as asas roxas e laranja podem redefinir as propriedades");
    EXPECT_EQ(p.slotId("pm"), 0);
    EXPECT_FALSE(dynHas("precisa ")) << dyn();
    for (int colour : {3, 4}) {
        const HoleInfo info = p.holeInfo(json{{"holeNum", 21}, {"color", colour}});
        EXPECT_EQ(info.topHoles, 2) << colour;
        EXPECT_EQ(info.materialsNeeded, 0) << colour;
    }
}

// A count beyond an int (a reset count, a hole limit, a material count of
// 10^12) reads as the largest int rather than wrapping round to a negative
// one or none; a text that is no number at all never gets so far (the
// tolerant readers give the default for it).
TEST_F(WingTabsTest, CountsBeyondAnIntReadAsTheLargest) {
    json data = wingData();
    data["prefixNum"] = {{"3", 1e12}};
    data["holeMaxByColor"] = {{"3", "1e12"}};
    data["holeNumByCount"] = {{"1", 1e12}};
    WingFunc& p = openWith(data);
    act("tab", "1");
    put(p, "pm", 11);
    EXPECT_EQ(p.slotId("pm"), 11) << toast();
    EXPECT_TRUE(dynHas("precisa <span style=\"position:relative; color:#00FF00;\">2147483647</span> itens")) << dyn();
    const HoleInfo info = p.holeInfo(json{{"holeNum", 21}, {"color", 3}});
    EXPECT_EQ(info.materialsNeeded, 2147483647);
}

TEST_F(WingTabsTest, TheOrderTabFollowsTheOrderLooksAndPurchase) {
    json data = wingData();
    data["hasWing"] = true;
    data["level"] = 9;
    data["basicPro"] = {{"mainPropNum1", 120}, {"propNum2", 30}};
    data["curAdd"] = {{"mainPropNum1", 12.34}};
    data["nextAdd"] = {{"mainPropNum1", 0.5}, {"propNum2", -1}};
    data["arrLabels"] = json::array({"Asa A", 5});
    data["curExp"] = 1200;
    data["nextExp"] = 5000;
    data["num1"] = 3;
    WingFunc& p = openWith(data);
    act("tab", "8");
    // A table: the names in one column, the current order's values in the
    // next and the next order's in the last, each row at 11 dp.
    const auto cell = [&](float x, float y, const std::string& text) {
        char box[160];
        std::snprintf(box, sizeof box,
                      "left:%.2fdp; top:%.2fdp; width:%.2fdp; height:17.00dp; line-height:17dp; font-size:11.00dp;\">",
                      static_cast<double>(x), static_cast<double>(y), x < 190.0f ? 84.0 : 72.0);
        return dynHas(box + (x < 190.0f ? text : "<span style=\"position:relative; color:#00ff00;\">" + text + "</span>"));
    };
    EXPECT_TRUE(cell(109, 158, "Encomenda")) << dyn();
    EXPECT_TRUE(cell(195, 158, "9")) << dyn();
    EXPECT_TRUE(cell(269, 158, "10")) << "order 9's next is 10";
    EXPECT_TRUE(cell(109, 175, "Velocidade"));
    EXPECT_TRUE(cell(195, 175, "120+12,3%")) << dyn();
    EXPECT_TRUE(cell(269, 175, "120+0,5%"));
    EXPECT_TRUE(cell(109, 226, "Defesa mágica"));
    EXPECT_TRUE(cell(195, 226, "30")) << "no bonus";
    EXPECT_TRUE(cell(269, 226, "30")) << "a bonus below 0 shows none";
    EXPECT_TRUE(dynHas(">1.200/5.000<") || dynHas(">1200/5000<")) << dyn();
    // The worn look is the second of three; its label is not a text.
    EXPECT_EQ(p.viewIndex, 1);
    EXPECT_TRUE(dynHas(">Imagem atual<")) << dyn();
    EXPECT_EQ(p.previewWing, "asa-b");
    act("view", "-1");
    EXPECT_TRUE(dynHas(">Asa A<"));
    EXPECT_EQ(p.previewWing, "asa-a");
    act("view", "-1");  // wraps to the last
    EXPECT_EQ(p.previewWing, "asa-c");
    EXPECT_TRUE(live("grow", "1"));

    data["level"] = 10;
    push("updateNewWingPro", json::array({data}));
    view();
    EXPECT_TRUE(dynHas("É a ordem")) << dyn();
    EXPECT_TRUE(dynHas(">1.200<") || dynHas(">1200<")) << "the experience alone at the top order\n" << dyn();
    EXPECT_FALSE(live("grow", "1"));
    EXPECT_FALSE(live("grow", "2"));

    // Without a wing: empty columns, no look, arrows and growth off.
    data["hasWing"] = false;
    push("updateNewWingPro", json::array({data}));
    view();
    EXPECT_FALSE(dynHas("Encomenda"));
    EXPECT_EQ(p.previewWing, "");
    EXPECT_FALSE(live("view", "-1"));
    EXPECT_TRUE(dynHas("data-act=\"noop\"")) << "the wear box takes no click";
}

// An order outside the wing's (1e308 read saturated at the edge of its
// type, -1) draws the tab without printing it: both order cells show a dash
// and neither column claims the top order.
TEST_F(WingTabsTest, AnOrderOutsideTheWingsIsNotPrinted) {
    WingFunc* p = nullptr;
    for (const double level : {1e308, -1.0}) {
        SCOPED_TRACE(level);
        json data = wingData();
        data["hasWing"] = true;
        data["level"] = level;
        if (!p) {
            p = &openWith(data);
            act("tab", "8");
        } else {
            push("updateNewWingPro", json::array({data}));
            view();
        }
        const std::string d = dyn();
        std::size_t dashes = 0;
        for (std::size_t at = d.find(">—<"); at != std::string::npos; at = d.find(">—<", at + 1)) ++dashes;
        EXPECT_EQ(dashes, 2u) << d;
        EXPECT_FALSE(dynHas("É a ordem mais alta")) << d;
        EXPECT_FALSE(dynHas("2147483")) << d;
    }
}

TEST_F(WingTabsTest, TheStarsTabShowsTheChanceOfTheNextStarAndAsksBeforeBindingTheWing) {
    json data = wingData();
    data["starSuccess"] = json::array({100, 90, 80, 70, 60});
    data["starPerTry"] = 5;
    data["wings"][0]["star"] = 3;
    data["wings"][1]["star"] = 9;
    data["wings"].push_back({{"id", 15}, {"itemId", 9006}, {"color", 3}, {"b", 1}, {"star", 10}});
    data["matBag"].push_back({{"id", 39}, {"tid", 2906}, {"num", 4}});
    data["matBag"].push_back({{"id", 40}, {"tid", 2906}, {"num", 8}, {"b", 1}});
    WingFunc& p = openWith(data);
    act("tab", "4");
    EXPECT_TRUE(dynHas(">10<") && dynHas(">100%<")) << "no wing\n" << dyn();
    EXPECT_FALSE(live("star", "one"));
    act("star", "one");  // nothing to send
    EXPECT_TRUE(calls("addWingStar").empty());

    const struct {
        long long wing;
        int materials;
        const char* star;
        const char* chance;
    } cases[] = {
        {11, 5, ">3<", ">60%<"},   // index 4 of five: 5 x 60 / 5
        {11, 2, ">3<", ">24%<"},   // 2 x 60 / 5
        {12, 5, ">9<", ">60%<"},   // the index stays on the last entry
        {15, 5, ">Lotado<", ""},   // full: no chance, buttons off
    };
    for (const auto& c : cases) {
        while (p.starMaterials != c.materials) act("sbasic", p.starMaterials < c.materials ? "1" : "-1");
        put(p, "sm", c.wing);
        EXPECT_TRUE(dynHas(c.star)) << c.wing << "\n" << dyn();
        if (*c.chance) EXPECT_TRUE(dynHas(c.chance)) << c.wing << " " << c.materials << "\n" << dyn();
    }
    EXPECT_FALSE(live("star", "all"));

    put(p, "sm", 12);  // unbound wing
    put(p, "si", 39);  // four feathers for five a try
    EXPECT_FALSE(live("star", "one"));
    put(p, "si", 40);  // eight bound feathers
    ASSERT_TRUE(live("star", "all"));
    act("smax", "1");
    act("smax", "1");  // target 3
    act("star", "all");
    EXPECT_TRUE(calls("addWingStar").empty()) << "binding the wing asks first";
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("addWingStar"), std::vector<json>({json::array({nullptr, 5, 12, 40, 3})}));
}

// Wings of the synthesis cases: id, colour and template (61-65 share one).
json joinData(const json& extra) {
    json data = wingData();
    data["wings"] = json::array();
    const int wings[][3] = {{61, 1, 700}, {62, 1, 700}, {63, 1, 700}, {64, 1, 700}, {65, 1, 700},
                            {66, 1, 701}, {67, 1, 702}, {68, 2, 700}, {69, 3, 700}, {70, 3, 703},
                            {71, 4, 700}, {72, 0, 700}, {73, 0, 704}, {74, 0, 705}, {75, 0, 706}, {76, 0, 707}};
    for (const auto& w : wings)
        data["wings"].push_back({{"id", w[0]}, {"itemId", 9000 + w[0]}, {"color", w[1]}, {"tid", w[2]}});
    data["wings"][1]["b"] = 1;  // 62 is bound
    data.update(extra);
    return data;
}

TEST_F(WingTabsTest, TheSynthesisChanceAndItsReasons) {
    const struct {
        const char* name;
        json extra;
        std::vector<long long> wings;  // jm, j1, j2, j3, j4; 0 leaves the slot empty
        std::string label;
        bool live;
    } cases[] = {
        {"colour 1 base 80, two foreign", json::object(), {61, 66, 67, 0, 0}, "A taxa de sucesso:70%", false},
        {"clamped index and the bonus", {{"joinSuccess", {100, 90}}, {"joinVipBonus", 15}}, {69, 70, 0, 0, 0},
         "A taxa de sucesso:100%", false},
        {"four foreign at 40 each", {{"joinReduce", 40}}, {72, 73, 74, 75, 76}, "A taxa de sucesso:0%", true},
        {"one wing twice", json::object(), {61, 63, 61, 0, 0}, "asas de repetição ", false},
        {"the top colour", json::object(), {71, 0, 0, 0, 0}, "Asas foram sintetizados ao limite e já não pode sintetizar ",
         false},
        {"another colour", json::object(), {61, 0, 68, 0, 0}, "Asas não combinar com a cor!", false},
        {"a text in the table reads 0", {{"joinSuccess", {"x", "y"}}}, {61, 62, 63, 64, 65}, "A taxa de sucesso:0%", true},
        {"all five alike", json::object(), {61, 62, 63, 64, 65}, "A taxa de sucesso:80%", true},
    };
    WingFunc& p = open();
    for (const auto& c : cases) {
        push("updateNewWingPro", json::array({joinData(c.extra)}));
        act("tab", "1");  // a tab change empties the slots
        act("tab", "0");
        const char* keys[5] = {"jm", "j1", "j2", "j3", "j4"};
        for (int i = 0; i < 5; ++i)
            if (c.wings[static_cast<std::size_t>(i)] != 0) put(p, keys[i], c.wings[static_cast<std::size_t>(i)]);
        // A reason longer than the gap between the slot columns is cut.
        EXPECT_TRUE(dynHas(">" + c.label + "<") || (c.label.size() > 22 && dynHas(">" + c.label.substr(0, 12))))
            << c.name << "\n" << dyn();
        EXPECT_EQ(live("join"), c.live) << c.name;
        int rate = 0;
        const bool allowed = p.joinCheck(rate).empty();
        EXPECT_EQ(allowed, rate >= 0) << c.name;
    }
}

TEST_F(WingTabsTest, TheSynthesisPreviewSendsAndAsksFirstForABoundWing) {
    WingFunc& p = openWith(joinData(json::object()));
    act("tab", "0");
    EXPECT_FALSE(dynHas("A taxa de sucesso")) << "no main wing, no rate line";
    act("join");
    EXPECT_EQ(toast(), "Por favor, coloque as asas principais ");
    // The main wing alone: one preview entry, one colour up, without its mark.
    put(p, "jm", 62);
    const std::string oneWing = dyn();
    EXPECT_NE(oneWing.find("slot c2"), std::string::npos) << "the preview is one colour higher\n" << oneWing;
    EXPECT_EQ(oneWing.find("<div class=\"b\">F</div>", oneWing.find("visualização 1")), std::string::npos)
        << "the preview drops the bound mark";
    act("join");  // four attached slots empty: nothing, no message
    EXPECT_TRUE(calls("wingJoin").empty());
    for (long long id : {61, 63, 64, 65}) put(p, id == 61 ? "j1" : id == 63 ? "j2" : id == 64 ? "j3" : "j4", id);
    ASSERT_TRUE(live("join"));
    act("join");
    EXPECT_TRUE(calls("wingJoin").empty()) << "a bound wing asks first";
    ASSERT_TRUE(clickModal(*game, "cancel"));
    EXPECT_TRUE(calls("wingJoin").empty());
    act("join");
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("wingJoin"),
              std::vector<json>({json::array({nullptr, 62, {{"w1", 61}, {"w2", 63}, {"w3", 64}, {"w4", 65}}})}));
}

// Wing 81 (colour 3, holes 42: top 1, 3, 5, 7 and bottom 2, 4 open) with a
// kind-1401 feather of code 501 mounted on position 1; loose feathers of
// every case.
json mosaicData() {
    json data = wingData();
    data["wings"] = json::array({{{"id", 81}, {"itemId", 9081}, {"color", 3}, {"b", 1}, {"holeNum", 42},
                                  {"feathersInfo", json::array({{{"tid", 5301}, {"type", 1401}, {"color", 5},
                                                                 {"codes", {501}}, {"name", "Pena <Sol>"}}})}}});
    json feathers = json::array();
    const int loose[][4] = {  // id, type, colour, property code
        {91, 1401, 1, 601}, {92, 1404, 1, 602}, {93, 1404, 1, 603}, {94, 1404, 1, 604},
        {95, 1402, 4, 605}, {96, 1402, 3, 606}, {97, 1403, 1, 501}, {98, 1401, 1, 607}};
    for (const auto& f : loose)
        feathers.push_back({{"id", f[0]}, {"tid", 5400 + f[0]}, {"type", f[1]}, {"color", f[2]}, {"num", 1},
                            {"props", json::array({{{"code", f[3]}}})}});
    data["featherBag"] = feathers;
    data["featherDelMoney"] = json::array({1000, 2000, 5000});
    data["money"] = 4000;
    return data;
}

TEST_F(WingTabsTest, TheMosaicRowsTakeFeathersByKindColourAndProperty) {
    WingFunc& p = openWith(mosaicData());
    act("tab", "6");
    EXPECT_FALSE(live("fdel")) << "no wing";
    put(p, "mm", 81);
    for (int n : {3, 5, 7, 2, 4}) EXPECT_TRUE(dynHas("data-act=\"slot\" data-id=\"m" + std::to_string(n) + "\"")) << n;
    for (int n : {9, 6, 8, 10}) EXPECT_FALSE(dynHas("data-act=\"slot\" data-id=\"m" + std::to_string(n) + "\"")) << n;
    EXPECT_TRUE(dynHas("data-act=\"slot\" data-id=\"m1\"")) << "the mounted feather takes clicks";

    const struct {
        const char* name;
        int position;
        long long feather;
        const char* refusal;  // "" when it stays
    } cases[] = {
        {"a second 1401 in the top row", 3, 91, "Esta pena já não está embutida"},
        {"the same feather below", 2, 91, ""},
        {"a first 1404 above", 3, 92, ""},
        {"a second 1404 above", 5, 93, ""},
        {"a colour above the wing's", 4, 95, "não pode ser mosaico, a qualidade da pena é maior do que as asas"},
        {"the wing's own colour", 4, 96, ""},
    };
    for (const auto& c : cases) {
        put(p, "m" + std::to_string(c.position), c.feather);
        const bool stays = p.slotId("m" + std::to_string(c.position)) == c.feather;
        EXPECT_EQ(stays, !*c.refusal) << c.name;
        if (*c.refusal) EXPECT_EQ(toast(), c.refusal) << c.name;
    }
    // The bottom row holds 1401, 1402 already; the top row 1401 (mounted)
    // and two 1404: a third 1404 is refused wherever a top place is free.
    act("slot", "m5");
    act("slot", "m5");  // a double click takes the feather back
    EXPECT_EQ(p.slotId("m5"), 0);
    put(p, "m5", 94);
    EXPECT_EQ(p.slotId("m5"), 94) << "two 1404 in a row are allowed";
    put(p, "m7", 93);
    EXPECT_EQ(p.slotId("m7"), 0) << "a third is not";
    EXPECT_EQ(toast(), "Esta pena já não está embutida");
    // Code 501 is mounted on position 1 (top): refused above, allowed below.
    EXPECT_EQ(p.mosaicCheck(3, p.findItem(97)), "As penas são repetidas com as propriedades das penas de mosaico");
    EXPECT_EQ(p.mosaicCheck(2, p.findItem(97)), "");
    MosaicTally tally;
    tallyMosaicFeather(tally, 1404, json::array({1, "2", 3.9, nullptr}));
    tallyMosaicFeather(tally, 1399, json("x"));
    EXPECT_EQ(tally.kinds, (std::array<int, 4>{0, 0, 0, 1}));
    EXPECT_EQ(tally.codes, (std::set<std::int64_t>{1, 3}));

    ASSERT_TRUE(live("fset"));
    act("fset");
    EXPECT_EQ(calls("addWingFeather"),
              std::vector<json>({json::array({nullptr, 81, {{"2", {{"idx", 91}}}, {"3", {{"idx", 92}}}, {"4", {{"idx", 96}}},
                                                            {"5", {{"idx", 94}}}}})}))
        << "a bound wing mounts without asking";
}

TEST_F(WingTabsTest, RemovingAMountedFeatherAsksItsPriceAndChecksTheSilver) {
    json data = mosaicData();
    WingFunc& p = openWith(data);
    act("tab", "6");
    put(p, "mm", 81);
    act("fdel");
    EXPECT_TRUE(dynHas("slot c5 sel")) << "the mounted feather is marked for removal\n" << dyn();
    act("slot", "m1");
    EXPECT_FALSE(p.deleteMode);
    EXPECT_NE(modalMessage(*game).find("Você tem certeza de que deseja gastar prata 5.000 para remover: Pena &lt;Sol&gt; (link pós-remoção)?"),
              std::string::npos)
        << modalMessage(*game);
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(toast(), "Pouco dinheiro!") << "5000 against 4000";
    EXPECT_TRUE(calls("featherDel").empty());

    // Without a price table the removal is free.
    data.erase("featherDelMoney");
    push("updateNewWingPro", json::array({data}));
    act("fdel");
    act("slot", "m1");
    EXPECT_NE(modalMessage(*game).find("gastar prata 0 para remover"), std::string::npos) << modalMessage(*game);
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("featherDel"), std::vector<json>({json::array({nullptr, 81, 1})}));

    // In removal mode a click on an empty open place only ends the mode.
    act("fdel");
    act("slot", "m3");
    EXPECT_FALSE(p.deleteMode);
    EXPECT_EQ(p.slotId("mm"), 81);
}

// Two formulas: 7001 (rate 60, two needs of one template 5501) and 7002
// (rate 100, one need 5502); the bag holds their feathers and luck items.
json mixData() {
    json data = wingData();
    data["mixFormulas"] = json::array(
        {{{"id", 7001}, {"name", "Pena Celeste ×2"}, {"result", 7101}, {"rate", 60},
          {"needs", json::array({{{"tid", 5501}, {"num", 2}}, {{"tid", 5501}, {"num", 2}}})}},
         {{"id", 7002}, {"name", "Pó"}, {"result", 7102}, {"rate", 100}, {"needs", json::array({{{"tid", 5502}, {"num", 1}}})}},
         "not a formula"});
    data["featherBag"] = json::array({
        {{"id", 201}, {"tid", 7001}, {"type", 1400}, {"num", 1}},
        {{"id", 202}, {"tid", 5501}, {"type", 1401}, {"num", 4}},
        {{"id", 203}, {"tid", 7002}, {"type", 1400}, {"num", 1}, {"b", 1}},
        {{"id", 204}, {"tid", 5502}, {"type", 1402}, {"num", 1}, {"b", 1}},
        {{"id", 205}, {"tid", 3017}, {"num", 10}, {"b", 1}},
        {{"id", 206}, {"tid", 3017}, {"num", 2}},
    });
    return data;
}

TEST_F(WingTabsTest, TheFeatherMixListChanceAndLuck) {
    WingFunc& p = openWith(mixData());
    act("tab", "7");
    EXPECT_EQ(inner("flist"),
              "<div class=\"fl hit\" data-act=\"formula\" data-id=\"7001\">Pena Celeste </div>"
              "<div class=\"fl hit\" data-act=\"formula\" data-id=\"7002\"/>"
              "<div class=\"fl hit\" data-act=\"formula\" data-id=\"0\"/>");
    EXPECT_TRUE(dynHas(">100%<")) << "no formula";
    EXPECT_FALSE(live("autoput"));
    EXPECT_FALSE(live("mix"));
    EXPECT_FALSE(dynHas("stp up hit\" data-act=\"mluck\"")) << "the luck stepper is off";

    act("formula", "7001");
    EXPECT_NE(inner("flist").find("fl hit on\" data-act=\"formula\" data-id=\"7001\""), std::string::npos);
    EXPECT_EQ(p.mixLuck, 1);
    EXPECT_TRUE(dynHas(">60%<")) << "luck counts only with luck items in their slot\n" << dyn();
    put(p, "xl", 205);  // ten luck items
    for (int i = 0; i < 6; ++i) act("mluck", "1");
    EXPECT_EQ(p.mixLuck, 4) << "ceil(40 / 10)";
    EXPECT_TRUE(dynHas(">100%<"));
    act("mluck", "-1");
    EXPECT_TRUE(dynHas(">90%<"));
    put(p, "xl", 206);  // a stack of two holds the count to two
    EXPECT_EQ(p.mixLuck, 2);

    json noStep = mixData();
    noStep["mixAdd"] = 0;
    push("updateNewWingPro", json::array({noStep}));
    act("slot", "xl");  // the luck leaves its slot
    for (int i = 0; i < 50; ++i) act("mluck", "1");
    EXPECT_EQ(p.mixLuck, 40) << "a zero step bounds as one";
    EXPECT_TRUE(dynHas(">60%<"));

    act("formula", "7002");  // rate 100: no luck needed
    EXPECT_EQ(p.mixLuck, 0);
    put(p, "xf", 203);
    put(p, "x1", 204);
    EXPECT_TRUE(live("mix")) << "one need: base and first material suffice";
    act("mix");  // everything bound: no question
    EXPECT_EQ(calls("featherMix"), std::vector<json>({json::array({nullptr, {{"idx", 203}}, {{"1", {{"idx", 204}}}}, -1, 0, 0})}));
    put(p, "x1", 202);
    EXPECT_EQ(toast(), "Coloque as penas certas");
}

TEST_F(WingTabsTest, TheFeatherMixFillsItselfAndAsksAboutBoundInputs) {
    WingFunc& p = openWith(mixData());
    act("tab", "7");
    act("formula", "7001");
    act("autoput");
    EXPECT_EQ(p.slotId("xf"), 201);
    EXPECT_EQ(p.slotId("x1"), 202);
    EXPECT_EQ(p.slotId("x2"), 202) << "two needs of one template take the same bag entry";
    ASSERT_TRUE(clickModal(*game, "go")) << "the luck items are offered";
    EXPECT_EQ(p.slotId("xl"), 205);
    // Unbound inputs with bound luck: the luck question.
    act("mix");
    EXPECT_NE(modalMessage(*game).find("bênção de alto nível ligadas"), std::string::npos) << modalMessage(*game);
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("featherMix"),
              std::vector<json>({json::array({nullptr, {{"idx", 201}}, {{"1", {{"idx", 202}}}, {"2", {{"idx", 202}}}}, 205, 1, 1})}));
    result("featherMix", true, json::object());

    // One bound input of three: the binding question; no answers nothing.
    json data = mixData();
    data["featherBag"][1]["b"] = 1;
    push("updateNewWingPro", json::array({data}));
    act("mix");
    EXPECT_NE(modalMessage(*game).find("Usar penas encadernadas"), std::string::npos) << modalMessage(*game);
    ASSERT_TRUE(clickModal(*game, "cancel"));
    EXPECT_EQ(calls("featherMix").size(), 1u);
}

}  // namespace
}  // namespace qz::test
