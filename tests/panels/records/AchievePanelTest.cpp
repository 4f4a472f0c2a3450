// The achievements panel: what it reads of the service's replies and
// pushes, its clicks and drags, the list and recent orders, the card
// heights, the other player's view, and the chat link of a card.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/HudState.h"
#include "panels/records/AchievePanel.h"
#include "rml/Rml.h"
#include "support/ShellMouse.h"
#include "tests/game/PanelFixture.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// A catalogue record.
json rec(long long id, int kind, int type, int award, json extra = json::object()) {
    // The id goes into the name and the description, so a test can find one record in the markup
    // by a text such as "[Conquista 5]".
    json r = {{"id", id}, {"kind", kind}, {"type", type}, {"award", award}, {"color", 1},
              {"name", "Conquista " + std::to_string(id)}, {"desc", "Descrição " + std::to_string(id)}};
    // The extras are written last, so they add members or replace the ones above: a record given a
    // name and color 3 here loses its generated name and its color 1.
    for (auto it = extra.begin(); it != extra.end(); ++it) r[it.key()] = it.value();
    return r;
}

constexpr double kWhen = 1766000000000.0;  // a completion time in ms

// Runs the panel inside the test game: open() shows it, result() and push() play the service,
// act() plays a click, and the checks read the panel's members or the markup in dyn(). The
// catalogue, its version and the pending target are globals that outlive a panel, so they are
// cleared after each test.
class AchievePanelTest : public PanelFixture<AchievePanel> {
protected:
    AchievePanelTest() : PanelFixture("achievements") {}
    void SetUp() override {
        PanelFixture::SetUp();
        // A failed ASSERT in the base SetUp ends only that function, so this one has to stop by
        // itself before it uses a game that was not fully built.
        if (HasFatalFailure()) return;
        enterMap(101, "Ana", 40);
    }
    // SDL keeps the modifier state for the whole process, and the catalogue is global too. Left as
    // they are, a held shift would change the next test's clicks and a known version would go out
    // with its first request, which is expected to carry an empty one.
    void TearDown() override {
        SDL_SetModState(KMOD_NONE);
        clearAchievePanelGlobals();
        PanelFixture::TearDown();
    }
    // Serves the first opening and a reopening alike. The check is an EXPECT because gtest's
    // ASSERT cannot stand in a function that returns a value.
    AchievePanel& open() {
        EXPECT_TRUE(game->openSysPanel("achievements"));
        view();
        return *panel();
    }
    // The own reply: eleven kind 1 records (types 101 and 102), one of kind 3.
    json ownReply() {
        json list = json::array();
        // Awards fall as the ids rise (id 1 gives 11, id 11 gives 1), so an order by award differs
        // from the order received. Odd ids take type 101 and even ones 102, six and five records.
        for (int i = 1; i <= 11; ++i) list.push_back(rec(i, 1, i % 2 ? 101 : 102, 12 - i));
        // The angle brackets in the prize must come out escaped in the markup, and isAward 1 is
        // the kind of award that can be received once.
        list.push_back(rec(40, 3, 303, 5, {{"isAward", 1}, {"prize", "Asa <rara>"}}));
        // Usable and unusable members are mixed. Of the five done values the text of 9 is dropped,
        // while the 999999 of 7 is stored but too small to count as done. Of the two requirements
        // only the object 501 is kept, and of the two claims one.
        return {{"ok", true}, {"list", list}, {"version", "v7"}, {"points", 30},
                {"done", {{"3", kWhen}, {"5", kWhen + 1000}, {"40", kWhen - 1000}, {"7", 999999}, {"9", "x"}}},
                {"req", {{"501", {{"done", 1}, {"progress", 4}}}, {"502", 3}}},
                {"claimed", {{"40", 0}, {"3", "y"}}}};
    }
    // A missing element gives a marker text instead of a null access, and the marker shows up in
    // the failure message of a check that prints the markup.
    std::string dyn() {
        Rml::Element* e = panel()->document->GetElementById("dyn");
        return e ? e->GetInnerRML() : std::string("<sem dyn>");
    }
    // The search goes on one character after each hit, so overlapping hits count separately: "aa"
    // is found twice in "aaa".
    static long count(const std::string& text, const std::string& what) {
        long n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
};

TEST_F(AchievePanelTest, TheReplyFillsTheModelAndTheNextRequestCarriesTheVersion) {
    AchievePanel& p = open();
    EXPECT_NE(dyn().find("Carregando as conquistas..."), std::string::npos);
    // No catalogue is held yet, so the version goes out empty. The reply brings v7, which the
    // second opening then sends.
    ASSERT_EQ(calls("getAchievements"), (std::vector<json>{json::array({nullptr, ""})}));
    result("getAchievements", true, ownReply());
    EXPECT_TRUE(p.loaded);
    EXPECT_EQ(p.ownPoints, 30);
    EXPECT_EQ(achieveCatalogue.size(), 12u);
    EXPECT_EQ(achieveCatalogueVersion, "v7");
    EXPECT_EQ(p.ownDone.size(), 4u) << "the text member is skipped";
    EXPECT_TRUE(p.isDone(3));
    EXPECT_FALSE(p.isDone(7)) << "999999 ms is not done";
    EXPECT_EQ(p.reqProgress.size(), 1u);
    EXPECT_EQ(p.reqProgress[501].progress, 4);
    EXPECT_EQ(p.awardLog.size(), 1u);
    EXPECT_NE(dyn().find("Pontos de conquista: 30"), std::string::npos);
    // Reopened: the known version goes out, and a reply without a list keeps the catalogue.
    p.open = false;
    // The reference p is read again after this, so the test relies on the game showing the same
    // panel object when it reopens.
    open();
    EXPECT_EQ(calls("getAchievements").back(), json::array({nullptr, "v7"}));
    // The version belongs to the catalogue held. This reply names v8 but brings no list, so v7 has
    // to stay, or the next request would claim a catalogue that was not received. Points and done
    // times are replaced instead: the missing done member leaves that map empty.
    result("getAchievements", true, {{"ok", true}, {"points", 31}, {"version", "v8"}});
    EXPECT_EQ(achieveCatalogue.size(), 12u);
    EXPECT_EQ(achieveCatalogueVersion, "v7");
    EXPECT_EQ(p.ownPoints, 31);
    EXPECT_TRUE(p.ownDone.empty());
}

TEST_F(AchievePanelTest, MalformedRepliesShowTheErrorOnlyWhileNothingLoaded) {
    AchievePanel& p = open();
    // A reply counts only as an object whose ok is the boolean true, so the number 1 is refused
    // like false, and so is a good list without any ok.
    const json bad[] = {json(nullptr), json("x"), json::array({1, 2}), json{{"ok", false}}, json{{"ok", 1}},
                        json{{"list", json::array({rec(1, 1, 101, 1)})}}};
    for (const json& reply : bad) {
        SCOPED_TRACE(reply.dump());
        result("getAchievements", true, reply);
        EXPECT_FALSE(p.loaded);
        EXPECT_NE(dyn().find("Não foi possível carregar as conquistas."), std::string::npos);
    }
    // The record in the last bad reply was well formed, so this shows that a refused reply does
    // not reach the catalogue either.
    EXPECT_TRUE(achieveCatalogue.empty());
    result("getAchievements", true, ownReply());
    // The data is good but the call itself is reported as failed: the error text is set, while the
    // page goes on showing what was loaded before.
    result("getAchievements", false, ownReply());
    EXPECT_EQ(p.errorText, "Não foi possível carregar as conquistas.");
    EXPECT_EQ(dyn().find("Não foi possível"), std::string::npos) << "earlier content stays on screen";
    EXPECT_EQ(p.ownPoints, 30);
    // An empty catalogue keeps the loading text after a successful reply.
    result("getAchievements", true, {{"ok", true}, {"list", json::array()}, {"version", "v0"}});
    // loaded is set although the list was empty, so the loading text depends on the catalogue
    // having records and not on this flag alone.
    EXPECT_TRUE(p.loaded);
    EXPECT_NE(dyn().find("Carregando as conquistas..."), std::string::npos);
}

TEST_F(AchievePanelTest, ClicksMoveBetweenOverviewCategoriesTypesAndPages) {
    AchievePanel& p = open();
    result("getAchievements", true, ownReply());
    struct Step {
        const char* act;
        const char* id;
        int category, typeFilter, expandedKind, page;
        bool dirty;
    };
    // The steps run in order on one panel, each from the state the previous one left. Eleven
    // records of kind 1 at five to a page fill pages 0, 1 and 2.
    const Step steps[] = {
        {"type", "101", 0, 101, 0, 0, true},  // no category expanded: the overview
        {"kind", "3", 3, 0, 3, 0, true},
        {"kind", "3", 3, 0, 0, 0, true},      // collapses the tabs, keeps the list
        {"kind", "1", 1, 0, 1, 0, true},
        {"prev", "", 1, 0, 1, 0, false},      // page 0: nothing
        {"next", "", 1, 0, 1, 1, true},
        {"next", "", 1, 0, 1, 2, true},
        {"next", "", 1, 0, 1, 2, true},       // 11 records, 3 pages: pulled back
        {"type", "102", 1, 102, 1, 0, true},
        {"over", "", 0, 0, 0, 0, true},
        {"kind", "x", 0, 0, 0, 0, true},      // not a number reads as 0
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.act) + ":" + s.id);
        // Drawing clears dirty, so each step starts with the flag down, and its value right after
        // the action comes from that action.
        view();
        ASSERT_FALSE(p.dirty);
        p.action(s.act, s.id);
        EXPECT_EQ(p.dirty, s.dirty);
        // The members are read after drawing because a page past the last one is pulled back
        // there: the third "next" still marks the panel dirty, yet the page is 2 again.
        view();
        EXPECT_EQ(p.category, s.category);
        EXPECT_EQ(p.typeFilter, s.typeFilter);
        EXPECT_EQ(p.expandedKind, s.expandedKind);
        EXPECT_EQ(p.page, s.page);
    }
    act("kind", "1");
    act("next");
    act("next");
    // The pager counts from 1 while p.page counts from 0, so page 2 reads as 3 of 3.
    EXPECT_NE(dyn().find(">3 / 3<"), std::string::npos);
    // No record has kind 2. The pager still counts one page, so the division into pages must not
    // give zero here.
    act("kind", "2");
    EXPECT_NE(dyn().find(">1 / 1<"), std::string::npos) << "an empty category";
    // The sub-type tabs of the expanded kind, in code order, with their labels.
    act("kind", "1");
    const std::string m = dyn();
    const std::size_t nivel = m.find(">Nível<"), habil = m.find(">Habilidades<"), pet = m.find(">Pet<");
    ASSERT_NE(nivel, std::string::npos) << m;
    EXPECT_LT(nivel, habil);
    EXPECT_LT(habil, pet);
}

