// The wing workshop's frame and work slots: the opening and loading state,
// the data push and the result pushes, the refresh after every result, the
// acceptance and placement rules of the slots, and the click dispatch with
// its bounds, messages and confirmations.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/panels/wings/WingFuncFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(WingFuncTest, OpensLoadingAsksForDataThenShowsTabsAndHelp) {
    WingFunc& p = open();
    EXPECT_NE(dyn().find("Carregando..."), std::string::npos) << dyn();
    EXPECT_EQ(count(dyn(), "data-act=\"tab\""), 9) << dyn();
    EXPECT_EQ(count(dyn(), "class=\"li hit on\""), 1);
    EXPECT_NE(dyn().find("bag-arrow-r.png"), std::string::npos);
    EXPECT_EQ(calls("getWingFuncData"), std::vector<json>({json::array({nullptr})}));
    EXPECT_NE(inner("intro").find("Descrição: <br/>1. Cinco da mesma qualidade de cor("), std::string::npos)
        << inner("intro");

    push("updateNewWingPro", json::array({wingData()}));
    EXPECT_TRUE(p.loaded);
    EXPECT_EQ(dyn().find("Carregando..."), std::string::npos) << dyn();

    // A click on a tab row of the document moves the highlight and the help text.
    click("[data-act=\"tab\"][data-id=\"5\"]");
    EXPECT_EQ(p.tab, 5);
    EXPECT_NE(dyn().find("data-id=\"5\" style=\"top:184.00dp;\""), std::string::npos) << dyn();
    EXPECT_NE(inner("intro").find("1.5 As mesmas penas"), std::string::npos) << inner("intro");
    // Tab 7 has no help text and shows the formula list instead.
    click("[data-act=\"tab\"][data-id=\"7\"]");
    EXPECT_EQ(find("#intro")->GetProperty("display"), "none");
    EXPECT_EQ(find("#flist")->GetProperty("display"), "block");
    click("[data-act=\"tab\"][data-id=\"8\"]");
    EXPECT_EQ(find("#intro")->GetProperty("height"), "62dp");

    // The side-view toggle widens the frame and swaps its art and arrow.
    click("[data-act=\"bag\"]");
    EXPECT_TRUE(p.bagOpen);
    EXPECT_EQ(p.width(), 743.0f);
    EXPECT_EQ(find("#bg")->GetAttribute("src", std::string()), "web/vframe-wingf-bag.png");
    EXPECT_NE(dyn().find("bag-arrow-l.png"), std::string::npos);
    click("[data-act=\"close\"]");
    EXPECT_FALSE(p.open);
}

TEST_F(WingFuncTest, DataPushShapesPruningAndWornLook) {
    WingFunc& p = openWith(wingData());
    doubleClick(11);  // tab 0: the main wing
    doubleClick(12);
    EXPECT_EQ(p.slotId("jm"), 11);
    EXPECT_EQ(p.slotId("j1"), 12);
    EXPECT_EQ(p.viewIndex, 1);

    // Wing 12 is gone from the next push: its slot empties, 11 stays.
    json next = wingData();
    next["wings"].erase(1);
    next["arr"] = json::array({"asa-b", "x", "asa-b"});  // the later match wins
    push("updateNewWingPro", json::array({next}));
    EXPECT_EQ(p.slotId("jm"), 11);
    EXPECT_EQ(p.slots.count("j1"), 0u);
    EXPECT_EQ(p.viewIndex, 2);

    // A text holding the object is read as the object.
    push("updateNewWingPro", json::array({next.dump()}));
    EXPECT_EQ(p.slotId("jm"), 11);

    // Anything else empties the data (and with it every slot); nothing breaks.
    for (const json& bad : {json(5), json("não é json"), json::array(), json(nullptr), json::array({1, 2})}) {
        push("updateNewWingPro", bad);
        EXPECT_TRUE(p.data.is_object()) << bad.dump();
        EXPECT_TRUE(p.data.empty()) << bad.dump();
        EXPECT_TRUE(p.slots.empty()) << bad.dump();
        EXPECT_TRUE(p.listItems("wings").empty());
    }
    EXPECT_TRUE(p.loaded);
}

