// The workshop tabs that show a wing's numbers: the order tab, the holes tab
// and the attribute reset and binding view, read from the service's data
// and drawn through the panel's own markup.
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
    EXPECT_TRUE(dynHas("Encomenda <span style=\"position:relative; color:#00ff00;\">9</span>")) << dyn();
    EXPECT_TRUE(dynHas("Encomenda <span style=\"position:relative; color:#00ff00;\">10</span>")) << "order 9's next is 10";
    EXPECT_TRUE(dynHas("Velocidade <span style=\"position:relative; color:#00ff00;\">120+12,3%</span>")) << dyn();
    EXPECT_TRUE(dynHas("Velocidade <span style=\"position:relative; color:#00ff00;\">120+0,5%</span>"));
    EXPECT_TRUE(dynHas("Defesa mágica <span style=\"position:relative; color:#00ff00;\">30</span>")) << "no bonus";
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

}  // namespace
}  // namespace qz::test
