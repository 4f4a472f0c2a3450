// The magic crystals: the bonus table and number formats on tables of cases,
// and the panel opened by its two keys against the fake service, fed its
// pushes and results the way the network thread delivers them and clicked
// through its document.
#include "ForjaFixture.h"

#include "app/ui/UiHelpers.h"
#include "panels/enhance/MagicCrystal.h"
#include "util/Json.h"

#include <cmath>

#include "support/ScrollBarPixels.h"
#include "support/TextFit.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Pins the bonus a crystal gives for its points. A level past 9 counts as 9 and a negative one as
// 0, while an index outside 0 to 15, negative points or NaN give 0.
TEST(MagicCrystalHelpers, BonusFollowsTheTableByLevelAndCutsToFourDecimals) {
    // The expected values follow from a rate per point: crystal 0 gives 120 a point, so 10 points
    // give 1200. Crystal 9 gives nothing at level 0 but 0.005 a point at level 1, so level 0 and
    // "no level" must not be mixed up with level 1.
    const struct {
        int index, level;
        double points, bonus;
    } cases[] = {
        {0, 3, 10, 1200},   {0, 0, 1, 120},      {0, 9, 1, 120},     {0, 12, 1, 120},  // level held to 9
        {7, 0, 10, 0.1},    {7, 9, 10, 0.12},    {9, 0, 10, 0},      {9, 1, 10, 0.05},
        {13, 4, 3, 0.03},   {15, 4, 7, 0.084},    {6, -3, 5, 60},     {11, 2, 1, 0.01},
        {8, 0, 1, 0.01},    {10, 9, 3, 0.015},   {14, 0, 0, 0},      {3, 5, -4, 0},
        {16, 0, 10, 0},     {-1, 0, 10, 0},      {1, 0, 1e300, 4e301},  {2, 0, std::nan(""), 0},
        {7, 3, 1, 0.01},  // 4 / 400 = 0.01
        {8, 5, 1, 0.0116},  // 7 / 600 = 0.011666... cut, not rounded
    };
    // The tolerance has a relative part, since 4e301 cannot be matched to a fixed distance, and an
    // absolute part, since the relative one is 0 where the expected bonus is 0.
    for (const auto& c : cases)
        EXPECT_NEAR(crystalBonus(c.index, c.level, c.points), c.bonus, std::fabs(c.bonus) * 1e-12 + 1e-12)
            << c.index << " " << c.level << " " << c.points;
    // The two formats treat negatives differently: fmtFloor4 rounds down, so -0.00001 becomes
    // -0.0001, while fmtInt cuts towards zero, so -2.5 becomes -2. A value past the 64-bit range
    // stops at its largest number, and NaN reads as 0.
    const struct {
        double value;
        const char* floor4;
        const char* whole;
    } numbers[] = {{0, "0.0000", "0"},         {12000, "12000.0000", "12000"}, {0.11669, "0.1166", "0"},
                   {-0.00001, "-0.0001", "0"}, {2.5, "2.5000", "2"},          {-2.5, "-2.5000", "-2"},
                   {1e300, "0.0000", "9223372036854775807"}, {std::nan(""), "0.0000", "0"}};
    for (const auto& n : numbers) {
        // The four-decimal text is compared just for magnitudes below 1e20. NaN fails that
        // comparison too, so the 1e300 and NaN rows check fmtInt alone.
        if (std::fabs(n.value) < 1e20) EXPECT_EQ(fmtFloor4(n.value), n.floor4) << n.value;
        EXPECT_EQ(fmtInt(n.value), n.whole) << n.value;
    }
    EXPECT_STREQ(crystalStatNames[0], "Vida");
    EXPECT_STREQ(crystalStatNames[14], "Resistência ao debuff");
}

// Builds a state push with the sixteen crystals "0" to "15", empty unless given in entries. An
// entry replaces the empty one whole, and it may be an object or a text holding JSON.
json crystalsWith(json entries) {
    json all = json::object();
    for (int i = 0; i < 16; ++i) all[std::to_string(i)] = json::object();
    for (auto it = entries.begin(); it != entries.end(); ++it) all[it.key()] = it.value();
    return all;
}