TEST_F(WingFuncTest, ResultPushesEmptyTheirSlots) {
    WingFunc& p = openWith(wingData());
    doubleClick(11);
    doubleClick(12);
    push("onWingJoin", json::array({{{"f", true}}}));
    EXPECT_EQ(p.slotId("jm"), 11);
    EXPECT_EQ(p.slots.count("j1"), 0u);
    doubleClick(12);
    push("onWingJoin", json::array({{{"f", 0}}}));
    EXPECT_TRUE(p.slots.empty());
    // Malformed result pushes change nothing else and never throw.
    for (const char* name : {"onWingJoin", "onWingPrefix", "onWingBind", "onFeatherSet", "onFeatherDel"})
        for (const json& bad : {json("x"), json::array({nullptr}), json::array({json::array()}), json(1e308)})
            EXPECT_NO_THROW(push(name, bad)) << name;
    EXPECT_EQ(p.data, wingData());
}

TEST_F(WingFuncTest, EveryResultAsksForTheDataAgainAQuarterSecondLater) {
    open();
    ASSERT_EQ(calls("getWingFuncData").size(), 1u);
    result("featherMix", false, json::object());  // refused too
    result("getSomethingElse", true, json::object());
    EXPECT_EQ(calls("getWingFuncData").size(), 1u);
    for (int i = 0; i < 12; ++i) stepUndrawn(0.05);
    EXPECT_EQ(calls("getWingFuncData").size(), 2u);
    // A result of a method that is not the workshop's asks for nothing.
    result("petFeed", true, json::object());
    for (int i = 0; i < 12; ++i) stepUndrawn(0.05);
    EXPECT_EQ(calls("getWingFuncData").size(), 2u);
}

// Which item each slot takes.
TEST_F(WingFuncTest, SlotAcceptance) {
    json data = wingData();
    data["matBag"].push_back({{"id", 34}, {"tid", 2843}});
    data["matBag"].push_back({{"id", 35}, {"tid", 2907}});
    data["matBag"].push_back({{"id", 36}, {"tid", 2906}});
    data["featherBag"].push_back({{"id", 24}, {"itemId", 1}, {"type", 1401}});  // a wing, not a feather
    WingFunc& p = openWith(data);
    struct Case {
        const char* key;
        long long id;
        bool accepted;
    } cases[] = {
        {"jm", 11, true},  {"j3", 12, true},  {"pm", 11, true},  {"pm", 21, false}, {"pi", 32, true},
        {"pi", 11, false}, {"bi", 34, true},  {"hi", 35, true},  {"si", 36, true},  {"si", 35, false},
        {"fm", 21, true},  {"fm", 23, false}, {"fm", 24, false}, {"x2", 22, true},  {"fl", 31, true},
        {"xl", 33, true},  {"xl", 31, false}, {"xf", 23, true},  {"xf", 21, false}, {"zz", 11, false},
        {"jm", 99, false}, {"mm", 11, true},  {"mm", 21, false},
    };
    for (const Case& c : cases) EXPECT_EQ(p.slotAccepts(c.key, p.findItem(c.id)), c.accepted) << c.key << " " << c.id;
    EXPECT_TRUE(p.findItem(0).is_null());
    EXPECT_TRUE(p.findItem(-5).is_null());
}

TEST_F(WingFuncTest, MosaicHolesAndMountedFeathers) {
    json data = wingData();
    json feathers = json::array();
    for (int i = 0; i < 10; ++i) feathers.push_back({{"tid", i == 0 ? 5101 : 0}});
    data["wings"][0]["feathersInfo"] = feathers;
    WingFunc& p = openWith(data);
    EXPECT_FALSE(p.mosaicHoleOpen(1));  // no wing in "mm" yet
    act("tab", "6");
    doubleClick(11);
    ASSERT_EQ(p.slotId("mm"), 11);
    // holeNum 32: odd positions up to 3, even up to 2.
    const bool open[11] = {false, true, true, true, true, true, false, false, false, false, false};
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(p.mosaicHoleOpen(n), open[n]) << n;
    EXPECT_FALSE(p.mountedFeather(1).is_null());
    EXPECT_TRUE(p.mountedFeather(2).is_null());
    EXPECT_TRUE(p.mountedFeather(0).is_null());
    EXPECT_TRUE(p.mountedFeather(11).is_null());
    // A feather on a mounted position is refused with its message; on a
    // closed one silently.
    p.putItem("m1", 21);
    EXPECT_EQ(toast(), "A pena não pode ser substituída");
    EXPECT_EQ(p.slots.count("m1"), 0u);
    p.putItem("m7", 21);
    EXPECT_EQ(p.slots.count("m7"), 0u);
    // A double click fills the first open free position; a new wing in "mm"
    // forgets it.
    doubleClick(21);
    EXPECT_EQ(p.slotId("m2"), 21);
    p.putItem("mm", 11);
    EXPECT_EQ(p.slots.count("m2"), 0u);
}