TEST_F(AchievePanelTest, ListOrderPutsDoneFirstThenByPointsAndRecentIsLatestFirst) {
    AchievePanel& p = open();
    result("getAchievements", true, ownReply());
    act("kind", "1");
    // Lower awards come first. Record 7 has a stored time of 999999, which is not done, so it
    // stands among the rest by its award 5, between 8 with 4 and 6 with 6.
    std::vector<long long> ids;
    for (const AchieveRecord* r : p.listRows()) ids.push_back(r->id);
    // Done 3 (award 9) and 5 (award 7) first by award, then the rest by award.
    EXPECT_EQ(ids, (std::vector<long long>{5, 3, 11, 10, 9, 8, 7, 6, 4, 2, 1}));
    // The recent rows cross the kinds and go by time: 5 at kWhen + 1000, 3 at kWhen, 40 at kWhen -
    // 1000. Record 7 is left out although it has a stored value.
    std::vector<long long> recent;
    for (const AchieveRecord* r : p.recentRows()) recent.push_back(r->id);
    EXPECT_EQ(recent, (std::vector<long long>{5, 3, 40}));
    // The page shows the first five in that order.
    const std::string m = dyn();
    EXPECT_LT(m.find("[Conquista 5]"), m.find("[Conquista 3]"));
    EXPECT_LT(m.find("[Conquista 3]"), m.find("[Conquista 11]"));
    EXPECT_EQ(m.find("[Conquista 8]"), std::string::npos) << "page 2";
}

