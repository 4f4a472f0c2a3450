// The monster hearts: the formatting and lookup helpers on tables of cases,
// and the panel opened by its key against the fake service, fed data
// documents the way the network thread delivers them, clicked through its
// document and answered through the shared dialog.
#include "ForjaFixture.h"

#include "app/ui/UiHelpers.h"
#include "character/CharacterState.h"
#include "panels/enhance/MonsterHeart.h"
#include "app/ui/WindowDrag.h"
#include "support/ModalClicks.h"
#include "support/QueuedMouse.h"
#include "support/ScreenText.h"
#include "support/WindowSizeName.h"
#include "support/ScrollBarPixels.h"
#include "support/TextFit.h"
#include "support/PanelOnScreen.h"

#include <cmath>
#include <limits>

namespace qz::test {
namespace {

using json = nlohmann::json;

// Magnitudes below one are rounded to four decimals, larger ones to two, and trailing zeros are
// then dropped: 0.12345 reads 0.1235, 1.234 reads 1.23 and 99.999 rounds up to 100. 1.005 reads 1
// because the nearest double lies just under it, so it rounds to 1.00. A negative value that
// rounds to nothing must give 0 without a minus sign, and NaN is shown as 0.
TEST(MonsterHeartHelpers, AttributeValuesKeepFourDecimalsBelowOneAndTwoAbove) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{0, "0"},          {0.05, "0.05"},  {0.5, "0.5"},   {0.00001, "0"}, {-0.00001, "0"},
                 {-0.25, "-0.25"},  {0.12345, "0.1235"}, {12, "12"}, {1.234, "1.23"}, {-3, "-3"},
                 {1.005, "1"},       {99.999, "100"}, {std::nan(""), "0"}};
    for (const auto& c : cases) EXPECT_EQ(fmtAttrValue(c.value), c.text) << c.value;
}

// Codes 3 and 99 have no name of their own and fall back to the word with the number, so an
// unlisted attribute still gets a readable label.
TEST(MonsterHeartHelpers, NamesColoursAndRatesFollowTheirTables) {
    EXPECT_EQ(heartAttrName(1), "Vida");
    EXPECT_EQ(heartAttrName(72), "Quebrar ressurreicao");
    EXPECT_EQ(heartAttrName(3), "Atributo 3");
    EXPECT_EQ(heartAttrName(99), "Atributo 99");
    // Colours arrive as doubles, so the lookup has to take a fraction, a negative and a number no
    // integer type can hold. Everything from 5 up shares the top colour, and -1 reads like 0.
    const struct {
        double colour;
        const char* hex;
    } colours[] = {{-1, "#cfcfcf"}, {0, "#cfcfcf"}, {2.9, "#6fb6ff"}, {5, "#ffd964"}, {7, "#ffd964"}, {1e300, "#ffd964"}};
    for (const auto& c : colours) EXPECT_STREQ(heartQualityColour(c.colour), c.hex) << c.colour;
    // Without a source heart the rate is 0 even with five copies. Nine copies rate the same as
    // five. One copy at colour 0 and two copies at colour -5 both give 25, so low counts and
    // negative colours are held at the bottom of the table, just as colour 6 rates like colour 4
    // for two copies.
    const struct {
        bool source;
        double colour;
        int copies, rate;
    } rates[] = {{true, 0, 5, 100}, {true, 4, 2, 2}, {true, 6, 2, 2},  {true, 0, 9, 100}, {true, 0, 1, 25},
                 {true, 1, 3, 30},  {true, 3, 4, 15}, {false, 0, 5, 0}, {true, -5, 2, 25}};
    for (const auto& r : rates) EXPECT_EQ(heartFuseRate(r.source, r.colour, r.copies), r.rate) << r.colour << " " << r.copies;
}

TEST(MonsterHeartHelpers, TooltipItemsCarryOnlyWhatTheHeartHas) {
    // The whole item is compared, so a key too many fails as surely as a missing one. A heart
    // without a name yields an empty object even though it has an icon and a colour. The colour is
    // left out at 0 and at 5 or above, the stack number at a count of 1 or less, and the effect
    // line when the attribute code is not positive. Fractions are cut, so icon 7.9 loads image 7.
    const struct {
        const char* name;
        json heart;
        int count;
        json item;
    } cases[] = {
        {"no name", {{"icon", 5}, {"color", 2}}, 3, json::object()},
        {"plain", {{"name", "Lobo"}, {"icon", 7}}, 1, {{"name", "Lobo"}, {"iconPath", "/flash-hud/monster-heart/hearts/7.png"}}},
        {"colour and line",
         {{"name", "Lobo"}, {"icon", 7.9}, {"color", 3}, {"prop", 13}, {"val", 0.05}},
         4,
         {{"name", "Lobo"},
          {"iconPath", "/flash-hud/monster-heart/hearts/7.png"},
          {"color", 3},
          {"effectLines", {"Critico +0.05"}},
          {"stackNum", 4}}},
        {"colour 5 and unknown code",
         {{"name", "X"}, {"color", 5}, {"prop", 99}, {"val", 12}},
         0,
         {{"name", "X"}, {"iconPath", "/flash-hud/monster-heart/hearts/0.png"}, {"effectLines", {"Atributo 99 +12"}}}},
        {"colour 0, prop 0", {{"name", "X"}, {"color", 0}, {"prop", 0}}, 2,
         {{"name", "X"}, {"iconPath", "/flash-hud/monster-heart/hearts/0.png"}, {"stackNum", 2}}},
        {"huge numbers saturate", {{"name", "X"}, {"icon", 1e300}, {"color", 1e300}, {"prop", -1e300}}, 1,
         {{"name", "X"}, {"iconPath", "/flash-hud/monster-heart/hearts/9223372036854775807.png"}}},
    };
    // The count is passed beside the heart because the heart's own record does not hold it; the
    // bag entry does.
    for (const auto& c : cases) EXPECT_EQ(heartTipItem(c.heart, c.count), c.item) << c.name;
}

