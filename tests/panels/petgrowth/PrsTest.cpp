// The pet soul window: its tabs and pages, the calls its clicks send (only
// the three collects by name), the messages and reloads after each result,
// the documents it adopts, its built-in tables, and the markup of the four
// tabs: collects, tree level with nodes and bonus card, image cards and the
// fragment shop, slots and bag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/GameHelpers.h"
#include "panels/PanelText.h"
#include "panels/petgrowth/Prs.h"
#include "rml/Rml.h"
#include "support/ScrollBarPixels.h"
#include "tests/game/PanelFixture.h"
#include "util/Json.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Drives the soul window against a scripted service, without the real program. A test opens the
// window through openSoul, clicks with act or p.action, plays the service with result and push,
// then reads the panel's fields, the recorded calls, the toast or the markup inside the element
// "dyn". State carries over from step to step within a test, so the rows of most case tables
// depend on the rows before them. A document reaches the panel as a result of initPRSPanel or as a
// push of updatePRSPanel; results of other calls bring only a message and a reload.
class PrsTest : public PanelFixture<Prs> {
protected:
    PrsTest() : PanelFixture("pet-soul") {}
    // A failed ASSERT in the base SetUp returns from that function only, so the check keeps
    // enterMap from running on a game that was not set up.
    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Ana", 80);
    }
    // Throws when there is no panel, because it must return a reference and a fatal ASSERT needs a
    // void function; the test then ends there. It can be called again after a close, and the panel
    // reached through the earlier reference is still the one in use.
    Prs& openSoul(const json& doc = json::object()) {
        EXPECT_TRUE(game->openSysPanel("pet-soul"));
        Prs* p = panel();
        if (!p) throw std::runtime_error("no soul panel");
        view();
        // An empty document sends no answer at all, which leaves the window in its state before
        // any data: that is how the tests get the "no document" case.
        if (!doc.empty()) result("initPRSPanel", true, doc);
        return *p;
    }
    // Gives an empty string when the element is missing. A check that some text is absent would
    // then hold by itself, so pair it with one for text that must be there.
    std::string dyn() {
        Rml::Element* e = panel()->document->GetElementById("dyn");
        return e ? e->GetInnerRML() : std::string();
    }
    static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
    // Builds the whole attribute, closing quote included, so that a test can append the start of
    // the style attribute and tie a picture to its place.
    static std::string src(const char* code) { return "src=\"" + iconImagePath(code) + "\""; }
};