// Adds to the shared fixture what these tests repeat: opening the panel, feeding it a push, and
// reading or typing into its document.
class MagicCrystalTest : public ForjaTest {
protected:
    MagicCrystal& openCrystal(const char* key = "combine") { return open<MagicCrystal>(key); }
    // The payload goes in as given, so a caller wraps it in an array where the test needs the
    // argument-list form. view() runs afterwards so that the checks read the panel as it stands
    // after the event.
    void push(const std::string& name, const json& payload) {
        game->handleEvent({name, payload});
        view();
    }
    int count(const std::string& selector) {
        std::vector<Rml::Element*> found;
        doc()->QuerySelectorAll(found, selector);
        return static_cast<int>(found.size());
    }
    // A missing element gives an empty text, so a wrong id shows up as a failed comparison instead
    // of a crash.
    std::string style(const std::string& id, const char* property) {
        Rml::Element* e = doc()->GetElementById(id);
        return e ? e->GetLocalProperty(property) : std::string();
    }
    // Sends the change event the amount input would send. The document must hold "in-amt", because
    // the lookup is used unchecked.
    void type(const std::string& text) {
        doc()->GetElementById("in-amt")->DispatchEvent("change", {{"value", text}});
        view();
    }
};

TEST_F(MagicCrystalTest, BothKeysOpenTheirOwnPanelThatAsksForItsStateAndDrawsInactiveCards) {
    MagicCrystal& a = openCrystal("combine");
    EXPECT_EQ(calls("initMagicCrystalData"), std::vector<json>{json::array({nullptr})});
    // A page holds four cards, and before the first push none of them is active, so four offer
    // activation.
    EXPECT_EQ(count("[data-act=activate]"), 4);
    EXPECT_NE(dyn().find(">Quantidade de Energia:<"), std::string::npos);
    EXPECT_NE(dyn().find(">-- / --<"), std::string::npos);
    EXPECT_NE(dyn().find(">--<"), std::string::npos);
    EXPECT_NE(dyn().find("color:#b4c4e0b8; text-align:left; font-weight:normal;"), std::string::npos);
    EXPECT_NE(dyn().find(">Vida<"), std::string::npos);
    EXPECT_NE(dyn().find(">Quebrar<"), std::string::npos);
    EXPECT_NE(dyn().find("text-align:right; font-weight:normal; white-space:nowrap; overflow:hidden;\">+0.0000<"),
              std::string::npos);
    // There is one amount input for the whole panel; with no active card to sit on, it stays
    // hidden.
    EXPECT_EQ(style("in-amt", "display"), "none");
    // The second key makes its own instance and opening it closes the first, so state must not be
    // assumed to be shared between the two.
    MagicCrystal& b = openCrystal("gem-inspiration");
    EXPECT_NE(&a, &b);
    EXPECT_FALSE(a.open);
    // Both instances hear the pushes.
    push("onInitMagicCrystalData", json::array({crystalsWith({{"2", {{"a", 1}}}})}));
    // The closed instance has stored the push as well. The entry goes through jsonToObject because
    // a crystal may arrive as an object or as JSON text.
    EXPECT_TRUE(jsonToObject(a.crystals["2"]).value("a", 0) == 1);
    EXPECT_EQ(count("[data-act=activate]"), 3);
    click("[data-act=close]");
    EXPECT_FALSE(b.open);
}