// A child may come as an object or as text holding one. Lists, numbers, broken text and absent
// keys all give an empty object, so callers can read on without checking the type first.
TEST(MonsterHeartHelpers, ChildObjectsReadObjectsAndObjectTextOnly) {
    const json doc = {{"obj", {{"a", 1}}}, {"text", "{\"b\": 2}"}, {"list", {1}}, {"bad", "{"}, {"n", 3}};
    EXPECT_EQ(jsonChildObject(doc, "obj"), json({{"a", 1}}));
    EXPECT_EQ(jsonChildObject(doc, "text"), json({{"b", 2}}));
    for (const char* key : {"list", "bad", "n", "missing"}) EXPECT_EQ(jsonChildObject(doc, key), json::object()) << key;
    // A parent that is an array has no named children: the key "0" must not be taken as an index.
    EXPECT_EQ(jsonChildObject(json::array({1}), "0"), json::object());
    // The image is drawn one dp beyond the given box on every side: left 10 becomes 9, top 20
    // becomes 19, width 30 becomes 32 and height 40 becomes 42.
    EXPECT_EQ(buttonImage("mha-up", 10, 20, 30, 40),
              "<img src=\"web/mha-up.png\" style=\"left:9.00dp; top:19.00dp; width:32.00dp; height:42.00dp;\"/>");
}

// ---- the panel -------------------------------------------------------------

// One container with holes 1-3 open (hole 2 holding heart 7001), 4 free to
// open, 5 for gold, 6 for two pieces of material, 7 for five; the bag holds
// hearts of two types.
json heartDoc(json patch = json::object()) {
    // In hadActHole, -1 is an open, empty hole, 0 a locked one, and a larger number is the id of
    // the heart inside. The bag's places are text keys, which sort as 10, 100, 5, 6, 9, so the
    // panel has to order them by number. Places 5 and 6 are there to be skipped: one has a count
    // of 0, the other an item id of 0.
    json doc = {{"data", {{"hadActHole", {{"1", {{"1", -1}, {"2", 7001}, {"3", -1}, {"4", 0}, {"5", 0}, {"6", 0}, {"7", 0}}}}}}},
                {"bag",
                 {{"ren", {{"10", {{"itemId", 7002}, {"n", 1}}}, {"9", {{"itemId", 7001}, {"n", 4}}},
                           {"100", {{"itemId", 7003}, {"n", 2}}}, {"5", {{"itemId", 7004}, {"n", 0}}},
                           {"6", {{"itemId", 0}, {"n", 3}}}}},
                  {"te", {{"1", {{"itemId", 7201}, {"n", 1}}}}}}},
                {"hearts",
                 {{"7001", {{"name", "Goblin"}, {"icon", 101}, {"color", 1}, {"prop", 4}, {"val", 12}, {"exp", 2.5}}},
                  {"7002", {{"name", "Goblin II"}, {"icon", 102}, {"color", 2}}},
                  {"7201", {{"name", "Dragão"}, {"icon", 104}, {"color", 9}}}}},
                {"boxInfo", {{"1", {{"level", 0}, {"needExp", 500}, {"goldNum", 20000}, {"ratio", 10}}}}},
                {"energy", 499},
                {"holeReq",
                 {{"1", {{"5", {{"num", 0}}}, {"6", {{"num", 2}, {"quality", 1}, {"className", "Segunda"}}},
                         {"7", {{"num", 5}, {"gold", 9000}, {"quality", 1}}}}}}},
                {"holeCost", {{"1", {{"5", 5000}}}}},
                {"jgzOwned", {{"1", 2}}},
                {"jgzName", ""},
                {"spar", 6}};
    // A merge patch goes into nested objects and changes just the members it names, so a test can
    // alter the energy and keep the rest. Arrays are replaced whole and a null member removes its
    // key, so a patch cannot be used to store a null.
    doc.merge_patch(patch);
    return doc;
}

// Adds to the shared fixture a panel that already has its data, and two readers for the live
// document. Tests that need the state before the data arrives call open themselves.
class MonsterHeartTest : public ForjaTest {
protected:
    // Opening the panel sends the data request, and the result line answers it. One
    // initMonsterHeartData call is therefore already on record when a test starts, which is why
    // later tests compare the number of loads with a count taken beforehand.
    MonsterHeart& openHeart(const json& doc = heartDoc()) {
        MonsterHeart& p = open<MonsterHeart>("monster-heart");
        result("initMonsterHeartData", true, doc);
        return p;
    }
    int count(const std::string& selector) {
        std::vector<Rml::Element*> found;
        doc()->QuerySelectorAll(found, selector);
        return static_cast<int>(found.size());
    }
    // An id that is not in the document gives an empty string, so the expectation fails with a
    // readable difference and the test does not stop on a null pointer.
    std::string style(const std::string& id, const char* property) {
        Rml::Element* e = doc()->GetElementById(id);
        return e ? e->GetLocalProperty(property) : std::string();
    }
};

TEST_F(MonsterHeartTest, OpensByItsKeyAsksForItsDataAndShowsTheLoadingLineUntilThen) {
    MonsterHeart& p = open<MonsterHeart>("monster-heart");
    // Comparing the complete list also proves that opening sends the request once and not twice.
    EXPECT_EQ(calls("initMonsterHeartData"), std::vector<json>{json::array({nullptr})});
    EXPECT_NE(dyn().find("Carregando coracao monstro..."), std::string::npos);
    EXPECT_EQ(count("[data-act=tab]"), 3);
    EXPECT_EQ(count("[data-act=type]"), 7);
    EXPECT_EQ(count("[data-act=close]"), 1);
    EXPECT_EQ(style("in-fuse", "display"), "none");
    // A document without "data" and a failed load keep the loading line.
    result("initMonsterHeartData", true, json{{"bag", json::object()}});
    EXPECT_NE(dyn().find("Carregando"), std::string::npos);
    result("initMonsterHeartData", false, json());
    EXPECT_EQ(toast(), "Falha ao carregar o Coracao Monstro.");
    // The document may come wrapped in a one-element array. The panel must store the inner object,
    // since the next check looks for "data" at the top level of p.data.
    result("initMonsterHeartData", true, json::array({heartDoc()}));
    EXPECT_EQ(dyn().find("Carregando"), std::string::npos);
    EXPECT_TRUE(p.data.contains("data"));
    // The window follows the tab's width.
    EXPECT_EQ(style("win", "width"), "604dp");
    act("tab", "2");
    EXPECT_EQ(style("win", "width"), "622dp");
    // The margin is minus half the width, 622 / 2 = 311. The two have to change together or the
    // window drifts sideways when the tab changes.
    EXPECT_EQ(style("win", "margin-left"), "-311dp");
    // Tab numbers are clamped at both ends: 7 becomes 2 and -3 becomes 0.
    act("tab", "7");
    EXPECT_EQ(p.tab, 2) << "a tab beyond the three shows the last";
    act("tab", "-3");
    EXPECT_EQ(p.tab, 0);
    act("close", "");
    EXPECT_FALSE(p.open);
}