TEST_F(AchievePanelTest, CardHeights) {
    struct Case {
        int show;
        int reqs;
        bool detail, expanded;
        float height;
    };
    // A closed card is 54 high and a detail text adds 30. The heights with show 1 fit 60 plus 22
    // for each started row of three requirements, at most fifteen of them: 4 make two rows and
    // 104, 20 are cut to 15, five rows and 170. Show 0 and 7 give no height to requirements, so
    // five of them still leave 54, or 84 with a detail.
    const Case cases[] = {
        {1, 20, false, false, 54}, {1, 20, false, true, 170}, {1, 20, true, true, 200}, {1, 4, false, true, 104},
        {1, 0, false, true, 60},   {2, 3, false, true, 84},   {2, 3, true, true, 114},  {0, 5, true, true, 84},
        {7, 5, false, true, 54},
    };
    for (const Case& c : cases) {
        AchieveRecord r;
        r.show = c.show;
        r.detail = c.detail ? "mais" : "";
        for (int i = 0; i < c.reqs; ++i) r.reqs.push_back({i + 1, "R", i == 1 && c.show == 2 ? 0.0 : 5.0});
        SCOPED_TRACE(testing::Message() << c.show << "/" << c.reqs << "/" << c.detail << "/" << c.expanded);
        // The height is a static function of the record and the open flag, so it is checked
        // without opening the panel.
        EXPECT_FLOAT_EQ(AchievePanel::cardHeight(r, c.expanded), c.height);
    }
}