TEST_F(MagicCrystalTest, ActiveCardShowsItsBonusesFillsAndButtons) {
    openCrystal();
    // Four active cards, one case each: both kinds of points below the capacity, a capacity of 0
    // sent as JSON text at level 9, permanent points alone past the capacity, and the two kinds
    // past it together. Cards 2 and 3 leave out "max", which then counts as 1000.
    push("onInitMagicCrystalData",
         json::array({crystalsWith({{"0", {{"a", 1}, {"lv", 3}, {"l", 250}, {"s", 100}, {"max", 1000}}},
                                    {"1", json({{"a", 1}, {"lv", 9}, {"l", 5}, {"max", 0}}).dump()},
                                    {"2", {{"a", 1}, {"l", 2000}, {"s", 10}}},
                                    {"3", {{"a", 1}, {"l", 600}, {"s", 600}}}})}));
    const std::string d = dyn();
    // Crystal 0 gives 120 a point: 250 permanent points make 30000, 100 temporary ones 12000, and
    // the list's total is 42000.
    EXPECT_NE(d.find(">+30000.0000<"), std::string::npos) << d;
    EXPECT_NE(d.find(">+12000.0000<"), std::string::npos);
    // A full bar is 117.40 dp wide. 250 of 1000 points take 29.35 dp, and the temporary fill
    // starts where that ends, at 37.20 + 29.35 = 66.55, with 11.74 dp for its 100 points.
    EXPECT_NE(d.find("class=\"fp\" style=\"left:37.20dp; top:125.20dp; width:29.35dp;"), std::string::npos);
    EXPECT_NE(d.find("class=\"ft\" style=\"left:66.55dp; top:125.20dp; width:11.74dp;"), std::string::npos);
    EXPECT_NE(d.find("<b style=\"color:#3fff5c;\">250</b> + <b style=\"color:#ff6b6b;\">100</b> / 1000"),
              std::string::npos);
    EXPECT_NE(d.find(">+42000.0000<"), std::string::npos);
    EXPECT_NE(d.find("color:#b6ffce; text-align:right; font-weight:bold;"), std::string::npos);
    // Level 9 has no "Abrir"; a capacity of 0 divides by 1 and fills the bar.
    EXPECT_EQ(count("[data-act=up]"), 3);
    EXPECT_EQ(count("[data-act=up][data-id=\"1\"]"), 0);
    EXPECT_NE(d.find("</b> / 1</div>"), std::string::npos);
    EXPECT_NE(d.find("left:189.80dp; top:125.20dp; width:117.40dp;"), std::string::npos) << "crystal 1 full";
    // Permanent points alone fill the bar: the temporary fill stays, 0 wide;
    // together past the capacity the temporary one stops at the end.
    EXPECT_NE(d.find("class=\"ft\" style=\"left:154.60dp; top:269.90dp; width:0.00dp;"), std::string::npos) << d;
    // Card 3 has 600 + 600 points for 1000: the permanent ones take 70.44 dp, which leaves 46.96
    // dp for the temporary fill instead of another 70.44.
    EXPECT_NE(d.find("top:269.90dp; width:46.9"), std::string::npos) << d;
    // The minus of the stepper is the minus sign.
    EXPECT_NE(d.find(">\u2212<"), std::string::npos);
    // The amount input sits on the last active card (card 3 of the page).
    EXPECT_EQ(style("in-amt", "display"), "block");
    EXPECT_EQ(style("in-amt", "left"), "206.7dp");
    EXPECT_EQ(style("in-amt", "top"), "302.2dp");
    // The amount starts at 100, before any stock is known.
    EXPECT_EQ(getValueById(doc(), "in-amt"), "100");
}

TEST_F(MagicCrystalTest, PagesShowFourCrystalsEach) {
    MagicCrystal& p = openCrystal();
    // The id is a distance from the current page, not a page number, and the result is held to 0
    // to 3. Text that is no number moves nothing, and a number past the int range still ends on
    // the last page.
    const struct {
        const char* id;
        int page;
    } steps[] = {{"-1", 0}, {"1", 1}, {"1", 2}, {"abc", 2}, {"1", 3}, {"1", 3}, {"-9", 0}, {"99999999999", 3}};
    for (const auto& s : steps) {
        act("page", s.id);
        EXPECT_EQ(p.page, s.page) << s.id;
    }
    // Pages count from 0 inside and from 1 on screen: index 2 reads "3/4" and shows crystals 8 to
    // 11.
    act("page", "-1");
    EXPECT_NE(dyn().find(">3/4<"), std::string::npos);
    EXPECT_NE(dyn().find("web/mci-ic8.png"), std::string::npos);
    EXPECT_NE(dyn().find("web/mci-ic11.png"), std::string::npos);
    EXPECT_EQ(dyn().find("web/mci-ic7.png"), std::string::npos);
    push("onInitMagicCrystalData", json::array({crystalsWith({{"9", {{"a", 1}}}})}));
    EXPECT_NE(dyn().find("/flash-hud/magic-crystal/crystal_9.png"), std::string::npos);
    EXPECT_EQ(count("[data-act=activate][data-id=\"9\"]"), 0);
    // data-id carries the crystal's own index, not its place on the page, so the first card of the
    // third page sends 8.
    click("[data-act=activate][data-id=\"8\"]");
    EXPECT_EQ(calls("magicCrystalActive"), std::vector<json>{json::array({nullptr, 8})});
}