TEST_F(MonsterHeartTest, ContainerArrowsCycleAndCloseThePayMenu) {
    MonsterHeart& p = openHeart();
    // The id is a step added to the container, wrapping within 1 to 5. From 1, a step of -7 is
    // index 0 - 7 = -7, which is 3 modulo 5, so container 4. A plain remainder would be negative
    // here and has to be brought back into range. Text that is not a number counts as a step of 0,
    // and the smallest int must wrap as well: from 2 it also lands on 4.
    const struct {
        int from;
        const char* id;
        int to;
    } cases[] = {{1, "-1", 5}, {5, "1", 1}, {3, "", 3}, {2, "1", 3}, {1, "-7", 4}, {4, "abc", 4}, {2, "-2147483648", 4}};
    // Single steps forward pass through all five containers, so the loop reaches any starting row.
    // The document prices hole 5 in container 1, so the rows that start there are the ones sure to
    // have a pay menu to close.
    for (const auto& c : cases) {
        while (p.box != c.from) act("box", "1");
        click("[data-act=hole][data-id=\"5\"]");
        act("box", c.id);
        EXPECT_EQ(p.box, c.to) << c.from << " " << c.id;
        EXPECT_EQ(p.payHole, 0);
    }
}

TEST_F(MonsterHeartTest, BagListsTheTypeByPlaceAndSelectsWithASecondClickClearing) {
    MonsterHeart& p = openHeart();
    // The ids are collected in the order the panel lists them, so the comparison covers both the
    // sorting and the filtering.
    std::vector<std::int64_t> ids;
    for (const auto& e : p.bagHearts()) ids.push_back(e.itemId);
    EXPECT_EQ(ids, (std::vector<std::int64_t>{7001, 7002, 7003})) << "places 9, 10, 100; empty entries left out";
    EXPECT_EQ(count(".slot"), 18);
    // Three hearts leave 15 of the 18 slots empty; the grid is filled up so that it keeps its
    // size.
    EXPECT_EQ(count(".slot.empty"), 15);
    EXPECT_NE(dyn().find(">1/1<"), std::string::npos);
    // With a single page both arrows take their off image, and neither carries an action to click.
    EXPECT_NE(dyn().find("web/mha-sub-off.png"), std::string::npos);
    EXPECT_NE(dyn().find("web/mha-desc-off.png"), std::string::npos);
    EXPECT_EQ(count("[data-act=bagpage]"), 0);

    click("[data-act=bag][data-id=\"7001\"]");
    EXPECT_EQ(p.bagSelection, 7001);
    EXPECT_EQ(count(".slot.sel"), 1);
    EXPECT_EQ(p.fuseHeart, 0) << "on the container tab a pick is only the bag's";
    // Holes 1 and 3 are the open, empty ones. Hole 2 is open too but holds a heart, so it does not
    // light up as a place for the pick.
    EXPECT_EQ(count(".hole.sel"), 2) << "the open, empty holes light up";
    click("[data-act=bag][data-id=\"7001\"]");
    EXPECT_EQ(p.bagSelection, 0);

    // Type 0 and 9 read the first and last groups.
    for (const auto& [type, first] : {std::pair{"0", 7001}, {"9", 7201}, {"7", 7201}}) {
        // Types are clamped to 1 to 7: 0 reads the group "ren" like type 1, and 9 reads "te" like
        // type 7.
        act("type", type);
        ASSERT_FALSE(p.bagHearts().empty()) << type;
        EXPECT_EQ(p.bagHearts().front().itemId, first) << type;
    }
    EXPECT_NE(dyn().find("border-color:#ffd964;"), std::string::npos) << "colour 9 takes the top colour";

    // On the fuse tab a bag click also chooses the source and the target.
    act("tab", "1");
    // One click sets both the heart to fuse and the heart to resolve, and clicking it again has to
    // clear both. If one were left behind, the tab could still send a heart that no longer looks
    // selected.
    click("[data-act=bag][data-id=\"7201\"]");
    EXPECT_EQ(p.fuseHeart, 7201);
    EXPECT_EQ(p.resolveHeart, 7201);
    click("[data-act=bag][data-id=\"7201\"]");
    EXPECT_EQ(p.fuseHeart, 0);
    EXPECT_EQ(p.resolveHeart, 0);
}

TEST_F(MonsterHeartTest, BagPagesHoldEighteenAndThePageIsBroughtBackToTheLast) {
    json ren = json::object();
    // Nineteen is one more than a page holds, the smallest bag that needs a second page.
    for (int i = 1; i <= 19; ++i) ren[std::to_string(i)] = {{"itemId", 8000 + i}, {"n", 1}};
    json doc = heartDoc();
    // The group is assigned, not patched: a merge would keep place 100 of the base document and
    // make twenty hearts.
    doc["bag"]["ren"] = ren;
    MonsterHeart& p = openHeart(doc);
    EXPECT_NE(dyn().find(">1/2<"), std::string::npos);
    // On the first of two pages just the forward arrow can be clicked, hence a single element with
    // the action.
    EXPECT_EQ(count("[data-act=bagpage]"), 1);
    click("[data-act=bagpage][data-id=\"1\"]");
    EXPECT_EQ(p.bagPage, 1);
    // The nineteenth heart is alone on the second page, leaving 17 of 18 slots empty.
    EXPECT_EQ(count(".slot.empty"), 17);
    EXPECT_NE(dyn().find("web/mha-sub.png"), std::string::npos);
    EXPECT_NE(dyn().find("web/mha-desc-off.png"), std::string::npos);
    act("bagpage", "5");
    EXPECT_EQ(p.bagPage, 1) << "the view lowers the page to the last";
    // The first step goes from page 1 to page 0, and the second must stay there and not reach -1.
    act("bagpage", "-1");
    act("bagpage", "-1");
    EXPECT_EQ(p.bagPage, 0);
    // The second step would add the largest int to a page that is already past 0, which does not
    // fit an int. The page must end on the last one and not wrap round to a negative number.
    act("bagpage", "2147483647");
    act("bagpage", "2147483647");
    EXPECT_EQ(p.bagPage, 1);
}