TEST_F(WingFuncTest, DoubleClickPlacementPerTab) {
    WingFunc& p = openWith(wingData());
    // Tab 0 fills the free slots in order and never replaces.
    for (long long id : {11, 12}) doubleClick(id);
    EXPECT_EQ(p.slotId("jm"), 11);
    EXPECT_EQ(p.slotId("j1"), 12);
    doubleClick(12);
    EXPECT_EQ(p.slotId("j2"), 12);
    // Two single clicks on different cells never pair.
    act("bi", "11");
    act("bi", "12");
    act("bi", "11");
    EXPECT_EQ(p.slots.count("j3"), 0u);
    // Tab 1 replaces the wing in "pm"; a material goes to "pi".
    act("tab", "1");
    EXPECT_TRUE(p.slots.empty());
    p.putItem("pm", 11);
    EXPECT_EQ(toast(), "Somente as asas roxas e laranja podem redefinir as propriedades");
    EXPECT_TRUE(p.slots.empty());
    // Tab 7: a base feather only into "xf"; others always into "x1".
    act("tab", "7");
    act("formula", "5000");
    doubleClick(23);
    EXPECT_EQ(toast(), "Coloque as penas certas");  // no such formula in the data
    EXPECT_EQ(p.slots.count("xf"), 0u);
}

// A work slot's click does something only on the mosaic positions and the
// luck slot: the join slots, empty or filled, carry the disabled mark, and
// the feather synthesis's luck slot does not.
TEST_F(WingFuncTest, SlotsWhoseClickDoesNothingAreMarkedInert) {
    WingFunc& p = openWith(wingData());
    const auto inert = [&](const std::string& key) {
        Rml::Element* e = find("[data-act=\"slot\"][data-id=\"" + key + "\"]");
        EXPECT_NE(e, nullptr) << key << "\n" << dyn();
        return e && e->HasAttribute("disabled");
    };
    for (const char* key : {"jm", "j1", "j2", "j3", "j4"}) EXPECT_TRUE(inert(key)) << key;
    doubleClick(11);
    ASSERT_EQ(p.slotId("jm"), 11);
    EXPECT_TRUE(inert("jm")) << "a filled join slot is emptied by no click either";
    act("tab", "7");
    EXPECT_FALSE(inert("xl")) << "the luck slot gives its items back";
    EXPECT_TRUE(inert("xf"));
}

TEST_F(WingFuncTest, PlacementRulesOfTheTabs) {
    json data = wingData();
    data["prefixNum"] = json(json{{"3", "2"}}.dump());  // given as a text holding the object
    data["mixFormulas"] = json::array({{{"id", 5000}, {"rate", 35}, {"needs", json::array({{{"tid", 5101}}})}}});
    WingFunc& p = openWith(data);
    act("tab", "1");
    p.putItem("pi", 32);
    p.putItem("pm", 11);  // colour 3 may reset
    EXPECT_EQ(p.slotId("pm"), 11);
    EXPECT_EQ(p.slotId("pi"), 32);
    act("tab", "2");
    p.putItem("bm", 12);  // colour 1, below the default minimum 2
    EXPECT_EQ(toast(), "Somente azul (inclusive) acima da qualidade das asas para modificar a ligação");
    EXPECT_TRUE(p.slots.empty());
    p.putItem("bm", 11);
    EXPECT_EQ(p.slotId("bm"), 11);
    // Tab 5: a feather that cannot go further is refused.
    act("tab", "5");
    p.putItem("fm", 22);
    EXPECT_EQ(toast(), "As penas não podem ser atualizadas");
    EXPECT_EQ(p.slots.count("fm"), 0u);
    // Tab 7 with a formula of one need: "x1" takes it, "x2" never does.
    act("tab", "7");
    act("formula", "5000");
    EXPECT_EQ(p.mixLuck, 1);
    p.putItem("x1", 21);
    EXPECT_EQ(p.slotId("x1"), 21);
    p.putItem("x2", 21);
    EXPECT_EQ(p.slots.count("x2"), 0u);
    p.putItem("xf", 21);
    EXPECT_EQ(p.slots.count("xf"), 0u);  // not a base feather
    p.putItem("xf", 23);
    EXPECT_EQ(p.slotId("xf"), 23);  // the formula's own template
}