TEST_F(MagicCrystalTest, AmountStaysWithinTheChosenStock) {
    MagicCrystal& p = openCrystal();
    click("[data-act=activate][data-id=\"0\"]");
    // The click alone does not make the card active; the push does, and with it come the charge
    // buttons the next step needs.
    push("onInitMagicCrystalData", json::array({crystalsWith({{"0", {{"a", 1}}}})}));
    // Without stocks the largest amount is 1; a charge before any of them
    // still asks for the first 100.
    click("[data-act=charge][data-id=\"0\"]");
    EXPECT_EQ(calls("magicCrystalAddPower"), std::vector<json>{json::array({nullptr, 0, 100, "1"})});
    // One step is worth 10, so 100 would become 110, but without stock the limit is 1.
    act("step", "1");
    EXPECT_EQ(p.amount, 1);
    // The first stock bounds kind "1" and the second bounds kind "2".
    push("onUPP", json::array({json{{"magiccystalpre", 50}, {"magiccystallimit", 20000}}}));
    // The rows run in order, each from the amount the last one left. With 50 in stock, 1 steps to
    // 11, and nine more steps stop at 50. Kind "2" has 20000, but the amount never passes 9999;
    // going back to kind "1" cuts 9989 to 50. The lower end is 1, also for text that is no number.
    const struct {
        const char* how;
        const char* value;
        int amount;
    } steps[] = {{"step", "1", 11}, {"step", "9", 50},  {"type", "0", 1},      {"type", "-5", 1},  {"type", "37", 37},
                 {"type", "abc", 1}, {"type", "99", 50}, {"point", "2", 50},   {"type", "20000", 9999},
                 {"step", "-1", 9989}, {"point", "x", 50}, {"step", "-9999999", 1}};
    for (const auto& s : steps) {
        if (std::string(s.how) == "type")
            type(s.value);
        else
            act(s.how, s.value);
        EXPECT_EQ(p.amount, s.amount) << s.how << " " << s.value;
    }
    EXPECT_EQ(p.pointKind, "1") << "any kind but \"2\" is \"1\"";
    EXPECT_NE(dyn().find("web/mc-pt1-sel.png"), std::string::npos);
    EXPECT_NE(dyn().find("web/mc-pt2.png"), std::string::npos);
    // A stock beyond the int range counts as none.
    push("onUPP", json::array({json{{"magiccystalpre", 1e12}}}));
    EXPECT_EQ(p.maxAmount(), 1);
    push("onUPP", json::array({json{{"magiccystalpre", -1e12}}}));
    EXPECT_EQ(p.maxAmount(), 1);
    // A stock sent as text is read as its number.
    push("onUPP", json::array({json{{"magiccystalpre", "70"}}}));
    EXPECT_EQ(p.maxAmount(), 70);
}

TEST_F(MagicCrystalTest, ChargeSendsTheKindAsTextAndRepeatsWaitForTheAnswer) {
    MagicCrystal& p = openCrystal();
    // Crystal 5 is on the second page, and its buttons exist in the document just while that page
    // is shown.
    act("page", "1");
    push("onInitMagicCrystalData", json::array({crystalsWith({{"5", {{"a", 1}}}})}));
    push("onUPP", json::array({json{{"magiccystalpre", 500}, {"magiccystallimit", 30}}}));
    // Choosing a kind holds the amount to that kind's stock at once: the starting 100 becomes 30,
    // which the charge then sends.
    click("[data-act=point][data-id=\"2\"]");
    EXPECT_EQ(p.amount, 30);
    click("[data-act=charge][data-id=\"5\"]");
    EXPECT_EQ(calls("magicCrystalAddPower"), std::vector<json>{json::array({nullptr, 5, 30, "2"})});
    // The second click is dropped while the first upgrade waits for its answer. The charge, still
    // unanswered, does not hold the upgrade back, so the wait belongs to the method and not to the
    // whole panel.
    click("[data-act=up][data-id=\"5\"]");
    click("[data-act=up][data-id=\"5\"]");
    EXPECT_EQ(calls("magicCrystalUp").size(), 1u);
    const std::size_t loads = calls("initMagicCrystalData").size();
    // The answer frees the button and asks for the state again. A success without a message shows
    // no toast.
    result("magicCrystalUp", true, json{{"ok", true}});
    EXPECT_EQ(toast(), "");
    EXPECT_EQ(calls("initMagicCrystalData").size(), loads + 1);
    click("[data-act=up][data-id=\"5\"]");
    EXPECT_EQ(calls("magicCrystalUp").size(), 2u);
    // The recovery goes out although the second upgrade is still waiting.
    click("[data-act=recover][data-id=\"5\"]");
    EXPECT_EQ(calls("magicCrystalRecovery"), std::vector<json>{json::array({nullptr, 5})});
    click("#rules");
    EXPECT_EQ(toast().rfind("Descrição das Regras: 1.A Ativação", 0), 0u) << toast();
}