TEST_F(MonsterHeartTest, HolesSetRemoveOpenOrAskForPaymentByWhatTheyHold) {
    MonsterHeart& p = openHeart();
    // Holes 4 to 7 hold 0. The price makes no difference to the locked look, only to what a click
    // does.
    EXPECT_EQ(count(".hole.locked"), 4);
    // An open hole without a pick only says so.
    click("[data-act=hole][data-id=\"1\"]");
    EXPECT_EQ(toast(), "Selecione um coracao na Mochila Magica primeiro.");
    EXPECT_TRUE(calls("monsterHeartSet").empty());
    // With a pick it sets the heart and clears the pick.
    click("[data-act=bag][data-id=\"7002\"]");
    click("[data-act=hole][data-id=\"3\"]");
    // The arguments are the heart 7002, the hole 3 and the container 1, in that order. Clearing
    // the pick afterwards keeps the next hole click from setting the same heart again.
    EXPECT_EQ(calls("monsterHeartSet"), std::vector<json>{json::array({nullptr, 7002, 3, 1, 0})});
    EXPECT_EQ(p.bagSelection, 0);
    // A hole holding a heart gives it back.
    click("[data-act=hole][data-id=\"2\"]");
    // Removing sends the hole before the container, while opening a hole, just below, sends the
    // container first. Swapping them would still be a valid call, but for another place.
    EXPECT_EQ(calls("monsterHeartReMove"), std::vector<json>{json::array({nullptr, 2, 1})});
    // A free locked hole opens at once; one with a price opens its menu.
    click("[data-act=hole][data-id=\"4\"]");
    EXPECT_EQ(calls("openHoleMonsterHeart"), std::vector<json>{json::array({nullptr, 1, 4})});
    EXPECT_EQ(p.payHole, 0);
    // The answer frees the method for the next call. Without it the gold payment for hole 7
    // further down uses the same method and would be dropped as a repeat.
    result("openHoleMonsterHeart", true, json{{"flag", true}});
    click("[data-act=hole][data-id=\"5\"]");
    EXPECT_EQ(p.payHole, 5);
    EXPECT_NE(dyn().find(">5000 de ouro<"), std::string::npos) << "the price of holeCost";
    // Hole 5 asks for no pieces of material, so the menu has no material button, just the gold
    // one.
    EXPECT_EQ(count("[data-act=pay][data-id=\"jgz\"]"), 0);
    click("[data-act=paycancel]");
    EXPECT_EQ(p.payHole, 0);
    EXPECT_EQ(count(".menu"), 0);
    // Two pieces owned, two needed: the material pays.
    click("[data-act=hole][data-id=\"6\"]");
    // The requirement's class name stands in brackets and the number needed after the x. Owning
    // exactly the number needed is enough.
    EXPECT_NE(dyn().find(">Diamante de metal [Segunda] x2<"), std::string::npos) << dyn();
    click("[data-act=pay][data-id=\"jgz\"]");
    // Paying with material goes through a method of its own, so an unanswered gold payment is a
    // separate matter.
    EXPECT_EQ(calls("openHoleMonsterHeartJingang"), std::vector<json>{json::array({nullptr, 1, 6})});
    // Five needed: only gold; the menu is taller and says so.
    click("[data-act=hole][data-id=\"7\"]");
    // Two pieces owned against five needed: the menu explains the shortage and leaves out the
    // material button, so that payment cannot be sent.
    EXPECT_NE(dyn().find("Voce tem apenas 2 — insuficiente"), std::string::npos);
    EXPECT_NE(dyn().find("height:112.00dp;"), std::string::npos);
    EXPECT_EQ(count("[data-act=pay][data-id=\"jgz\"]"), 0);
    click("[data-act=pay][data-id=\"gold\"]");
    EXPECT_EQ(p.payHole, 0);
    // The menu opened again and paid while that call is unanswered: the
    // repeat is dropped, and the menu closes all the same.
    click("[data-act=hole][data-id=\"7\"]");
    ASSERT_EQ(p.payHole, 7);
    ASSERT_EQ(count(".menu"), 1);
    click("[data-act=pay][data-id=\"gold\"]");
    EXPECT_EQ(calls("openHoleMonsterHeart").size(), 2u) << "a repeat waits for the answer";
    EXPECT_EQ(p.payHole, 0);
    EXPECT_EQ(count(".menu"), 0);
    result("openHoleMonsterHeart", true, json{{"flag", true}});
    act("pay", "gold");
    const std::vector<json> paid = calls("openHoleMonsterHeart");
    // The three calls are the free hole 4, hole 7 paid with gold, and the payment without a menu.
    // The dropped repeat left no record.
    ASSERT_EQ(paid.size(), 3u);
    EXPECT_EQ(paid[1], json::array({nullptr, 1, 7}));
    EXPECT_EQ(paid[2], json::array({nullptr, 1, 0})) << "no menu open: hole 0";
}