TEST_F(AchievePanelTest, ClaimsAndTheAwardLogPushDecideTheReceiveButton) {
    AchievePanel& p = open();
    json reply = ownReply();
    // Records 40 and 41 are both done and differ in isAward, 1 against 2. The reply lists 40 as
    // claimed with the value 0, which does not count as received, so both start with a button.
    reply["list"].push_back(rec(41, 3, 303, 5, {{"isAward", 2}}));
    reply["done"]["41"] = kWhen;
    result("getAchievements", true, reply);
    act("kind", "3");
    EXPECT_EQ(count(dyn(), "data-act=\"claim\""), 2);
    EXPECT_NE(dyn().find("Asa &lt;rara&gt;"), std::string::npos) << "the prize is escaped";
    act("claim", "40");
    // The id comes from the control as text and goes out as a number.
    EXPECT_EQ(calls("getAchieveAward"), (std::vector<json>{json::array({nullptr, 40})}));
    push("updateAchieveAwardLog", json::array({{{"aid", 40}, {"num", 1}}}));
    push("updateAchieveAwardLog", json::array({{{"aid", 41}, {"num", 3}}}));
    const std::string m = dyn();
    EXPECT_EQ(m.find("data-act=\"claim\" data-id=\"40\""), std::string::npos) << "claimed once: gone";
    EXPECT_NE(m.find("data-act=\"claim\" data-id=\"41\""), std::string::npos) << "isAward 2 keeps its button";
    EXPECT_EQ(count(m, ">Receber<"), 1);
    // Pushes of another shape change nothing.
    const json before = {p.awardLog.size(), p.ownPoints, p.ownDone.size(), p.reqProgress.size()};
    // Each shape goes to both handlers. The log wants an object inside an array and the update
    // wants type, id and object, so a bare object is refused as well.
    for (const json& bad : {json(nullptr), json::array(), json::array({1}), json{{"aid", 1}}}) {
        push("updateAchieveAwardLog", bad);
        push("onUpdateAchieve", bad);
    }
    // The length is right here but the type is text; the next push has proper numbers and lacks
    // the third member.
    push("onUpdateAchieve", json::array({"1", 2, {{"done", kWhen}}}));
    push("onUpdateAchieve", json::array({1, 2}));
    EXPECT_EQ(before, (json{p.awardLog.size(), p.ownPoints, p.ownDone.size(), p.reqProgress.size()}));
}