TEST_F(PrsTest, ClicksSendTheirCallsAndOnlyTheThreeCollectsByName) {
    // Slot 2 has the fragment id 0, which counts as free, so the first free slot is 2: this is why
    // "bagpos 17" below sends 17 with target 2. The results in the loop carry no document, so
    // these slots stay as they are for all the rows.
    openSoul({{"excBag", {{"1", {{"chipId", 4}}}, {"2", {{"chipId", 0}}}, {"3", "{\"chipId\": 9}"}}}});
    struct Case {
        const char* act;
        const char* id;
        const char* method;  // null: nothing sent
        json args;
    };
    // The id of "show" is verb:image:special. The last part matters only for activate, where 1
    // picks activePRSShowSpe. Verbs are matched by exact case: "Cancel:x" falls through to a plain
    // activate, and its unreadable image number becomes 0. In the same way only "all" in lower
    // case swaps in bulk. The last argument of movePRSChip is 2 for a click on an exchange slot
    // and 1 for one on the bag.
    const std::vector<Case> cases = {
        {"collect", "freePRSCollect", "freePRSCollect", json::array({nullptr})},
        {"collect", "goldPRSCollect", "goldPRSCollect", json::array({nullptr})},
        {"collect", "goldPRSCollectThree", "goldPRSCollectThree", json::array({nullptr})},
        {"collect", "initPetStonePanel", nullptr, nullptr},
        {"collect", "addSoulTreeLvl", nullptr, nullptr},
        {"upgrade", "", "addSoulTreeLvl", json::array({nullptr})},
        {"show", "cancel:7:1", "cancelPRSShow", json::array({nullptr, 7})},
        {"show", "activate:12:1", "activePRSShowSpe", json::array({nullptr, 12})},
        {"show", "activate:3:0", "activePRSShow", json::array({nullptr, 3})},
        {"show", "replace:5:1", "replacePRSShow", json::array({nullptr, 5})},
        {"show", "Cancel:x", "activePRSShow", json::array({nullptr, 0})},
        {"exchange", "4", "exchangePRSChip", json::array({nullptr, 4})},
        {"swap", "all", "swapPRSChipTimes", json::array({nullptr})},
        {"swap", "ALL", "swapPRSChip", json::array({nullptr})},
        {"swap", "", "swapPRSChip", json::array({nullptr})},
        {"excslot", "3", "movePRSChip", json::array({nullptr, 3, 0, 2})},
        {"bagpos", "17", "movePRSChip", json::array({nullptr, 17, 2, 1})},
        {"none", "", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // Counted afresh for each row, since several rows share a method: excslot and bagpos both
        // send movePRSChip, and each must add exactly one call.
        const std::size_t before = c.method ? calls(c.method).size() : 0;
        act(c.act, c.id);
        if (!c.method) continue;
        std::vector<json> sent = calls(c.method);
        ASSERT_EQ(sent.size(), before + 1) << c.act << " " << c.id;
        EXPECT_EQ(sent.back(), c.args) << c.act << " " << c.id;
        result(c.method, true, json::object());  // the service's answer: the next one may go out
    }
    // The loop has clicked a collect that names initPetStonePanel, so an empty record here shows
    // that the click was dropped.
    for (const char* m : {"initPetStonePanel", "getPetGuardData"}) EXPECT_TRUE(calls(m).empty()) << m;
    // Without an exchange bag the first slot is free; with all three taken nothing goes.
    result("initPRSPanel", true, {{"tid", 2}});
    act("bagpos", "5");
    EXPECT_EQ(calls("movePRSChip").back(), json::array({nullptr, 5, 1, 1}));
    // Answers the move just sent, so that the click after the next document is held back by the
    // full slots and not by a call still waiting.
    result("movePRSChip", true, json::object());
    // The third id is text and still has to count as taken; otherwise the click would send the
    // fragment to slot 3.
    result("initPRSPanel", true,
           {{"excBag", {{"1", {{"chipId", 1}}}, {"2", {{"chipId", 2}}}, {"3", {{"chipId", "3"}}}}}});
    const std::size_t moves = calls("movePRSChip").size();
    act("bagpos", "5");
    EXPECT_EQ(calls("movePRSChip").size(), moves);
    EXPECT_EQ(toast(), "Os tres espacos de troca ja estao cheios.");
}

TEST_F(PrsTest, TabsAndPagesStayAtOrAboveZero) {
    Prs& p = openSoul();
    struct Step {
        const char* act;
        const char* id;
        int tab, sub, show, exc, chip;
    };
    // The ids of the page actions are steps, not page numbers, and the rows add up. From page 0 a
    // step of -1 or -5 stays at 0, "1x" is read as 1, and changing the sub list sets the image
    // page back to 0. There is no upper limit at this point: excPage takes 2 and tab takes 7.
    const Step steps[] = {{"showpage", "-1", 0, 0, 0, 0, 0}, {"showpage", "1", 0, 0, 1, 0, 0},
                          {"sub", "1", 0, 1, 0, 0, 0},       {"excpage", "2", 0, 1, 0, 2, 0},
                          {"chippage", "-5", 0, 1, 0, 2, 0}, {"chippage", "1x", 0, 1, 0, 2, 1},
                          {"tab", "7", 7, 1, 0, 2, 1}};
    for (const Step& s : steps) {
        // Calls the panel directly and draws nothing between the steps, so the fields show the
        // values as stepped, before drawing limits them.
        p.action(s.act, s.id);
        EXPECT_EQ(p.tab, s.tab) << s.act << s.id;
        EXPECT_EQ(p.sub, s.sub) << s.act << s.id;
        EXPECT_EQ(p.showPage, s.show) << s.act << s.id;
        EXPECT_EQ(p.excPage, s.exc) << s.act << s.id;
        EXPECT_EQ(p.chipPage, s.chip) << s.act << s.id;
    }
    view();
    // Tab 7 is the fragment exchange, which pulls its pages back in range.
    EXPECT_TRUE(has(dyn(), "Troca de Fragmentos")) << dyn();
    // Ten fragments at five a page make pages 0 and 1, so 2 comes down to 1. The bag is empty and
    // has the single page 0.
    EXPECT_EQ(p.excPage, 1);
    EXPECT_EQ(p.chipPage, 0);
    act("close");
    EXPECT_FALSE(p.open);
    openSoul();
    EXPECT_EQ(p.tab, 7);  // kept for the run
    // One request for each opening; the steps and the drawing in between ask for nothing.
    EXPECT_EQ(calls("initPRSPanel").size(), 2u);
}

TEST_F(PrsTest, ResultsShowTheirMessageAndAlwaysReload) {
    Prs& p = openSoul({{"tid", 4}});
    struct Case {
        const char* method;
        bool ok;
        json value;
        const char* toast;  // null: nothing shown
    };
    // The message is looked for in the value itself, under "_result", in JSON text and in the
    // first element of an array. A number is shown as text (7 gives "7"), while an array as
    // message shows nothing. A refusal without a message gets the default text; a success without
    // one stays silent.
    const std::vector<Case> cases = {
        {"goldPRSCollect", true, json::object(), nullptr},
        {"goldPRSCollect", false, {{"message", "Ouro insuficiente."}}, "Ouro insuficiente."},
        {"freePRSCollect", false, nullptr, "O servidor recusou a acao."},
        {"addSoulTreeLvl", true, {{"_result", {{"message", "Nível 5!"}}}}, "Nível 5!"},
        {"exchangePRSChip", true, "{\"message\": \"Trocado\"}", "Trocado"},
        {"movePRSChip", true, json::array({{{"message", 7}}}), "7"},
        {"swapPRSChipTimes", true, {{"message", json::array()}}, nullptr},
    };
    std::size_t reloads = calls("initPRSPanel").size();
    for (const Case& c : cases) {
        // Without clearing, a toast left by the row before could hide that this row showed
        // nothing.
        game->hud->toastText.clear();
        result(c.method, c.ok, c.value);
        EXPECT_EQ(toast(), c.toast ? c.toast : "") << c.method;
        // Accepted or refused, each result must ask for the document exactly once more.
        EXPECT_EQ(calls("initPRSPanel").size(), ++reloads) << c.method;
        // None of these results holds a tid, so adopting one would replace the document and leave
        // null here instead of 4.
        EXPECT_EQ(p.data["tid"], 4) << c.method;  // never adopted from an action result
    }
    // Not one of the window's own actions: its result brings no reload.
    result("getPetGuardData", true, {{"message", "x"}});
    EXPECT_EQ(calls("initPRSPanel").size(), reloads);
    // A refused reload keeps the document and shows nothing.
    game->hud->toastText.clear();
    result("initPRSPanel", false, {{"tid", 9}});
    EXPECT_EQ(p.data["tid"], 4);
    EXPECT_EQ(toast(), "");
}

TEST_F(PrsTest, DocumentsAreAdoptedOnlyWhenTheyHoldSomething) {
    Prs& p = openSoul({{"tid", 2}});
    struct Case {
        const char* name;
        bool push;
        json value;
        int tid;
    };
    // Rows that must be ignored repeat the tid of the row before: after the push of two leaves 5,
    // the empty array and the empty object have to keep 5.
    const std::vector<Case> cases = {
        {"push of two takes the last", true, json::array({{{"tid", 3}}, {{"tid", 5}}}), 5},
        {"empty array", true, json::array(), 5},
        {"empty object", true, json::object(), 5},
        {"text holding an object", true, "{\"tid\": 6}", 6},
        {"number", true, 12, 6},
        {"result wrapped", false, {{"_result", {{"tid", 8}}}}, 8},
        {"result of one object in an array", false, json::array({{{"tid", 9}}}), 9},
        {"result text", false, "nada", 9},
    };
    for (const Case& c : cases) {
        if (c.push) {
            push("updatePRSPanel", c.value);
        } else {
            result("initPRSPanel", true, c.value);
        }
        EXPECT_EQ(jsonAsInt(p.data["tid"]), c.tid) << c.name;
    }
    // Another window's push, with a tid of its own that must not replace the 9.
    push("onPetStonePanel", json::array({{{"tid", 1}}}));
    EXPECT_EQ(jsonAsInt(p.data["tid"]), 9);
}

TEST_F(PrsTest, CountsFragmentsAndActiveImagesFromLooseData) {
    Prs& p = openSoul({{"realSoulWater", 2.7},
                       {"realSoulStone", -3},
                       {"realSoulCrystal", "45"},
                       {"chipBag",
                        {{"1", {{"chipId", 1}, {"chipNum", 4}}},
                         {"2", "{\"chipId\": 1, \"chipNum\": 7}"},
                         {"3", {{"chipId", 0}, {"chipNum", 9}}},
                         {"4", {{"chipId", 2}, {"chipNum", -2}}},
                         {"5", 8}}},
                       {"actArr", {{"a", "7"}, {"b", 0}, {"c", 3.0}, {"d", true}}},
                       {"actLimitObj", {{"9", 1}, {"0", 1}}}});
    // Amounts lose their fraction (2.7 gives 2), stop at 0 from below and may come as text.
    EXPECT_EQ(p.countOf("realSoulWater"), 2);
    EXPECT_EQ(p.countOf("realSoulStone"), 0);
    EXPECT_EQ(p.countOf("realSoulCrystal"), 45);
    const std::map<std::string, double> counts = p.chipCounts();
    // Fragment 1 adds up over two entries, one of them JSON text: 4 + 7 = 11. Id 0 and the bare
    // number 8 are skipped, while a negative amount counts as 0 but keeps its key.
    EXPECT_EQ(counts, (std::map<std::string, double>{{"1", 11}, {"2", 0}}));
    // Ids come from the values of actArr and from the keys of actLimitObj. Text "7" and 3.0 become
    // "7" and "3"; zeros are dropped, and so is true, which would otherwise appear as "1".
    EXPECT_EQ(p.activeShows(), (std::set<std::string>{"3", "7", "9"}));
}

TEST(PrsTables, HoldTheirRowsAndTheBonusTextsTheirUnits) {
    EXPECT_EQ(Prs::chipTable().size(), 10u);
    EXPECT_EQ(Prs::chipTable()["8"]["name"], "Fragmentos da deusa sagrada");
    EXPECT_EQ(Prs::showTable().size(), 23u);
    EXPECT_EQ(Prs::showTable()["3"]["props"]["1"], 2880);
    EXPECT_EQ(Prs::showTable()["10"]["props"]["34"], 300);
    EXPECT_TRUE(Prs::showTable()["23"]["props"].empty());
    const json& levels = Prs::levelTable();
    ASSERT_EQ(levels.size(), 50u);
    struct Row {
        int lv, cost, next;
        std::vector<std::pair<const char*, double>> props;
    };
    // Samples from both ends of the stages. Amounts start over with each stage: attribute 1 gives
    // 775 at level 9 and 235 at level 11, which is why the comparison further down leaves out
    // levels ending in 0 and 1. Level 50 has cost 0 and next 0, as nothing follows it.
    const std::vector<Row> rows = {
        {1, 230, 2, {}},
        {2, 305, 3, {{"1", 235}, {"4", 60}, {"5", 45}, {"6", 185}, {"7", 185}, {"11", 25}, {"13", 4}, {"31", 4}}},
        {9, 965, 10, {{"1", 775}, {"4", 195}, {"5", 155}, {"6", 620}, {"11", 75}, {"13", 15}, {"31", 15}}},
        {10, 230, 11, {{"34", 20}, {"59", 20}, {"60", 20}, {"62", 20}, {"63", 20}}},
        {11, 345, 12, {{"1", 235}, {"6", 185}}},
        {19, 1450, 20, {{"1", 1165}, {"4", 290}, {"5", 235}, {"6", 935}, {"11", 115}, {"13", 22}}},
        {49, 2900, 50, {{"1", 2335}, {"4", 585}, {"5", 465}, {"6", 1865}, {"11", 235}, {"13", 44}}},
        {50, 0, 0, {{"63", 60}}},
    };
    for (const Row& r : rows) {
        const json& row = levels[std::to_string(r.lv)];
        EXPECT_EQ(row["cost"], r.cost) << r.lv;
        EXPECT_EQ(row["next"], r.next) << r.lv;
        if (r.props.empty()) EXPECT_TRUE(row["props"].empty()) << r.lv;
        // Checks only the attributes a row names, not that there are no others. The table is
        // const, and operator[] of a const json must not be given a missing key, so name only ids
        // that the level has.
        for (const auto& [id, v] : r.props) EXPECT_EQ(row["props"][id].get<double>(), v) << r.lv << " " << id;
    }
    // Within a stage each eight-attribute level gives more than the one before.
    for (int lv = 3; lv <= 49; ++lv)
        if (lv % 10 != 0 && lv % 10 != 1)
            EXPECT_GT(levels[std::to_string(lv)]["props"]["1"].get<double>(),
                      levels[std::to_string(lv - 1)]["props"]["1"].get<double>())
                << lv;
    // Ids 59, 62 and 63 are in hundredths of a percent: 150 / 100 gives "+1.5%". The others are
    // plain numbers, so the same 20 reads "+0.2%" for 59 and "+20" for 34. Both kinds keep at most
    // two decimals here, rounded (4.456 gives 4.46) and without trailing zeros.
    const struct {
        int id;
        double value;
        const char* text;
    } texts[] = {{59, 20, "+0.2%"}, {62, 150, "+1.5%"}, {63, 33, "+0.33%"}, {1, 1800, "+1800"},
                 {11, 2.5, "+2.5"},  {13, 4.456, "+4.46"}, {34, 20, "+20"}};
    for (const auto& t : texts) EXPECT_EQ(prsBonusText(t.id, t.value), t.text) << t.id << " " << t.value;
}

TEST_F(PrsTest, TreeLevelShowsItsStageNodesCostAndBonuses) {
    Prs& p = openSoul();
    act("tab", "1");
    struct Case {
        const char* name;
        json tid;  // null: no document
        std::vector<std::string> present, absent;
    };
    // The case without a document has to come first, since later rows can only replace a document,
    // not take it away. Picture 4130220000620 moves with the level: at level 1 it stands at 215,
    // 361 and the crown place at 213, 83 shows 4130220000603; at level 10 it has taken the crown
    // place. Levels without a row, 99 and -5, are drawn as level 1. At the top the button's action
    // is "none", which sends nothing.
    const std::vector<Case> cases = {
        {"no document: level 1",
         nullptr,
         {src("4130220000608"), src("4130220000620") + " style=\"left:215.00dp; top:361.00dp;",
          src("4130220000603") + " style=\"left:213.00dp; top:83.00dp; width:55.00dp;", "alma: <b>230</b>",
          "alma: <b style=\"color:#ffe15a;\">0</b>", ">Melhoria (Nv 1)<", "Anti-morte <b style=\"color:#8892aa;\">--</b>"},
         {"4130220000621", "#7fe9ff;\">+"}},
        {"level 10: stage 1, the crown node current",
         10,
         {src("4130220000620") + " style=\"left:213.00dp; top:83.00dp; width:55.00dp;",
          "Anti-morte <b style=\"color:#7fe9ff;\">+20</b>", "Red. Final de Dano <b style=\"color:#7fe9ff;\">+0.2%</b>"},
         {"4130220000603"}},
        {"level 11: stage 2", 11, {src("4130220000609"), src("4130220000604")}, {}},
        {"level 50: top", 50, {"class=\"gbtn off hit\" data-act=\"none\"", ">Nível máximo (50)<"}, {"upgrade"}},
        {"no such row", 99, {">Melhoria (Nv 1)<"}, {}},
        {"below 1", -5, {">Melhoria (Nv 1)<"}, {}},
    };
    for (const Case& c : cases) {
        if (!c.tid.is_null()) result("initPRSPanel", true, {{"tid", c.tid}});
        const std::string m = dyn();
        for (const std::string& part : c.present) EXPECT_TRUE(has(m, part)) << c.name << ": " << part;
        for (const std::string& part : c.absent) EXPECT_FALSE(has(m, part)) << c.name << ": " << part;
    }
    // The documents that arrived in between leave the chosen tab alone.
    EXPECT_EQ(p.tab, 1);
}

TEST_F(PrsTest, CollectsShowTheDewAndTheTabsTheirState) {
    openSoul({{"realSoulWater", 2.7}, {"realSoulStone", 1234}});
    std::string m = dyn();
    EXPECT_TRUE(has(m, ">Coleção Grátis(2)<")) << m;
    EXPECT_TRUE(has(m, "data-act=\"collect\" data-id=\"goldPRSCollectThree\"")) << m;
    EXPECT_TRUE(has(m, ">1234<")) << m;
    EXPECT_TRUE(has(m, "class=\"ctab on hit\" data-act=\"tab\" data-id=\"0\" style=\"left:30.00dp; top:40.00dp;"))
        << m;
    // The four tabs stand 154 apart: 30 + 3 * 154 = 492.
    EXPECT_TRUE(has(m, "data-id=\"3\" style=\"left:492.00dp; top:40.00dp; width:116.00dp;")) << m;
    // The quotes of the help text come back escaped in the markup, so the search has to use the
    // escaped form.
    EXPECT_TRUE(has(m, "&quot;coletar 6x&quot;")) << m;
    result("initPRSPanel", true, {{"realSoulWater", -1}});
    EXPECT_TRUE(has(dyn(), ">Coleção Grátis(0)<")) << dyn();
}

TEST_F(PrsTest, ImageCardsFollowTheirStateAndPages) {
    // Sets up one card of each state: image 1 is not activated but has 4 + 7 = 11 of its 10
    // fragments, image 2 is activated and in use, and image 3 is activated only. Their buttons are
    // therefore activate, cancel and replace.
    Prs& p = openSoul({{"useSid", 2},
                       {"actArr", {{"a", 2}, {"b", "3"}}},
                       {"chipBag", {{"1", {{"chipId", 1}, {"chipNum", 4}}}, {"7", {{"chipId", 1}, {"chipNum", 7}}}}}});
    act("tab", "2");
    std::string m = dyn();
    EXPECT_TRUE(has(m, ">Fragmento(11/10)<")) << m;
    EXPECT_TRUE(has(m, "data-act=\"show\" data-id=\"activate:1:0\"")) << m;
    EXPECT_TRUE(has(m, ">Em uso<")) << m;
    EXPECT_TRUE(has(m, "data-id=\"cancel:2:0\"")) << m;
    EXPECT_TRUE(has(m, ">Ativado<")) << m;
    EXPECT_TRUE(has(m, "data-id=\"replace:3:0\"")) << m;
    EXPECT_TRUE(has(m, "src=\"/npc-motions/2060100001245/idle/0/0.png\"")) << m;
    EXPECT_TRUE(has(m, "class=\"bbtn off hit\" data-act=\"showpage\" data-id=\"-1\"")) << m;
    // Of the 23 images 13 are special, which leaves 10 here; at three cards a page that makes 4
    // pages, and 13 make the 5 of the special list.
    EXPECT_TRUE(has(m, ">1 / 4<")) << m;
    // Bonuses of the activated images 2 and 3 (B x1 and A x1.6).
    EXPECT_TRUE(has(m, "Vida <b style=\"color:#7fe9ff;\">+2880</b>")) << m;
    EXPECT_TRUE(has(m, "Anti-morte <b style=\"color:#7fe9ff;\">+100</b>")) << m;
    // Steps past the end without drawing; the one view() afterwards then has to bring page 9 back
    // to 3, the last, which holds the tenth image alone.
    for (int i = 0; i < 9; ++i) p.action("showpage", "1");
    view();
    EXPECT_EQ(p.showPage, 3);
    m = dyn();
    EXPECT_TRUE(has(m, "Deus depois de Gaff")) << m;
    EXPECT_FALSE(has(m, "Deusa da justiça")) << m;
    // The special list: thirteen images on five pages, equal positions in key order.
    act("sub", "1");
    // The other list starts at its first page, although the normal one stood at page 3.
    EXPECT_EQ(p.showPage, 0);
    EXPECT_TRUE(has(dyn(), ">1 / 5<")) << dyn();
    for (int i = 0; i < 3; ++i) act("showpage", "1");
    m = dyn();
    // The angle brackets make the first search match the bare name only, not the beginning of the
    // name with "(15 dias)".
    EXPECT_LT(m.find(">Polegarzinha<"), m.find(">Polegarzinha (15 dias)<")) << m;
    EXPECT_TRUE(has(m, ">Fragmento(0/1)<")) << m;
    // The 1 at the end marks the special list and makes the click send activePRSShowSpe.
    EXPECT_TRUE(has(m, "activate:20:1")) << m;
}

TEST_F(PrsTest, ExchangeShowsShopSlotsAndTheBagInPositionOrder) {
    json bag = json::object();
    // The json object keeps its keys in text order, "1", "10", "11", "12", "2", whatever the order
    // of insertion, so the panel has to sort the positions as numbers itself. The fragment ids,
    // position % 10 + 1, stay within the table's 1 to 10.
    for (int position : {2, 10, 1, 3, 4, 5, 6, 7, 8, 9, 11, 12})
        bag[std::to_string(position)] = {{"chipId", position % 10 + 1}, {"chipNum", position}};
    Prs& p = openSoul({{"realSoulCrystal", 900},
                       {"chipBag", bag},
                       {"excBag", {{"1", {{"chipId", 11}, {"chipNum", 1}}}, {"2", {{"chipId", 4}, {"chipNum", 3}}}}}});
    act("tab", "3");
    std::string m = dyn();
    EXPECT_TRUE(has(m, ">900<")) << m;
    EXPECT_TRUE(has(m, "data-act=\"exchange\" data-id=\"5\"")) << m;
    EXPECT_FALSE(has(m, "data-act=\"exchange\" data-id=\"6\"")) << m;  // five a page
    EXPECT_TRUE(has(m, ">Deusa do diabo<")) << m;
    EXPECT_TRUE(has(m, ">Cristal de Deus: 200<")) << m;
    // Slot 1 holds a fragment the table lacks: only its dashed box, no click.
    EXPECT_FALSE(has(m, "data-act=\"excslot\" data-id=\"1\"")) << m;
    EXPECT_TRUE(has(m, "data-act=\"excslot\" data-id=\"2\"")) << m;
    EXPECT_LT(m.find("data-act=\"bagpos\" data-id=\"1\""), m.find("data-act=\"bagpos\" data-id=\"2\""));
    EXPECT_LT(m.find("data-act=\"bagpos\" data-id=\"2\""), m.find("data-act=\"bagpos\" data-id=\"10\""));
    // Ten positions fill a bag page, so 10 closes the first one and 11 opens the second.
    EXPECT_FALSE(has(m, "data-act=\"bagpos\" data-id=\"11\"")) << m;
    act("excpage", "1");
    EXPECT_TRUE(has(dyn(), "data-act=\"exchange\" data-id=\"10\"")) << dyn();
    act("chippage", "1");
    // Twelve fragments make two pages, so this second step has nowhere to go and the page stays at
    // 1.
    act("chippage", "1");
    EXPECT_EQ(p.chipPage, 1);
    m = dyn();
    EXPECT_TRUE(has(m, "data-act=\"bagpos\" data-id=\"11\"")) << m;
    EXPECT_TRUE(has(m, ">2 / 2<")) << m;
    std::size_t slots = 0;
    for (std::size_t at = m.find("class=\"slot\""); at != std::string::npos; at = m.find("class=\"slot\"", at + 1))
        ++slots;
    // Only positions 11 and 12 are left for this page, yet all ten of its slots are drawn.
    EXPECT_EQ(slots, 10u);
    EXPECT_EQ(m.find("data-act=\"bagpos\" data-id=\"2\""), std::string::npos);
    act("help");
    EXPECT_NE(toast().find("Como obter cristais oraculo"), std::string::npos);
    result("initPRSPanel", true, {{"chipBag", json::object()}});
    EXPECT_TRUE(has(dyn(), ">1 / 1<")) << dyn();
    // An emptied bag still counts as one page, and the open page 1 is pulled back to 0.
    EXPECT_EQ(p.chipPage, 0);
}

}  // namespace
}  // namespace qz::test