TEST_F(WingFuncTest, LuckBounds) {
    json data = wingData();
    data["mixFormulas"] = json::array({{{"id", 7}, {"rate", 35}}, {{"id", 8}, {"rate", 100}}});
    data["featherUpRate"] = {{"1", 97}, {"2", 60}};
    data["featherBag"][1]["next"] = 5202;
    WingFunc& p = openWith(data);
    act("tab", "7");
    EXPECT_EQ(p.mixLuckMax(), 0);  // no formula
    act("formula", "8");
    EXPECT_EQ(p.mixLuckMax(), 0);
    act("formula", "7");
    EXPECT_EQ(p.mixLuckMax(), 7);  // ceil(65 / 10)
    p.putItem("xl", 33);           // a stack of 3
    EXPECT_EQ(p.mixLuckMax(), 3);
    for (int i = 0; i < 9; ++i) act("mluck", "1");
    EXPECT_EQ(p.mixLuck, 3);

    act("tab", "5");
    EXPECT_EQ(p.featherLuckMax(), 0);  // no feather
    p.putItem("fm", 21);               // rate 97: ceil(3 / 5) = 1
    EXPECT_EQ(p.featherLuckMax(), 1);
    EXPECT_EQ(p.featherLuck, 1);       // pulled into range by the placement
    p.putItem("fm", 22);               // rate 60: need 8
    p.putItem("fl", 31);               // ten blessings
    EXPECT_EQ(p.featherLuckMax(), 8);
    for (int i = 0; i < 20; ++i) act("fluck", "1");
    EXPECT_EQ(p.featherLuck, 8);
    act("fluck", "-100");
    EXPECT_EQ(p.featherLuck, 0);
}

TEST_F(WingFuncTest, LuckBoundsHoldAtNumbersPastTheirRange) {
    json data = wingData();
    data["mixFormulas"] = json::array({{{"id", 7}, {"rate", -1e300}}, {{"id", 8}, {"rate", 1e300}}});
    data["featherUpRate"] = {{"1", -1e300}, {"2", 1e300}};
    data["featherBag"][1]["color"] = 1e300;
    data["featherBag"][1]["next"] = 5202;
    data["matBag"][2]["num"] = 1e300;
    WingFunc& p = openWith(data);
    act("tab", "7");
    act("formula", "7");
    EXPECT_EQ(p.mixLuckMax(), INT_MAX);  // ever more luck wanted: held at the top
    act("formula", "8");
    EXPECT_EQ(p.mixLuckMax(), 0);
    act("tab", "5");
    p.putItem("fm", 21);  // a rate held at the bottom of int: ceil((100 + 2^31) / 5)
    EXPECT_EQ(p.featherLuckMax(), 429496750);
    p.putItem("fm", 22);  // a colour past the 64-bit range names no rate
    EXPECT_EQ(toast(), "As penas não podem ser atualizadas");
    EXPECT_EQ(p.featherLuckMax(), 0);
    view();
    EXPECT_FALSE(dyn().empty());
}