TEST_F(MonsterHeartTest, HoleValuesAreTruncatedAndMissingContainersAreLocked) {
    // The patch changes holes 1 and 3 and keeps the others. Cutting 0.7 gives 0, a locked hole,
    // and since hole 1 has no price it opens at once. Rounding would give 1 and treat it as
    // holding a heart.
    MonsterHeart& p = openHeart(heartDoc({{"data", {{"hadActHole", {{"1", {{"1", 0.7}, {"3", "-1"}}}}}}}}));
    click("[data-act=hole][data-id=\"1\"]");
    EXPECT_EQ(calls("openHoleMonsterHeart"), std::vector<json>{json::array({nullptr, 1, 1})}) << "0.7 is locked";
    // The document knows nothing of container 2, so all seven holes count as locked. With no box
    // information there is nothing to upgrade to, and the label replaces both buttons.
    act("box", "1");
    EXPECT_EQ(count(".hole.locked"), 7);
    EXPECT_NE(dyn().find("Recipiente 2 (2/5)"), std::string::npos);
    EXPECT_NE(dyn().find(">MAX<"), std::string::npos);
    EXPECT_EQ(count("[data-act=upgrade]"), 0);
    act("box", "-1");
    click("[data-act=bag][data-id=\"7001\"]");
    click("[data-act=hole][data-id=\"3\"]");
    EXPECT_EQ(calls("monsterHeartSet"), std::vector<json>{json::array({nullptr, 7001, 3, 1, 0})}) << "\"-1\" is open";
    EXPECT_EQ(p.box, 1);
}

TEST_F(MonsterHeartTest, UpgradeButtonsFollowEnergyAndTheTopLevel) {
    openHeart();
    // The energy button needs the full 500, so one short already takes away its action. The gold
    // button does not depend on the energy.
    EXPECT_NE(dyn().find("web/mha-up-off.png"), std::string::npos) << "499 energy of 500";
    EXPECT_EQ(count("[data-act=upgrade][data-id=\"exp\"]"), 0);
    click("[data-act=upgrade][data-id=\"gold\"]");
    // The last argument tells how the upgrade is paid: true for gold, false for energy.
    EXPECT_EQ(calls("upgradeMonsterHeartBox"), std::vector<json>{json::array({nullptr, 1, true})});
    EXPECT_NE(dyn().find("Lv 1"), std::string::npos) << "level 0 counts as 1";
    // The text and the badge treat the level differently. Level 0 is raised to 1 for both, but
    // level 9 keeps its number in the text while the badge stops at the fifth image.
    EXPECT_NE(dyn().find("badge_box1_lv1.png"), std::string::npos);
    // The gold upgrade has to be answered before the energy one, which uses the same method, can
    // be sent.
    result("upgradeMonsterHeartBox", true, json{{"flag", true}});
    // needExp stays at 500 from the base document, so an energy of 500 meets it exactly.
    result("initMonsterHeartData", true, heartDoc({{"energy", 500}, {"boxInfo", {{"1", {{"level", 9}}}}}}));
    EXPECT_NE(dyn().find("Lv 9"), std::string::npos);
    EXPECT_NE(dyn().find("badge_box1_lv5.png"), std::string::npos);
    click("[data-act=upgrade][data-id=\"exp\"]");
    EXPECT_EQ(calls("upgradeMonsterHeartBox").back(), json::array({nullptr, 1, false}));
}

TEST_F(MonsterHeartTest, SideListShowsCombinationsAndThePricedLockedHoles) {
    openHeart(heartDoc({{"combos", {{"1", {{"10", {{"name", "Fúria"}, {"formula", "1-1"}, {"prop", 4}, {"value", 36}}},
                                           {"2", {{"formula", "2-3"}, {"prop", 13}, {"value", 0.05}}}}}}}}));
    // The text is copied once so that the positions found below all refer to the same string.
    const std::string d = dyn();
    const std::size_t ten = d.find("Fúria"), two = d.find("Grupo 2");
    ASSERT_NE(ten, std::string::npos) << d;
    ASSERT_NE(two, std::string::npos);
    // As text "10" comes before "2"; ordering by number would turn the two groups round. The
    // second one has no name and is shown by its key.
    EXPECT_LT(ten, two) << "groups in text order";
    EXPECT_NE(d.find("Ataque Fisico +36"), std::string::npos);
    EXPECT_NE(d.find("Critico +0.05"), std::string::npos);
    // Hole 5 is priced only through holeCost: not listed; 6 and 7 are.
    EXPECT_EQ(d.find(">Buraco 5<"), std::string::npos);
    EXPECT_NE(d.find(">Buraco 6<"), std::string::npos);
    // The figure shown is the number needed, and its colour tells whether the owned pieces cover
    // it: green for 2 with 2 owned, red for 5.
    EXPECT_NE(d.find("<b style=\"color:#bff2a0;\">2</b>"), std::string::npos) << "2 of 2 owned";
    EXPECT_NE(d.find("<b style=\"color:#ff9f9f;\">5</b>"), std::string::npos) << "5 of 2 owned";
    EXPECT_NE(d.find("Abrir buracos — Diamante de metal"), std::string::npos);
    // Without combinations the line says so.
    result("initMonsterHeartData", true, heartDoc({{"combos", {{"1", json::array()}}}}));
    EXPECT_NE(dyn().find("Nenhuma combinacao ativa neste recipiente."), std::string::npos);
}

// The container tab's side list with long names and prices, and the fuse
// tab's help and options: every text whole and clear of the others.
TEST_F(MonsterHeartTest, TheSideListAndTheFuseTabTextsReadWholeAndApart) {
    // The long name, the four-part formula and the five-digit price make the lines wide enough to
    // show a cut or an overlap that short sample texts would hide.
    openHeart(heartDoc({{"combos", {{"1", {{"10", {{"name", "Fúria do Dragão Ancestral"}, {"formula", "1-1-2-3"},
                                                   {"prop", 4}, {"value", 36}}},
                                           {"2", {{"formula", "2-3"}, {"prop", 13}, {"value", 0.05}}}}}}},
                        {"jgzName", "Diamante de metal"},
                        {"holeReq",
                         {{"1", {{"6", {{"num", 2}, {"quality", 1}, {"className", "Diamante de metal"}}},
                                 {"7", {{"num", 25}, {"gold", 90000}, {"quality", 1}, {"className", "Segunda"}}}}}}}}));
    ASSERT_NE(dyn().find("Fúria do Dragão Ancestral"), std::string::npos) << dyn();
    EXPECT_EQ(textsCutAcross(doc()), std::vector<std::string>{});
    EXPECT_EQ(textsThatMeet(doc()), std::vector<std::string>{});
    act("tab", "1");
    // The fuse tab shows little more than a prompt until a heart is picked, so the pick is needed
    // for its result, counts and options to be measured too.
    click("[data-act=bag][data-id=\"7001\"]");
    EXPECT_EQ(cutTexts(doc()), std::vector<std::string>{});
    EXPECT_EQ(textsThatMeet(doc()), std::vector<std::string>{});
}

