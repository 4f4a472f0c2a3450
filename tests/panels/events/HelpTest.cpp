// The help panel through the framework: its three keys, the documents it
// keeps, the chest claim behind its confirmation, the exchange rule, the
// task travel, the drag that scrolls its view, and the markup of its pages
// read back from the document.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/SysPanel.h"
#include "tests/panels/events/HelpFixture.h"

namespace qz::test::help {
namespace {

using json = nlohmann::json;

class HelpTest : public HelpFixture {};

// The same parsed object is sent and later compared with helpDoc, so equality proves the whole
// document was stored. The second label is empty on purpose, which makes that tab fall back to its
// key.
const json& twoTabs() {
    static const json doc = json::parse(R"({"tabs": [{"key": "guia", "label": "Guia"}, {"key": "benef", "label": ""}]})");
    return doc;
}

TEST_F(HelpTest, EachKeyIsItsOwnInstanceWithItsOwnStartingPage) {
    Help& help = open("help");
    Help& activities = open("activities");
    Help& notice = open("notice");
    EXPECT_NE(&help, &activities);
    EXPECT_EQ(help.mode, "");
    EXPECT_EQ(activities.mode, "active");
    EXPECT_EQ(notice.mode, "notice");
    help.action("tab", "guia");
    EXPECT_EQ(activities.mode, "active") << "a tab of one instance leaves the other alone";
}

TEST_F(HelpTest, OpeningAsksForBothDocuments) {
    open();
    // The fixture records each call's argument list, so one entry means one request went out on
    // opening.
    const std::vector<json> asked = calls("getDailyActivityState");
    ASSERT_EQ(asked.size(), 1u);
    // One null argument is expected here, which is not the same as an empty list:
    // json::array({nullptr}) and json::array() compare unequal.
    EXPECT_EQ(asked[0], json::array({nullptr}));
}

TEST_F(HelpTest, TheHelpDocumentsTabsDecideThePage) {
    Help& p = open("help");
    EXPECT_NE(dyn().find(">flash<"), std::string::npos) << "the footer before any document";
    EXPECT_NE(list().find("Nenhuma informacao sincronizada para esta aba."), std::string::npos);
    // Design units are scaled by Help::kDesignScale before they reach the markup: 160 units are
    // 121.71 dp, a factor of about 0.7607, so 128.7 + 10 = 138.7 units come out as 105.51 dp.
    EXPECT_NE(list().find("top:105.51dp"), std::string::npos) << "the empty text 10 units below 128.7";
    help(twoTabs());
    EXPECT_EQ(p.mode, "guia");
    // Two kinds of bad payload: an object whose help member is text, and an array that holds no
    // document. Both arrive after a good document, so a wrong overwrite would show in helpDoc.
    push("qz:help", json{{"help", "nao e objeto"}});
    push("qz:help", json::array({1, 2}));
    EXPECT_EQ(p.helpDoc, twoTabs()) << "payloads of the wrong type are ignored";
    // This instance starts on "active", a mode that twoTabs does not list, so the document has to
    // move it to "guia".
    Help& a = open("activities");
    help(twoTabs());  // every created panel gets it
    EXPECT_EQ(a.mode, "guia") << "a mode the tabs do not list gives way to the first tab";
    a.action("tab", "benef");
    view();
    EXPECT_NE(dyn().find("class=\"pc on\""), std::string::npos);
    EXPECT_NE(dyn().find(">benef<"), std::string::npos) << "an empty label shows the key";
}

// Here ok tells whether the call itself succeeded. A refusal is a different thing: the call
// succeeds and the JSON it returns carries its own "ok": false.
struct ClaimReply {
    const char* name;
    bool ok;
    const char* result;
    const char* toast;
    bool replaces;
};

// A reply counts as a new state when it holds milestones, even an empty array, directly or inside
// the "_result" wrapper. A refusal without a message and a failed call share one fallback text.
// The last row is neither a state nor a refusal, so it changes nothing and stays silent.
const ClaimReply kClaimReplies[] = {
    {"refused with a message", true, R"({"ok": false, "message": "Já coletado hoje."})", "Já coletado hoje.", false},
    {"refused without one", true, R"({"ok": false})", "Falha ao coletar o bau de atividade.", false},
    {"failed call", false, R"(null)", "Falha ao coletar o bau de atividade.", false},
    {"accepted", true, R"({"milestones": [{"index": 0, "threshold": 10, "state": "claimed"}], "claimedIndex": 0})", "",
     true},
    {"wrapped and accepted", true, R"({"_result": [{"milestones": [], "points": 3}]})", "", true},
    {"ok without milestones", true, R"({"ok": true})", "", false},
};

TEST_F(HelpTest, AClaimReplyReplacesTheStateOrShowsTheRefusal) {
    Help& p = open();
    const json before = dailyWith(30, {{10, "ready"}});
    state(before);
    for (const ClaimReply& c : kClaimReplies) {
        SCOPED_TRACE(c.name);
        // Each row starts again from the same state, because an accepted reply in the row before
        // has replaced it. The toast is cleared afterwards so that what is read belongs to this
        // row alone.
        state(before);
        game->hud->toastText.clear();
        result("claimDailyActivityMilestone", c.ok, json::parse(c.result));
        EXPECT_EQ(toast(), c.toast);
        if (c.replaces) EXPECT_NE(p.daily, before);
        else EXPECT_EQ(p.daily, before);
    }
    result("getDailyActivityState", true, json{{"points", 99}});
    EXPECT_EQ(p.daily, before) << "a state without milestones changes nothing";
}

TEST_F(HelpTest, PushesReplaceTheStateWithTheirLastElement) {
    Help& p = open();
    // Of the two states in the array the second one wins, so points goes to 2 and not 1.
    push("onGetDailyActivityState", json::array({dailyWith(1, {}), dailyWith(2, {})}));
    EXPECT_EQ(p.daily["points"], 2);
    // None of these three pushes ends in an object: an empty array, an array whose last element is
    // a number, and plain text. Points must therefore stay at 2.
    push("onClaimDailyActivityMilestone", json::array());
    push("onClaimDailyActivityMilestone", json::array({3}));
    push("onGetDailyActivityState", "texto");
    EXPECT_EQ(p.daily["points"], 2);
    // A push needs no milestones to be accepted, unlike the result of a call, where a state with
    // points alone is dropped. It also does not merge: members of the earlier state are gone
    // afterwards.
    push("onClaimDailyActivityMilestone", json{{"points", 5}});
    EXPECT_EQ(p.daily, json({{"points", 5}})) << "the whole state is replaced";
}

TEST_F(HelpTest, TheChestIsClaimedOnlyAfterTheConfirmationAndOnce) {
    Help& p = open();
    // Two chests are ready, at indexes 0 and 1, so index 7 below matches no milestone.
    state(dailyWith(30, {{10, "ready"}, {20, "ready"}}));
    p.action("claim", "7");
    EXPECT_EQ(dialogTitle(), "Coletar o Baú ?") << "an index without a grade has no grade name";
    ASSERT_TRUE(answer(false));
    EXPECT_TRUE(calls("claimDailyActivityMilestone").empty());
    p.action("claim", "1");
    EXPECT_EQ(dialogTitle(), "Coletar o Baú Verde?");
    EXPECT_NE(modalMessage(*game).find("Você só abre um baú por dia."), std::string::npos);
    ASSERT_TRUE(answer(true));
    // The first claim has no reply yet. The question still appears, since answer(true) finds a
    // dialog to confirm, but its confirmation must not send a second call.
    p.action("claim", "1");
    ASSERT_TRUE(answer(true));
    const std::vector<json> sent = calls("claimDailyActivityMilestone");
    ASSERT_EQ(sent.size(), 1u) << "the repeat waits for the first reply";
    EXPECT_EQ(sent[0], json::array({1}));
}

struct ExchangeCase {
    const char* name;
    int level;
    const char* daily;
    bool opens;
    const char* toast;
};

// The flag decides whenever it is present, and only the JSON value true unlocks: the number 1
// leaves level 90 locked. Without the flag the level decides, from 40 upwards. The refusal names
// exchangeMinLevel if the state gives one, such as 55, and 40 otherwise.
const ExchangeCase kExchange[] = {
    {"level 39 without the key", 39, R"({})", false, "A troca de ativos abre no nivel 40."},
    {"level 40 without the key", 40, R"({})", true, ""},
    {"unlocked by the service", 10, R"({"exchangeUnlocked": true})", true, ""},
    {"a number is not unlocked", 90, R"({"exchangeUnlocked": 1, "exchangeMinLevel": 55})", false,
     "A troca de ativos abre no nivel 55."},
    {"locked by the service", 90, R"({"exchangeUnlocked": false})", false, "A troca de ativos abre no nivel 40."},
};

TEST_F(HelpTest, TheExchangeOpensByTheServicesFlagOrTheLevel) {
    for (const ExchangeCase& c : kExchange) {
        SCOPED_TRACE(c.name);
        enterMap(101, "Heroi", c.level);
        Help& p = open();
        // The exchange's own panel is what the footer opens.
        ASSERT_GT(SysPanel::registry().count("activity-exchange"), 0u);
        // These states have no milestones, so they have to arrive as a push; as the result of a
        // call they would be ignored.
        push("onGetDailyActivityState", json::parse(c.daily));
        game->hud->toastText.clear();
        p.action("foot", "exchange");
        auto it = game->sysPanels.find("activity-exchange");
        // The panel map may have no entry for a panel that was never opened, so a missing entry
        // counts as closed.
        EXPECT_EQ(it != game->sysPanels.end() && it->second->open, c.opens);
        EXPECT_EQ(toast(), c.toast);
        view();
        EXPECT_NE(dyn().find(c.opens ? "class=\"gold\"" : "class=\"tb off\""), std::string::npos);
        // Closed by hand, or a row that must be refused would find the panel still open from the
        // row before.
        if (it != game->sysPanels.end()) it->second->open = false;
    }
}

// A null toast means the row does not check the text; an empty one means that no toast may appear.
struct TaskCase {
    const char* name;
    const char* go;
    bool closes;
    const char* toast;
};

// The help panel closes only when the task leads somewhere: to a panel that exists or to a map. An
// unknown panel name and map 0 leave it open.
const TaskCase kTasks[] = {
    {"a panel the client does not have", R"({"panel": "sem-painel"})", false, "Este painel ainda nao chegou ao app."},
    {"a panel the service names otherwise", R"({"panel": "fairy"})", true, ""},
    {"a panel", R"({"panel": "notice"})", true, ""},
    {"no map", R"({"mapId": 0})", false, ""},
    {"an NPC", R"({"mapId": 3, "npcId": 12})", true, nullptr},
};

TEST_F(HelpTest, ATaskOpensItsPanelOrTravelsToItsNpc) {
    for (const TaskCase& c : kTasks) {
        SCOPED_TRACE(c.name);
        // Opened again for each row, because a task that led somewhere has closed the panel.
        Help& p = open();
        state(json{{"milestones", json::array()}, {"tasks", json::array({{{"id", 4}, {"go", json::parse(c.go)}}})}});
        game->hud->toastText.clear();
        p.action("task", "4");
        EXPECT_EQ(!p.open, c.closes);
        if (c.toast) EXPECT_EQ(toast(), c.toast);
        p.action("task", "5");  // no such task
    }
}

TEST_F(HelpTest, ADragOfMoreThanSixDpScrollsAndSwallowsTheClick) {
    Help& p = open();
    json tasks = json::array();
    for (int i = 0; i < 20; ++i) tasks.push_back({{"id", i}, {"name", "Tarefa"}, {"cat", "Torre"}});
    state(json{{"milestones", json::array()}, {"tasks", tasks}});
    // Content that fits in the view could not scroll, and the checks on the scroll position below
    // would have nothing to measure.
    ASSERT_GT(p.contentHeight, 121.71f);
    const float x = 100, y = 200;  // inside the view (7.91, 164.39, 439.91, 121.71)
    // The first argument is the phase of the gesture: 0 presses, 1 moves and 2 releases.
    p.pointer(0, x, y);
    p.pointer(1, x, y - 6);
    p.pointer(2, x, y - 6);
    EXPECT_FLOAT_EQ(p.scroll, 0.0f);
    p.action("cat", "Torre");
    EXPECT_EQ(p.category, "Torre") << "a move of 6 dp is still a click";
    p.pointer(0, x, y);
    // Seven dp pass the threshold, and the view then follows the whole distance from the press:
    // the scroll becomes 7, not the 1 dp beyond the limit.
    p.pointer(1, x, y - 7);
    p.pointer(2, x, y - 7);
    EXPECT_FLOAT_EQ(p.scroll, 7.0f);
    p.action("cat", "Todas");
    EXPECT_EQ(p.category, "Torre") << "the click that ends a drag does nothing";
    p.action("close", "");
    EXPECT_FALSE(p.open) << "close acts after a drag too";
    p.open = true;
    p.pointer(0, x, y);
    p.pointer(1, x, y - 900);
    view();
    // The furthest scroll is the content height less the height of the view, 160 design units or
    // 121.71 dp. The 900 dp drag goes well past it and has to be clamped.
    const float bottom = p.contentHeight - 160.0f * Help::kDesignScale;
    EXPECT_NEAR(p.scroll, bottom, 1e-3) << "held at the end of the content";
    p.pointer(2, x, y - 900);
    // The point (2, 2) lies left of and above the view. The later move passes at the view's
    // height, so it is the place of the press that decides whether a drag starts.
    p.pointer(0, 2, 2);  // outside the view
    p.pointer(1, 2, 200);
    EXPECT_NEAR(p.scroll, bottom, 1e-3) << "a press outside the view drags nothing";
}

// Numbers of any size and members of the wrong type: drawn, clicked and
// travelled through without an undefined conversion (the sanitizers watch)
// and without losing the last good state to a payload that is not one.
const char* const kHostileStates[] = {
    R"({"points": 1e300, "balance": -1e300, "onlineSeconds": 1e300, "claimedIndex": 1e20, "milestones": [
        {"index": 1e30, "threshold": -1e308, "state": "ready", "iconCode": 5, "itemName": "x", "item": 1e300},
        {"index": -1e30, "threshold": 1e308, "state": 7}], "tasks": [
        {"id": 1e30, "num": 1e300, "max": -5, "act": "abc", "numStr": 5, "go": {"mapId": 1e30, "npcId": -1e300,
         "x": 1e39, "y": -1e39}},
        {"id": -1e30, "num": "x", "max": 1e-300, "go": {"mapId": 2, "npcId": 1e300, "x": "1e39"}}]})",
    R"({"milestones": "nao", "tasks": {"a": 1}, "points": [], "awarded": "sim"})",
    R"({"milestones": [null, 3, [], {"threshold": {}}], "tasks": [null, 7, {"go": 3}, {"go": {"panel": 9}}]})",
};