TEST_F(MagicCrystalTest, RepliesShowTheirMessageAndPushesMergeOrReplace) {
    MagicCrystal& p = openCrystal();
    // The message is found in a plain object, in a text holding JSON, or in the first element of
    // an array. A refusal without one gets a standard text. The panel's four actions reload the
    // state whether they succeed or fail, but a failed load does not, as that could repeat without
    // end. Another panel's method is ignored.
    const struct {
        const char* method;
        bool ok;
        json reply;
        const char* toast;
        bool reloads;
    } cases[] = {
        {"magicCrystalActive", true, json{{"message", "Cristal ativado."}}, "Cristal ativado.", true},
        {"magicCrystalAddPower", false, json(), "O servidor recusou a acao.", true},
        {"magicCrystalUp", false, json{{"message", "Nível máximo."}}, "Nível máximo.", true},
        {"magicCrystalRecovery", true, json("{\"message\": \"Texto.\"}"), "Texto.", true},
        {"magicCrystalRecovery", true, json::array({json{{"message", "Dentro."}}}), "Dentro.", true},
        {"magicCrystalUp", true, json(false), "", true},
        {"initMagicCrystalData", false, json{{"message", "Outro."}}, "", false},
        {"monsterHeartSet", false, json{{"message", "Outro."}}, "", false},
    };
    for (const auto& c : cases) {
        // Clearing the toast keeps a message from the previous row from passing as this row's.
        game->hud->toastText.clear();
        const std::size_t loads = calls("initMagicCrystalData").size();
        result(c.method, c.ok, c.reply);
        EXPECT_EQ(toast(), c.toast) << c.method;
        EXPECT_EQ(calls("initMagicCrystalData").size(), loads + (c.reloads ? 1 : 0)) << c.method;
    }
    // onUPP merges key by key; the crystals are replaced whole.
    push("onUPP", json::array({json{{"magiccystalpre", 50}, {"magiccystallimit", 7}}}));
    // This push is a bare object, not wrapped in an array, and is taken the same way. The stock it
    // does not name keeps its value of 7.
    push("onUPP", json{{"magiccystalpre", 60}});
    EXPECT_EQ(p.props, json({{"magiccystalpre", 60}, {"magiccystallimit", 7}}));
    EXPECT_NE(dyn().find(">60<"), std::string::npos);
    EXPECT_NE(dyn().find(">7<"), std::string::npos);
    push("onInitMagicCrystalData", json::array({json{{"0", {{"a", 1}}}}}));
    push("onInitMagicCrystalData", json::array({json{{"1", {{"a", 1}}}}}));
    // Crystal 0 is gone because the second push did not name it; merging here would keep stale
    // crystals.
    EXPECT_FALSE(p.crystals.contains("0"));
    // Payloads that hold no object leave the stocks as they were.
    push("onUPP", json::array({json("texto")}));
    push("onUPP", json(5));
    EXPECT_EQ(p.props, json({{"magiccystalpre", 60}, {"magiccystallimit", 7}}));
}

TEST_F(MagicCrystalTest, TheListScrollsByDragWithinItsBounds) {
    MagicCrystal& p = openCrystal();
    // The first argument is the phase: 0 presses, 1 moves and 2 releases. A move of 6 dp is still
    // no drag, so nothing scrolls and no redraw is asked for.
    p.pointer(0, 400, 300);
    p.pointer(1, 400, 294);
    EXPECT_FLOAT_EQ(p.listScroll, 0);
    EXPECT_FALSE(p.dirty);
    // Once it counts as a drag, the whole distance from the press applies: 300 - 280 = 20, with
    // the first few dp included.
    p.pointer(1, 400, 280);
    EXPECT_FLOAT_EQ(p.listScroll, 20);
    // A drag of 300 dp is held at 172, the furthest the list scrolls.
    p.pointer(1, 400, 0);
    p.pointer(2, 400, 0);
    // At its end the list's last value sits at the bottom of its 218 dp box.
    EXPECT_FLOAT_EQ(p.listScroll, 172);
    view();
    EXPECT_NE(dyn().find("left:7.50dp; top:-168.00dp;"), std::string::npos);
    EXPECT_NE(dyn().find("left:7.50dp; top:203.00dp;"), std::string::npos);
    p.pointer(1, 400, 500);
    EXPECT_FLOAT_EQ(p.listScroll, 172) << "released";
    p.pointer(0, 100, 300);  // outside the list
    p.pointer(1, 100, 500);
    EXPECT_FLOAT_EQ(p.listScroll, 172);
    // This press falls inside the list, so the drag counts: 172 - 220 would be negative and is
    // held at 0.
    p.pointer(0, 476, 380);  // its corner
    p.pointer(1, 476, 600);
    EXPECT_FLOAT_EQ(p.listScroll, 0);
}