// Every tab's texts read at 11 px at 1280 x 720, the pay menu's too.
TEST_F(MonsterHeartTest, EveryTabReadsAtTheFloor) {
    // The base document has no combinations; one is added so that the side list and the last tab
    // have real lines to measure.
    openHeart(heartDoc({{"combos", {{"1", {{"10", {{"name", "Fúria"}, {"formula", "1-1"}, {"prop", 4}, {"value", 36}}}}}}}}));
    EXPECT_EQ(textsBelow(doc(), 11.0f), std::vector<std::string>{}) << "container";
    // Hole 6 asks for material, so this opens the pay menu and does not send a call.
    act("hole", "6");
    EXPECT_EQ(textsBelow(doc(), 11.0f), std::vector<std::string>{}) << "pay menu";
    act("tab", "1");
    click("[data-act=bag][data-id=\"7001\"]");
    EXPECT_EQ(textsBelow(doc(), 11.0f), std::vector<std::string>{}) << "fuse";
    act("tab", "2");
    EXPECT_EQ(textsBelow(doc(), 11.0f), std::vector<std::string>{}) << "combinations";
}

TEST_F(MonsterHeartTest, CombinationsTabListsEveryContainerAndScrollsOnlyPastItsView) {
    MonsterHeart& p = openHeart();
    act("tab", "2");
    EXPECT_NE(dyn().find("Nenhuma combinacao ativa ainda."), std::string::npos);
    json combos = json::object();
    // Twenty combinations go round the five containers, four in each: c1 falls in container 2 and
    // c2 in container 3. Turning container 3 into an array then takes four away, which leaves 16
    // lines.
    for (int i = 0; i < 20; ++i) combos[std::to_string(1 + i % 5)]["c" + std::to_string(i)] = {{"prop", 1}, {"value", 12}};
    combos["3"] = json::array();  // an array adds nothing
    result("initMonsterHeartData", true, heartDoc({{"combos", combos}}));
    EXPECT_EQ(count("#view .line"), 16);
    EXPECT_NE(dyn().find(">c1<"), std::string::npos) << "an unnamed combination shows its key";
    EXPECT_EQ(dyn().find(">c2<"), std::string::npos) << "container 3 is an array";
    // A drag of 7 dp scrolls, one of 6 does not; the view holds the end.
    const float x = 100, y = 200;
    // The first argument is the phase: 0 presses, 1 moves, 2 releases. A small movement must not
    // count as a drag, or an unsteady click would shift the list.
    p.pointer(0, x, y);
    p.pointer(1, x, y - 6);
    // dirty tells that the view has to be rebuilt, so it shows whether the movement was taken as a
    // scroll.
    EXPECT_FALSE(p.dirty);
    p.pointer(1, x, y - 7);
    EXPECT_TRUE(p.dirty);
    // A pull of 400 goes far beyond the content, so the offset has to stop at the end: 342 high
    // less 330 visible leaves 12.
    p.pointer(1, x, y - 400);
    p.pointer(2, x, y - 400);
    view();
    EXPECT_FLOAT_EQ(p.scroll, 342 - 330) << "16 rows: 342 high";
    // A press outside the view does not scroll; nor does the fuse tab.
    p.pointer(0, 5, 5);
    p.pointer(1, 5, 300);
    view();
    EXPECT_FLOAT_EQ(p.scroll, 12);
    // The same kind of drag over the same spot does nothing here, because the list belongs to the
    // last tab.
    act("tab", "1");
    p.pointer(0, 100, 200);
    p.pointer(1, 100, 100);
    EXPECT_FALSE(p.dirty);
}


// The combinations list panned as the player's mouse pans it, queued and
// routed by the shell, at the client's window sizes: a drag up the view
// scrolls it and the lines move up with it.
class MonsterHeartShellDragTest : public MonsterHeartTest, public ::testing::WithParamInterface<SDL_Point> {
protected:
    // The fixture asks for the window size through this override, so each parameter runs the whole
    // test in a window of that size.
    SDL_Point windowSize() const override { return GetParam(); }
    // Turns a point in the panel's own coordinates into one in the window, which the queued mouse
    // needs. The same panel point then works at both sizes.
    SDL_FPoint onScreen(MonsterHeart& p, float lx, float ly) {
        return panelPointOnScreen(ui, p, lx, ly);
    }
};

TEST_P(MonsterHeartShellDragTest, TheCombinationsListPansByDragging) {
    ASSERT_TRUE(mapDrawn());
    MonsterHeart& p = openHeart();
    act("tab", "2");
    json combos = json::object();
    // All five containers keep their four lines here. Sixteen lines already exceed the view by 12,
    // so twenty leave more room to scroll.
    for (int i = 0; i < 20; ++i) combos[std::to_string(1 + i % 5)]["c" + std::to_string(i)] = {{"prop", 1}, {"value", 12}};
    result("initMonsterHeartData", true, heartDoc({{"combos", combos}}));
    frame();
    Rml::Element* first = doc()->QuerySelector("#view .line");
    ASSERT_NE(first, nullptr);
    // The position is taken before the drag and kept as a plain number, since the element may not
    // outlive the rebuilding of the list.
    const float topBefore = screenBox(first).top;
    // The callback runs the game and rebuilds the view between the mouse events, so that the panel
    // handles them over several steps, as it would during play.
    QueuedMouse mouse(ui, *game, [&] {
        stepUndrawn();
        view();
    });
    mouse.drag(onScreen(p, 300, 380), onScreen(p, 300, 130));
    view();
    // The layout has to be brought up to date before boxes are measured; otherwise the old
    // positions could be read.
    ui.update();
    EXPECT_GT(p.scroll, 0.0f) << "the list scrolled";
    // The line is looked up again because scrolling rebuilds the markup and the earlier pointer
    // may no longer be valid.
    first = doc()->QuerySelector("#view .line");
    ASSERT_NE(first, nullptr);
    // The margin of 5 keeps a rounding difference in the layout from passing as a scroll.
    EXPECT_LT(screenBox(first).top, topBefore - 5.0f) << "the lines moved up";
}