TEST_F(HelpTest, HostileStatesAreDrawnAndClickedSafely) {
    Help& p = open();
    for (const char* text : kHostileStates) {
        SCOPED_TRACE(text);
        // An earlier state may have closed the panel through one of its tasks, and the clicks and
        // the drawing below need it open.
        p.open = true;
        push("onGetDailyActivityState", json::parse(text));
        // The payload is kept exactly as it came, wrong types included. Ranges and types therefore
        // have to be checked where each member is read, when drawing, clicking or travelling.
        EXPECT_EQ(p.daily, json::parse(text));
        // The ids cover numbers beyond any integer type, in both notations, an id that no task
        // here has, and text that is no number.
        for (const char* id : {"1e30", "-1e30", "99999999999999999999", "2", "x"}) {
            p.action("task", id);
            p.open = true;
            view();
        }
        p.action("claim", "1e30");
        // Even an index this large opens the question; refusing it removes the dialog before the
        // next state arrives.
        ASSERT_TRUE(answer(false));
    }
    const json kept = p.daily;
    // Four values that hold no state go through each way in: both pushes, the result of a call,
    // and the help document. The state kept is the last hostile one, which was still an object.
    for (const json& bad : {json(nullptr), json(3), json("x"), json::array()}) {
        push("onGetDailyActivityState", bad);
        push("onClaimDailyActivityMilestone", bad);
        result("getDailyActivityState", true, bad);
        push("qz:help", bad);
    }
    EXPECT_EQ(p.daily, kept);
}

}  // namespace
}  // namespace qz::test::help