// Every card and list text reads at 11 px at 1280 x 720, whole and clear of
// the others, with the numbers the cards show at their widest: four-digit
// stocks, a level that still offers "Abrir", and the longest names.
TEST_F(MagicCrystalTest, EveryCardAndListTextReadsWholeAndClearOfTheOthers) {
    openCrystal();
    push("onInitMagicCrystalData",
         json::array({crystalsWith({{"0", {{"a", 1}, {"lv", 3}, {"l", 9999}, {"s", 9999}, {"max", 9999}}},
                                    {"2", {{"a", 1}, {"lv", 9}, {"l", 2000}, {"s", 10}}},
                                    {"3", {{"a", 1}, {"lv", 8}, {"l", 1000}, {"s", 1000}}},
                                    {"4", {{"a", 1}, {"lv", 0}, {"l", 9999}, {"s", 9999}, {"max", 9999}}},
                                    {"13", {{"a", 1}, {"l", 500}}},
                                    {"14", {{"a", 1}, {"lv", 0}, {"l", 9999}, {"s", 9999}}}})}));
    // Page ids are distances, so each round starts from page 0 and the "-4" at its end leads back
    // there. The third page is left out, as the push gives it no active card.
    for (const char* page : {"0", "1", "3"}) {
        if (std::string(page) != "0") act("page", page);
        SCOPED_TRACE(std::string("page ") + page);
        EXPECT_EQ(textsBelow(doc(), 11.0f), std::vector<std::string>{});
        EXPECT_EQ(textsCutAcross(doc()), std::vector<std::string>{});
        EXPECT_EQ(textsThatMeet(doc()), std::vector<std::string>{});
        act("page", "-4");
    }
    // The list's end: its last rows read whole too.
    MagicCrystal& p = *dynamic_cast<MagicCrystal*>(panel(current));
    p.pointer(0, 400, 380);
    p.pointer(2, 400, 0);
    view();
    EXPECT_EQ(textsCutAcross(doc()), std::vector<std::string>{});
    EXPECT_EQ(cutTexts(doc()).size(), 0u) << "a row cut at the list's bottom";
}

// Pushes and replies of every wrong shape: nothing crashes and numbers at
// the ends of the range are held there.
TEST_F(MagicCrystalTest, MalformedPushesAndRepliesNeverBreakThePanel) {
    MagicCrystal& p = openCrystal();
    // The first values are wrong as a whole payload; the later ones have the right outline but
    // wrong or extreme fields, such as broken JSON text, an unknown crystal, numbers as text, NaN
    // and a negative capacity.
    const json hostile[] = {
        json(),
        json("texto"),
        json(1e308),
        json::array(),
        json::array({nullptr}),
        json{{"0", "x"}, {"1", {1, 2}}, {"2", "{\"a\":"}, {"x", {{"a", 1}}}},
        json{{"0", {{"a", 1e300}, {"lv", 1e300}, {"l", 1e308}, {"s", -1e308}, {"max", -1e300}}},
             {"1", {{"a", "1"}, {"lv", "x"}, {"l", "300"}, {"max", "abc"}}},
             {"3", {{"a", 1}, {"lv", -1e300}, {"l", std::nan("")}, {"s", 1e300}, {"max", 1e-300}}}},
        json{{"magiccystalpre", {{"a", 1}}}, {"magiccystallimit", nullptr}},
    };
    // Each value goes in bare and wrapped in an array, to both pushes, and then as a successful
    // reply. The actions come last so that they work on whatever the panel stored.
    for (const json& h : hostile) {
        for (const char* name : {"onInitMagicCrystalData", "onUPP"}) {
            push(name, h);
            push(name, json::array({h}));
        }
        for (const char* method : {"magicCrystalActive", "magicCrystalAddPower", "initMagicCrystalData"})
            result(method, true, h);
        for (const char* a : {"step", "point", "page", "charge"}) act(a, "1");
        // The close button stands for a panel that was still drawn; stopping here names the value
        // that broke it.
        ASSERT_NE(dyn().find("data-act=\"close\""), std::string::npos) << h.dump();
    }
    // The stocks must remain an object, as later merges go key by key, and the amount must not
    // drop below 1.
    EXPECT_TRUE(p.props.is_object());
    EXPECT_GE(p.amount, 1);
}

}  // namespace
}  // namespace qz::test