TEST_F(AchievePanelTest, UpdatePushesAddPointsOnceAndKeepProgress) {
    AchievePanel& p = open();
    result("getAchievements", true, ownReply());
    struct Case {
        json args;
        int points;
        double doneAt;  // ownDone of id 2 afterwards (-1: absent)
    };
    // Record 2 has award 12 - 2 = 10, so the first push turns 30 points into 40. Only the change
    // from not done to done may add an award, and the later pushes leave 40.
    const Case cases[] = {
        {json::array({1, 2, {{"done", kWhen}}}), 40, kWhen},           // award 10 added
        {json::array({1, 2, {{"done", kWhen + 5}}}), 40, kWhen + 5},   // already done: time only
        {json::array({1, 999, {{"done", kWhen}}}), 40, kWhen + 5},     // not in the catalogue
        {json::array({3, 2, {{"done", 1}}}), 40, kWhen + 5},           // another type: nothing but a redraw
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.dump());
        push("onUpdateAchieve", c.args);
        EXPECT_EQ(p.ownPoints, c.points);
        EXPECT_EQ(p.ownDone.at(2), c.doneAt);
    }
    // Without a catalogue record there is no award to add, but the time is still stored.
    EXPECT_EQ(p.ownDone.at(999), kWhen);
    // A first argument of 2 addresses a requirement instead of a record. 501 came with done 1 and
    // progress 4, and the push names only progress, so the two are merged rather than replaced.
    push("onUpdateAchieve", json::array({2, 501, {{"progress", 9}}}));
    EXPECT_EQ(p.reqProgress[501].done, 1) << "a missing member keeps its value";
    EXPECT_EQ(p.reqProgress[501].progress, 9);
    push("onUpdateAchieve", json::array({2, 777, "x"}));
    // count() is used because reading reqProgress[777] would itself create the entry.
    EXPECT_EQ(p.reqProgress.count(777), 0u);
}

TEST_F(AchievePanelTest, ADragScrollsTheListAndSwallowsTheClickThatEndsIt) {
    AchievePanel& p = open();
    json reply = ownReply();
    // Index 2 of the list is record 3, and show 1 makes its opened card list the requirements.
    reply["list"][2]["show"] = 1;  // record 3, done
    // The record has no reqs yet; push_back turns the null that the index creates into an array.
    // Twenty entries go past the limit of fifteen.
    for (int i = 0; i < 20; ++i) reply["list"][2]["reqs"].push_back({{"id", 600 + i}, {"name", "Passo"}, {"num", 1}});
    result("getAchievements", true, reply);
    act("kind", "1");
    act("card", "3");
    EXPECT_EQ(p.selectedCard, 3);
    EXPECT_EQ(count(dyn(), ">Passo<"), 15) << "at most fifteen requirement names";
    const float full = p.contentHeight;
    // A closed card takes 58 dp here, 54 and a gap of 4, and opening one adds 170 - 54 = 116,
    // which makes 406 for the five cards of the page.
    EXPECT_FLOAT_EQ(full, 5 * 58 + 116);
    // A short drag is still a click.
    p.pointer(0, 200, 100);
    // Phase 0 presses, 1 moves and 2 releases. A move of 4 dp is not yet a drag, so the click that
    // follows closes card 3.
    p.pointer(1, 200, 104);
    p.pointer(2, 200, 104);
    act("card", "3");
    EXPECT_EQ(p.selectedCard, 0);
    act("card", "3");
    // A long drag scrolls up to the end and the click after it is ignored, claims too.
    p.pointer(0, 200, 300);
    // The pointer travels 200 dp, but only 406 - 320 = 86 dp lie below the viewport, so the scroll
    // stops at 86.
    p.pointer(1, 200, 100);
    p.pointer(2, 200, 100);
    EXPECT_FLOAT_EQ(p.scroll, full - 320);
    // Both clicks follow the same release and both are ignored: the mark of the drag holds until
    // the next press and is not used up by the first click.
    act("card", "3");
    act("claim", "3");
    EXPECT_EQ(p.selectedCard, 3);
    EXPECT_TRUE(calls("getAchieveAward").empty());
    // Collapsing the large card pulls the scroll back on the next frame.
    p.pointer(0, 200, 100);
    // A press and release in place take the drag mark away, so the next click closes the card. The
    // content is then 5 * 58 = 290 dp, less than the viewport, and the scroll has to return to 0.
    p.pointer(2, 200, 100);
    act("card", "3");
    view();
    EXPECT_FLOAT_EQ(p.scroll, 0.0f);
    // A press outside the list does not drag.
    p.pointer(0, 100, 100);
    p.pointer(1, 100, 300);
    EXPECT_FALSE(p.moved);
}