INSTANTIATE_TEST_SUITE_P(Sizes, MonsterHeartShellDragTest, ::testing::Values(SDL_Point{1280, 720}, SDL_Point{800, 600}),
                         windowSizeName);

TEST_F(MonsterHeartTest, FuseTabSendsTheChosenOptionsAndCountsFromItsInputs) {
    MonsterHeart& p = openHeart();
    act("tab", "1");
    EXPECT_EQ(style("in-fuse", "display"), "block");
    EXPECT_NE(dyn().find(">origem<"), std::string::npos);
    EXPECT_NE(dyn().find(">Nenhum selecionado<"), std::string::npos);
    EXPECT_EQ(count("[data-act=fuse]"), 0);
    EXPECT_EQ(count("[data-act=pick]"), 0);
    click("[data-act=bag][data-id=\"7001\"]");
    // The count starts at two, the fewest that can be fused, so a picked heart shows a rate
    // straight away.
    EXPECT_NE(dyn().find(">15%</b>"), std::string::npos) << "colour 1, two copies";
    // The result is looked up as the source id plus one: 7001 leads to 7002.
    EXPECT_NE(dyn().find(">Goblin II<"), std::string::npos) << "the next id is the next colour";
    // The count inputs through their change events, clamped.
    const struct {
        // The fuse count is held within 2 to 5 and the resolve count within 1 to 9999, and text
        // that is no number gives the lowest. Both counts are checked after each entry, so a
        // change to one field that disturbed the other would show.
        const char* input;
        const char* text;
        int fuse, resolve;
    } typed[] = {{"in-fuse", "1", 2, 1}, {"in-fuse", "9", 5, 1}, {"in-res", "0", 5, 1}, {"in-res", "20000", 5, 9999},
                 {"in-res", "abc", 5, 1}, {"in-res", "3", 5, 3}};
    for (const auto& t : typed) {
        doc()->GetElementById(t.input)->DispatchEvent("change", {{"value", t.text}});
        view();
        EXPECT_EQ(p.fuseCount, t.fuse) << t.input << " " << t.text;
        EXPECT_EQ(p.resolveCount, t.resolve) << t.input << " " << t.text;
    }
    // The resolve count is already 3. Rebuilding for an unchanged value would be needless work, so
    // the panel must not be marked.
    doc()->GetElementById("in-res")->DispatchEvent("change", {{"value", "3"}});
    EXPECT_FALSE(p.dirty) << "the same value again changes nothing";
    EXPECT_NE(dyn().find("+7.5</b>"), std::string::npos) << "three hearts of 2.5";
    EXPECT_NE(dyn().find(">60%</b>"), std::string::npos) << "colour 1, five copies";
    click("[data-act=toggle][data-id=\"spar\"]");
    EXPECT_EQ(count(".box.on"), 1);
    click("[data-act=fuse][data-id=\"all\"]");
    // The call carries the heart 7001 and the count 5, which is what 9 was clamped to, and not the
    // text typed.
    EXPECT_EQ(calls("upgradeMonsterHeartItem"), std::vector<json>{json::array({nullptr, true, 7001, 5, true, false})});
}

TEST_F(MonsterHeartTest, ResolveAsksThePasswordAndResendsItWithTheSameValues) {
    MonsterHeart& p = openHeart();
    act("tab", "1");
    click("[data-act=bag][data-id=\"7001\"]");
    doc()->GetElementById("in-res")->DispatchEvent("change", {{"value", "2"}});
    view();
    click("[data-act=resolve]");
    EXPECT_EQ(calls("resolveMonsterHeart"), std::vector<json>{json::array({nullptr, 7001, 2})});
    // Taken here because the opening has already sent a load; the checks below count from this
    // number.
    const std::size_t loads = calls("initMonsterHeartData").size();
    // A non-boolean flag is no request for the password.
    result("resolveMonsterHeart", true, json{{"needSecurityPassword", "true"}, {"message", "Feito."}});
    EXPECT_EQ(toast(), "Feito.");
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_EQ(calls("initMonsterHeartData").size(), loads + 1);
    click("[data-act=resolve]");
    // The flag as a real boolean opens the shared dialog with the reply's message. The action is
    // not finished yet, so the data is not requested again.
    result("resolveMonsterHeart", true, json{{"needSecurityPassword", true}, {"message", "Digite a senha."}});
    ASSERT_TRUE(game->isModalOpen());
    Rml::Element* field = game->characterState->modalDoc->GetElementById("m-in");
    ASSERT_NE(field, nullptr);
    // The field type hides what is typed.
    EXPECT_EQ(field->GetAttribute("type"), "password");
    EXPECT_EQ(calls("initMonsterHeartData").size(), loads + 1) << "no new request for that reply";
    // The target changes before the answer: the prompt keeps the reply's.
    click("[data-act=bag][data-id=\"7002\"]");
    // The blanks around the text are there to be trimmed before it is sent.
    field->SetAttribute("value", " segredo ");
    ASSERT_TRUE(clickModal(*game, "go"));
    const std::vector<json> sent = calls("resolveMonsterHeart");
    // Two plain requests and one with the password as an extra last argument.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2], json::array({nullptr, 7001, 2, "segredo"}));
    EXPECT_EQ(p.resolveHeart, 7002);
}