TEST_F(WingFuncTest, CounterBounds) {
    json data = wingData();
    data["starPerTry"] = 0;
    data["starMax"] = -3;
    WingFunc& p = openWith(data);
    struct Case {
        const char* act;
        const char* id;
        int WingFunc::*field;
        int expected;
    } cases[] = {
        {"upp", "-1000", &WingFunc::listPage, 0}, {"upp", "3", &WingFunc::listPage, 3},
        {"dnp", "-7", &WingFunc::bagPage, 0},     {"sbasic", "9", &WingFunc::starMaterials, 1},
        {"smax", "4", &WingFunc::starTarget, -3}, {"buy", "", &WingFunc::buyQty, 1},
        {"bqty", "5000", &WingFunc::buyQty, 999}, {"bqty", "-5000", &WingFunc::buyQty, 1},
        {"bno", "", &WingFunc::buyQty, 0},        {"view", "-1", &WingFunc::viewIndex, 0},
        {"view", "-1", &WingFunc::viewIndex, 2},  {"upc", "2", &WingFunc::category, 2},
    };
    for (const Case& c : cases) {
        act(c.act, c.id);
        EXPECT_EQ(p.*(c.field), c.expected) << c.act << " " << c.id;
    }
    // Without "starPerTry" at most 5; the low 32 bits of the id are the delta.
    push("updateNewWingPro", json::array({wingData()}));
    act("sbasic", "100");
    EXPECT_EQ(p.starMaterials, 5);
    act("upp", "4294967297");  // 2^32 + 1: delta 1
    EXPECT_EQ(p.listPage, 1);
    // No looks or no permission: "view" changes nothing.
    json fixed = wingData();
    fixed["canChangeView"] = false;
    push("updateNewWingPro", json::array({fixed}));
    const int before = p.viewIndex;
    act("view", "1");
    EXPECT_EQ(p.viewIndex, before);
}

TEST_F(WingFuncTest, PaidChangesCheckBindingAndMoney) {
    json data = wingData();
    data["money"] = 40000;
    WingFunc& p = openWith(data);
    act("tab", "3");
    act("hole");  // empty slot: silent
    EXPECT_EQ(toast(), "");
    p.putItem("hm", 12);
    act("hole");
    EXPECT_EQ(toast(), "As asas devem estar vinculadas");
    p.putItem("hm", 11);
    act("hole");
    EXPECT_EQ(toast(), "Pouco dinheiro!");  // 50000 > 40000
    act("tab", "2");
    p.putItem("bm", 11);
    act("bindgo");  // 30000 <= 40000
    EXPECT_EQ(calls("changeWingBind"), std::vector<json>({json::array({nullptr, 11, 0})}));
    EXPECT_TRUE(calls("addWingHole").empty());
}

TEST_F(WingFuncTest, FeatherUpgradeArgumentsAndConfirmation) {
    WingFunc& p = openWith(wingData());
    act("tab", "5");
    act("fup", "one");  // no feather: nothing
    p.putItem("fm", 21);  // unbound, rate 80: bound 4
    act("fluck", "-100");
    act("fup", "one");  // no luck: sent at once
    p.putItem("fl", 31);  // bound blessings
    act("fluck", "2");
    act("fup", "all");  // unbound feather + bound blessings: asks first
    EXPECT_TRUE(calls("featherUpdate") == std::vector<json>({json::array({nullptr, 21, -1, -1, true})}));
    ASSERT_TRUE(clickModal(*game, "cancel"));
    result("featherUpdate", true, json::object());  // the answer ends the repeat guard
    EXPECT_EQ(calls("featherUpdate").size(), 1u);
    act("fup", "all");
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("featherUpdate").back(), json::array({nullptr, 21, 31, 2, false}));
}

TEST_F(WingFuncTest, GoldPurchaseAndLookChoice) {
    WingFunc& p = openWith(wingData());
    act("tab", "8");
    act("buy");
    act("bqty", "2");
    act("bok");
    EXPECT_EQ(p.buyQty, 0);  // closed whatever the answer
    EXPECT_NE(modalMessage(*game).find("30 de ouros"), std::string::npos) << modalMessage(*game);
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_EQ(calls("buyCritItem"), std::vector<json>({json::array({nullptr, 3})}));
    act("viewbox");  // ticks: sent
    act("viewbox");  // unticks: nothing
    EXPECT_EQ(calls("changeWingRes"), std::vector<json>({json::array({nullptr, 1})}));
    act("crit");
    act("grow", "2");
    EXPECT_EQ(calls("newWingAdvanced"), std::vector<json>({json::array({nullptr, true, 2})}));
}

}  // namespace
}  // namespace qz::test