// The mouse as the shell hands it on: the close control takes its click
// (the content layer must not lie over it), and a control whose plain click
// has nothing to change in the view shown carries the disabled mark: the
// overview's own tab in the overview, every card there, "Anterior" on the
// first page, "Próxima" on the last, and a card whose opened form shows
// nothing more.
TEST_F(AchievePanelTest, TheMouseReachesTheCloseAndControlsWithNothingToChangeAreMarked) {
    ASSERT_TRUE(mapDrawn());
    AchievePanel& p = open();
    json reply = ownReply();
    reply["list"][2]["show"] = 1;  // record 3 opens on its requirements
    reply["list"][2]["reqs"] = json::array({{{"id", 601}, {"name", "Passo"}, {"num", 1}}});
    result("getAchievements", true, reply);
    // Gives the first element with this action, or null when the page has none. The id is
    // optional, for controls that are the only ones with their action.
    const auto element = [&](const std::string& act, const std::string& id) {
        std::string selector = "[data-act=\"" + act + "\"]";
        if (!id.empty()) selector += "[data-id=\"" + id + "\"]";
        return p.document->QuerySelector(selector);
    };
    // A missing element reads as not marked, which is why the presence of a card is asserted
    // separately.
    const auto inert = [&](const std::string& act, const std::string& id) {
        Rml::Element* e = element(act, id);
        return e ? e->HasAttribute("disabled") : false;
    };
    // The element is looked up for each click and not kept, because drawing replaces the markup it
    // belongs to. The frames around the click and the final view() let the next lookup see the
    // result.
    const auto clickAct = [&](const std::string& act, const std::string& id) {
        frame(0);
        const bool ok = shellClickElement(ui, *game, element(act, id));
        frame(0);
        view();
        return ok;
    };
    ASSERT_NE(element("card", "3"), nullptr) << "a recent card in the overview\n" << dyn();
    EXPECT_TRUE(inert("over", "")) << "the overview's own tab";
    EXPECT_TRUE(inert("card", "3")) << "a card of the overview";
    EXPECT_FALSE(inert("kind", "1"));
    ASSERT_TRUE(clickAct("kind", "1"));
    EXPECT_EQ(p.category, 1);
    EXPECT_FALSE(inert("over", ""));
    EXPECT_TRUE(inert("prev", "")) << "the first page";
    EXPECT_FALSE(inert("next", ""));
    EXPECT_FALSE(inert("card", "3")) << "it opens on its requirements";
    ASSERT_NE(element("card", "5"), nullptr) << dyn();
    // Record 5 has neither requirements nor a detail text, so opening it would show the same card.
    EXPECT_TRUE(inert("card", "5")) << "nothing more to show when opened";
    ASSERT_TRUE(clickAct("card", "3"));
    EXPECT_EQ(p.selectedCard, 3);
    // Two clicks lead from page 0 to page 2, the last one for eleven records.
    ASSERT_TRUE(clickAct("next", ""));
    ASSERT_TRUE(clickAct("next", ""));
    EXPECT_EQ(p.page, 2);
    EXPECT_TRUE(inert("next", "")) << "the last page";
    EXPECT_FALSE(inert("prev", ""));
    frame(0);
    ASSERT_TRUE(shellClickElement(ui, *game, p.document->GetElementById("x")));
    view();
    EXPECT_FALSE(p.open) << "the close control";
}

TEST_F(AchievePanelTest, AShiftClickPutsTheCardsTokenInTheChat) {
    AchievePanel& p = open();
    json reply = ownReply();
    // The token is itself enclosed in brackets with colons between its fields: the id 77, the
    // color 3 and the name. The brackets and the # of this name are therefore left out, which
    // gives "Rei 1".
    reply["list"].push_back(rec(77, 2, 201, 3, {{"name", "[Rei #1]"}, {"color", 3}}));
    result("getAchievements", true, reply);
    act("card", "77");
    EXPECT_EQ(p.selectedCard, 0) << "a plain click in the overview does nothing";
    // The shift state is read from SDL at the click, so it is set for this one click and released
    // before a check can end the test.
    SDL_SetModState(KMOD_LSHIFT);
    act("card", "77");
    SDL_SetModState(KMOD_NONE);
    EXPECT_FALSE(p.dirty);
    // A reference and not a copy, so the size read at the end would show a link added by the last
    // click.
    const auto& links = game->hud->chat.pendingChatLinks;
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links.front().second, "[ach:77:3:Rei 1]");
    EXPECT_TRUE(game->hud->chat.chatOpen);
    act("card", "12345");  // no such record
    EXPECT_EQ(links.size(), 1u);
}