TEST_F(MonsterHeartTest, RepliesShowTheirMessageOrTheRefusalAndAlwaysReload) {
    openHeart();
    // Each row gives the call's success, its reply and the toast expected. A bare true is silent,
    // while a bare false and a failed call share one refusal text. The message may also sit inside
    // "_result". The last row shows that the password flag has no effect on this method: its
    // message is shown and no dialog opens.
    const struct {
        const char* name;
        bool ok;
        json reply;
        const char* toast;
    } cases[] = {
        {"true, no message", true, json(true), ""},
        {"false, no message", true, json(false), "O servidor recusou a acao."},
        {"call failed", false, json(), "O servidor recusou a acao."},
        {"message", true, json{{"message", "Coração encaixado."}}, "Coração encaixado."},
        {"msg when message is empty", true, json{{"message", ""}, {"msg", "Sem espaço."}}, "Sem espaço."},
        {"wrapped", true, json{{"_result", {{"message", "Dentro."}}}}, "Dentro."},
        {"password on another method", true, json{{"needSecurityPassword", true}, {"message", "Outro."}}, "Outro."},
    };
    for (const auto& c : cases) {
        // Cleared before each reply, or the row that expects no toast would see the one from the
        // row before.
        game->hud->toastText.clear();
        const std::size_t loads = calls("initMonsterHeartData").size();
        result("monsterHeartReMove", c.ok, c.reply);
        EXPECT_EQ(toast(), c.toast) << c.name;
        // Refused and failed actions reload as well, so the panel goes back to what the server
        // holds.
        EXPECT_EQ(calls("initMonsterHeartData").size(), loads + 1) << c.name;
        EXPECT_FALSE(game->isModalOpen()) << c.name;
    }
    // Another window's reply is not this panel's.
    const std::size_t loads = calls("initMonsterHeartData").size();
    result("gemaCraft", true, json{{"message", "Outra janela."}});
    EXPECT_EQ(calls("initMonsterHeartData").size(), loads);
}

TEST_F(MonsterHeartTest, PushesReplaceTheDocumentOnlyWithData) {
    MonsterHeart& p = openHeart();
    // In an array the last element decides: a good document in first place is ignored when the one
    // after it has no data. Each document has its own energy, so a replacement is sure to differ
    // from what was stored before.
    const struct {
        const char* name;
        json payload;
        bool replaces;
    } cases[] = {
        {"first holds data, last not", json::array({heartDoc({{"energy", 1}}), json{{"x", 1}}}), false},
        {"last holds data", json::array({json{{"x", 1}}, heartDoc({{"energy", 2}})}), true},
        {"an object", heartDoc({{"energy", 3}}), true},
        {"object text", json(heartDoc({{"energy", 4}}).dump()), true},
        {"empty array", json::array(), false},
        {"null", json(), false},
        {"number", json(5), false},
        {"bad text", json("{\"data\":"), false},
    };
    for (const auto& c : cases) {
        // A copy, because the event may replace the panel's document and the comparison needs the
        // old one.
        const json before = p.data;
        game->handleEvent({"onInitMonsterHeartData", c.payload});
        view();
        EXPECT_EQ(p.data != before, c.replaces) << c.name;
        EXPECT_TRUE(p.data.contains("data")) << c.name;
    }
    // The text row with energy 4 is the last one to replace the document, so this also shows that
    // the four unusable rows after it changed nothing on screen.
    EXPECT_NE(dyn().find("Energia Magica: <b style=\"color:#ffd964;\">4</b>"), std::string::npos)
        << "the last document's energy is shown";
}

// Data documents of every wrong shape: nothing crashes, an unusable one
// keeps the last good document, and huge numbers are held at the range ends.
TEST_F(MonsterHeartTest, MalformedDocumentsAndRepliesNeverBreakThePanel) {
    MonsterHeart& p = openHeart();
    // The shapes cover a missing document, wrong types at several depths, and numbers beyond the
    // integer range in both directions, which must be held at the limits before they are
    // converted.
    const json hostile[] = {
        json(),
        json("texto"),
        json(1e308),
        json::array({nullptr}),
        json{{"data", nullptr}},
        json{{"data", "x"},
             {"bag", {{"ren", {{"1", "x"}, {"2", {{"itemId", 1e300}, {"n", 1e300}}}, {"3", {{"itemId", -1e300}, {"n", 1}}}}},
                      {"te", json::array({1})}}},
             {"hearts", {{"9223372036854775807", {{"icon", 1e300}, {"color", -1e300}, {"name", {1}}}}}},
             {"boxInfo", {{"1", {{"level", 1e300}, {"needExp", -1e300}, {"goldNum", 1e308}, {"ratio", "x"}}}}},
             {"energy", {{"a", 1}}},
             {"holeReq", {{"1", {{"6", {{"num", 1e300}, {"quality", 1e300}, {"className", 3}}}}}}},
             {"holeCost", "x"},
             {"jgzOwned", json::array()},
             {"combos", {{"1", {{"a", "x"}, {"b", {{"prop", 1e300}, {"value", 1e308}}}}}}},
             {"spar", -1e308}},
        json{{"data", {{"hadActHole", {{"1", {{"1", 1e300}, {"2", -1e300}, {"3", "x"}, {"6", 0}}}}}}}},
        json{{"needSecurityPassword", 1}, {"message", {1, 2}}, {"msg", nullptr}},
    };
    for (const json& doc : hostile) {
        // The tabs read different parts of the document, so each one has to be built from every
        // shape.
        for (const int tab : {0, 1, 2}) {
            act("tab", std::to_string(tab));
            result("initMonsterHeartData", true, doc);
            // The same shape comes in by the push as well, since a push and an answered call are
            // two separate ways into the panel.
            game->handleEvent({"onInitMonsterHeartData", json::array({doc})});
            view();
            for (const char* method : {"monsterHeartSet", "resolveMonsterHeart", "upgradeMonsterHeartItem"})
                result(method, true, doc);
            // The close button in the markup shows that the view was built and still offers a way
            // out.
            ASSERT_NE(dyn().find("data-act=\"close\""), std::string::npos) << doc.dump();
        }
        act("tab", "0");
        // These holes cover the open, filled and locked cases, so the clicks run through the code
        // that reads hole values and prices.
        for (const char* h : {"1", "2", "3", "6"}) click(std::string("[data-act=hole][data-id=\"") + h + "\"]");
        act("paycancel", "");
        // This is the largest 64-bit id. The fuse tab looks for the heart with the next id, which
        // cannot be represented, so choosing it as the source tests that step.
        act("bag", "9223372036854775807");
        act("pick", "fuse");
        act("tab", "1");
        ASSERT_NE(dyn().find("data-act=\"close\""), std::string::npos) << doc.dump();
        act("tab", "0");
    }
    EXPECT_TRUE(p.data.is_object() && p.data.contains("data"));
}

}  // namespace
}  // namespace qz::test