namespace qz::test {
namespace {

// Every label, button and help line of every tab and page reads whole: no
// text is cut by the box that holds it.
TEST_F(PrsTest, NoTextIsCutByItsBox) {
    // Images in use, activated and not activated, so that the cards' different labels and buttons
    // are all measured.
    Prs& p = openSoul({{"useSid", 2}, {"actArr", {{"a", 2}, {"b", "3"}}}, {"realSoulCrystal", 900}});
    // Gathers the cut texts of all the pages before comparing, so that one failure lists each of
    // them with its place.
    std::vector<std::string> cut;
    auto look = [&](const std::string& where) {
        stepUndrawn();
        stepUndrawn();
        for (const std::string& t : cutTexts(p.document)) cut.push_back(where + ": " + t);
    };
    for (const char* tab : {"0", "1", "2", "3"}) {
        act("tab", tab);
        look(std::string("tab ") + tab);
        if (std::string(tab) == "2") {
            for (const char* sub : {"0", "1"}) {
                act("sub", sub);
                // The step to the next page runs after each look. Five rounds cover the special
                // list; the normal one has four pages, so its last is looked at twice. Choosing
                // the other list starts again at page 0.
                for (int page = 0; page < 5; ++page, act("showpage", "1"))
                    look(std::string("image ") + sub + " page " + std::to_string(page));
            }
        }
        // The shop has two pages; the remaining rounds look at the last one again.
        if (std::string(tab) == "3")
            for (int page = 0; page < 4; ++page, act("excpage", "1")) look("exchange page " + std::to_string(page));
    }
    EXPECT_EQ(cut, std::vector<std::string>{});
}

}  // namespace
}  // namespace qz::test