TEST_F(AchievePanelTest, AnotherPlayersViewIsWideWithTheOwnColumn) {
    result("getAchievements", true, ownReply());  // the catalogue is known before the opening
    // The target waits in a global until the next opening takes it and sets it back to 0. This is
    // why the reopening at the end shows the player's own achievements without another call.
    setAchievementsTarget(555, "Outro");
    AchievePanel& p = open();
    EXPECT_EQ(pendingAchieveTargetId, 0);
    EXPECT_EQ(p.targetId, 555);
    EXPECT_EQ(calls("getOtherAchievements"), (std::vector<json>{json::array({nullptr, 555})}));
    // This is 75 dp more than the 539 of the own view, room for the column headed "Minhas".
    EXPECT_FLOAT_EQ(p.width(), 614);
    result("getAchievements", true, ownReply());
    EXPECT_NE(dyn().find("Carregando"), std::string::npos) << "until the other player's data arrives";
    // The cid of a reply is compared with targetId: 556 answers another request than the one for
    // 555, so the panel goes on waiting.
    result("getOtherAchievements", true, {{"ok", true}, {"cid", 556}, {"name", "Velho"}, {"points", 1}});
    EXPECT_FALSE(p.targetLoaded) << "a stale reply is dropped";
    result("getOtherAchievements", true,
           {{"ok", true}, {"cid", 555}, {"name", "Outro Nome"}, {"points", 12}, {"done", {{"4", kWhen}, {"5", kWhen}}}});
    ASSERT_TRUE(p.targetLoaded);
    Rml::Element* win = p.document->GetElementById("win");
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->IsClassSet("wide"));
    EXPECT_EQ(p.document->GetElementById("bg")->GetAttribute("src"), "web/vframe-ach-wide.png");
    EXPECT_NE(dyn().find("Pontos de conquista: 12"), std::string::npos);
    act("kind", "1");
    std::vector<long long> ids;
    for (const AchieveRecord* r : p.listRows()) ids.push_back(r->id);
    // Both have 5; only the other has 4; only the player has 3; then the rest by award.
    EXPECT_EQ(std::vector<long long>(ids.begin(), ids.begin() + 4), (std::vector<long long>{5, 4, 3, 11}));
    const std::string m = dyn();
    EXPECT_NE(m.find("Conquistas de Outro Nome"), std::string::npos);
    EXPECT_NE(m.find(">Minhas<"), std::string::npos);
    EXPECT_EQ(m.find("data-act=\"claim\""), std::string::npos) << "never a claim in the other view";
    EXPECT_NE(m.find("left:150.00dp; top:67.00dp; width:431.00dp; height:290.00dp;"), std::string::npos);
    // Reopened on the own achievements: narrow again.
    p.open = false;
    open();
    EXPECT_FLOAT_EQ(p.width(), 539);
    // win was looked up before the closing, so the panel has to keep its document and change the
    // class on it.
    EXPECT_FALSE(win->IsClassSet("wide"));
    EXPECT_EQ(p.document->GetElementById("bg")->GetAttribute("src"), "web/vframe-ach.png");
}

// Values below a million milliseconds, values too large for a calendar and NaN give an empty text.
// Of the valid time only the length and the year are checked, since the day can differ with the
// time zone.
TEST(AchieveDate, FormatsOnlyRealTimes) {
    EXPECT_EQ(achieveDate(999999), "");
    EXPECT_EQ(achieveDate(-5), "");
    EXPECT_EQ(achieveDate(1e300), "");
    EXPECT_EQ(achieveDate(std::nan("")), "");
    EXPECT_EQ(achieveDate(1766000000000.0).size(), 10u);
    EXPECT_EQ(achieveDate(1766000000000.0).substr(0, 5), "2025.");
}

}  // namespace
}  // namespace qz::test
