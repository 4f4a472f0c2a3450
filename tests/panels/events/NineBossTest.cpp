// The nine-floor challenge through the framework: the state request on
// opening, the tabs, the challenge and its busy state until the battle
// begins, the claims (the direct one behind the gold question), the answers
// it takes or ignores, and the view's texts and enabled buttons by state.
#include <gtest/gtest.h>

#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/PanelText.h"
#include "panels/events/NineBoss.h"
#include "rml/Rml.h"
#include "support/ModalClicks.h"
#include "tests/game/PanelFixture.h"

namespace qz::test::nineboss {
namespace {

using json = nlohmann::json;

// Drives the nine-floor panel inside a running game and checks what it sends, what it keeps and
// what it draws. A test opens the panel, hands it state through result() and server events through
// push(), and clicks with act(). It then reads the calls recorded for a method, the panel's own
// fields, or the markup under the element "dyn". The panel keeps its data from one step to the
// next, so a looped test has to give a new state or end a waiting challenge before it goes on to
// the next row.
class NineBossTest : public PanelFixture<NineBoss> {
protected:
    NineBossTest() : PanelFixture("catastrophe") {}

    void SetUp() override {
        PanelFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the map would be entered on a game that failed to start.
        if (HasFatalFailure()) return;
        enterMap(101, "Heroi", 140);
        // The service's own answers would replace the state a test gives
        // at whatever frame they arrive: these hold no "f" and are no false.
        for (const char* method : {"initNineFloorPanel", "getNineBossAward", "attachThisFloorBoss"})
            service.control(std::string(R"({"op": "game-rpc", "method": ")") + method +
                            R"(", "reply": {"ok": true, "result": {"semf": 1}}})");
    }

    // Returns a reference, so a gtest ASSERT, which needs a void function, can't be used here. The
    // exception ends the test as a failure instead of letting it go on with a null panel.
    NineBoss& open() {
        game->openSysPanel("catastrophe");
        view();
        if (!panel()) throw std::runtime_error("no nine-floor panel");
        return *panel();
    }
    Rml::ElementDocument* document() { return panel() ? panel()->document : nullptr; }
    // Gives an empty string when there is no panel, document or "dyn" element, so a check that
    // some text is absent also holds with nothing drawn.
    std::string dyn() {
        Rml::Element* e = document() ? document()->GetElementById("dyn") : nullptr;
        return e ? e->GetInnerRML() : std::string();
    }
    // The text is escaped first because the markup holds it escaped. This is a substring search:
    // "Andares vencidos hoje: 3" would also be found in a line ending in 30.
    bool shows(const std::string& text) { return dyn().find(escRml(text)) != std::string::npos; }
    // The ids of the enabled buttons of an action, in document order.
    std::vector<std::string> ids(const std::string& act) {
        std::vector<Rml::Element*> found;
        std::vector<std::string> out;
        // The query looks at data-act and not at any disabled flag, so a grey button stays out of
        // the list by not carrying that attribute.
        if (document()) document()->QuerySelectorAll(found, "#dyn [data-act=\"" + act + "\"]");
        // An element without data-id still adds an empty string, so the size of the list remains
        // the number of buttons found.
        for (Rml::Element* e : found) out.push_back(e->GetAttribute("data-id", std::string()));
        return out;
    }
    // Delivers a successful answer straight to the panel, without waiting for the service to
    // reply.
    void state(const json& value) { result("initNineFloorPanel", true, value); }
};

// Floors 1 to n inclusive as button ids: 3 gives "1", "2", "3", and 0 gives an empty list.
std::vector<std::string> floorsUpTo(int n) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) out.push_back(std::to_string(i));
    return out;
}

TEST_F(NineBossTest, OpeningAsksForTheStateAndKeepsTheTab) {
    NineBoss& p = open();
    // One call whose argument list holds a single null.
    EXPECT_EQ(calls("initNineFloorPanel"), std::vector<json>{json::array({nullptr})});
    act("tab", "4");
    EXPECT_TRUE(shows("Andar 4: Mohun e os elementos"));
    act("close");
    stepUndrawn();
    open();
    EXPECT_EQ(p.tab, 4) << "the tab survives closing";
    // The tab is kept, but the state is requested again on the second opening.
    EXPECT_EQ(calls("initNineFloorPanel").size(), 2u);
}

TEST_F(NineBossTest, TabIdsAreClampedNumbers) {
    // Leading blanks and a plus sign are accepted and trailing text is dropped, so " 4x" is 4.
    // Text without a number gives 0, and a number too long for an int ends at 9 instead of
    // wrapping round.
    const std::pair<const char*, int> cases[] = {{"12", 9}, {"-3", 0}, {"abc", 0}, {" 4x", 4}, {"+2", 2},
                                                 {"99999999999999999999", 9}, {"", 0}};
    NineBoss& p = open();
    for (const auto& [id, tab] : cases) {
        // Tab 5 is not an expected result of any case, so an id that was ignored rather than
        // clamped would show up as 5.
        act("tab", "5");
        act("tab", id);
        EXPECT_EQ(p.tab, tab) << id;
    }
}

TEST_F(NineBossTest, AChallengeGoesOnlyToAnUnlockedFloorAndWaitsForItsBattle) {
    NineBoss& p = open();
    act("atk", "2");
    act("atk", "0");
    EXPECT_TRUE(calls("attachThisFloorBoss").empty()) << "with f at 0 only floor 1";
    EXPECT_EQ(ids("atk"), std::vector<std::string>{"1"});
    // With f at 3 the floors 1 to 4 are open: those up to f and the next one.
    state(json{{"f", 3}, {"df", json::array()}});
    act("atk", "5");
    EXPECT_TRUE(calls("attachThisFloorBoss").empty()) << "f + 2 is locked";
    act("atk", "4");
    // Floor 1 is open at this point, so what holds this click back is the challenge on floor 4
    // that still waits.
    act("atk", "1");
    EXPECT_EQ(calls("attachThisFloorBoss"), std::vector<json>{json::array({nullptr, 4})}) << "one while busy";
    EXPECT_TRUE(p.busy);
    EXPECT_TRUE(ids("atk").empty()) << "every challenge grey while one waits";
    // Refused: the buttons come back and a new challenge goes out at once.
    result("attachThisFloorBoss", true, false);
    // The call itself succeeded, and it is the value false that means refusal. That differs from
    // the failed call further down, though both end the busy state.
    EXPECT_FALSE(p.busy);
    // No new state was given, so the four floors come from the f of 3 the panel kept.
    EXPECT_EQ(ids("atk"), floorsUpTo(4));
    act("atk", "2");
    EXPECT_EQ(calls("attachThisFloorBoss").size(), 2u) << "the answer cleared the repeat mark";
    // A failed call frees it too; an accepted one waits for the battle.
    result("attachThisFloorBoss", false, json::object());
    EXPECT_FALSE(p.busy);
    act("atk", "3");
    // Acceptance is no end of the wait: busy stays set and the panel stays open until a battle
    // event arrives.
    result("attachThisFloorBoss", true, true);
    EXPECT_TRUE(p.busy);
    EXPECT_TRUE(p.open);
    push("onSay", json::array({"oi"}));
    EXPECT_TRUE(p.open) << "another push changes nothing";
    push("onBattlePlayList", json::array());
    EXPECT_FALSE(p.busy);
    EXPECT_FALSE(p.open) << "the battle began: the panel closes";
}

TEST_F(NineBossTest, ABattleCommandPromptWhileNoChallengeWaitsLeavesThePanelOpen) {
    NineBoss& p = open();
    state(json{{"f", 9}});
    // One of the events that close the panel during a challenge, sent here without one.
    push("onCmdReady", json::array({1, 0, json::array()}));
    EXPECT_TRUE(p.open) << "not busy: the battle is not this panel's";
}

TEST_F(NineBossTest, BattleEventsCloseThePanelOnlyWhileAChallengeWaits) {
    for (const char* name : {"onBattleStart", "onBattlePlayList", "onCmdReady"}) {
        SCOPED_TRACE(name);
        NineBoss& p = open();
        state(json{{"f", 9}});
        act("atk", "9");
        // An array with an object here and an empty array below: the event's name decides, not
        // what it carries.
        push(name, json::array({json::object()}));
        EXPECT_FALSE(p.open);
        EXPECT_FALSE(p.busy);
        stepUndrawn();
        // A battle that begins after the player closed the panel still frees it.
        open();
        act("atk", "8");
        act("close");
        stepUndrawn();
        push(name, json::array());
        EXPECT_FALSE(p.busy);
        // The next event name challenges floors 9 and 8 again in the same game, and a repeat still
        // held back would never make the panel busy.
        stepUndrawn(11.0);  // past the challenge's repeat mark
    }
}

// One answer given to the panel. The value is JSON text, replaces tells whether it takes the place
// of the state held before, and an empty toast means that no message may appear.
struct AnswerCase {
    const char* name;
    const char* method;
    bool ok;
    const char* value;
    bool replaces;
    const char* toast;
};

// An answer counts when its call succeeded, its method is the state request or the claim, and it
// is an object with "f", bare or as the first entry of "_result". A failed claim shows a toast,
// while a failed state request stays silent.
const AnswerCase kAnswers[] = {
    {"a state", "initNineFloorPanel", true, R"({"f": 5, "df": [0, 0, "1", 2]})", true, ""},
    {"a wrapped state", "initNineFloorPanel", true, R"({"_result": [{"f": 6}]})", true, ""},
    {"a state without f", "initNineFloorPanel", true, R"({"df": [0, 1]})", false, ""},
    {"text instead of a state", "initNineFloorPanel", true, R"("f")", false, ""},
    {"a failed state request", "initNineFloorPanel", false, R"({"f": 7})", false, ""},
    {"a claim's answer", "getNineBossAward", true, R"({"f": 2, "df": [0, 1, "1, 2", 2]})", true, ""},
    {"a refused claim", "getNineBossAward", false, R"({"f": 8})", false, "O servidor recusou a ação."},
    {"another method", "initOther", true, R"({"f": 4})", false, ""},
};

TEST_F(NineBossTest, AnswersWithFReplaceTheState) {
    NineBoss& p = open();
    for (const AnswerCase& c : kAnswers) {
        SCOPED_TRACE(c.name);
        // The extra key "marca" is in none of the answers. It disappears when the whole state is
        // replaced, and would survive if the answer were ignored or merged into the old one.
        state(json{{"f", 1}, {"marca", true}});
        // Otherwise the toast of an earlier row could be taken for this one's.
        game->hud->toastText.clear();
        result(c.method, c.ok, json::parse(c.value));
        EXPECT_EQ(p.data.contains("marca"), !c.replaces) << p.data.dump();
        EXPECT_EQ(toast(), c.toast);
    }
}

TEST_F(NineBossTest, ClaimsSendTheirFiguresAndTheDirectOneAsksForGoldFirst) {
    open();
    state(json{{"f", 4}, {"df", json::parse(R"([0, 0, "1, 2", 3])")}});
    // Ten claim buttons for nine floors, because the id 9 occurs twice.
    EXPECT_EQ(ids("claim"), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "9"}));
    act("claim", "3");
    act("claim", "3");
    act("direct");
    EXPECT_NE(modalMessage(*game).find("20"), std::string::npos) << modalMessage(*game);
    // The message has to be answered before the second click on the direct claim, which must raise
    // the question anew.
    ASSERT_TRUE(clickModal(*game, "cancel"));
    view();
    act("direct");
    ASSERT_TRUE(clickModal(*game, "go"));
    view();
    // An ordinary claim sends its floor and 2, the direct one sends 10 and 1. Two equal claims in
    // a row both go out, unlike challenges.
    EXPECT_EQ(calls("getNineBossAward"), (std::vector<json>{json::array({nullptr, 3, 2}), json::array({nullptr, 3, 2}),
                                                            json::array({nullptr, 10, 1})}))
        << "a claim is read-only: never held back; the cancelled question sent nothing";
}

// A state as JSON text with what the view must show for it. The atk list holds the ids of the
// challenge buttons that can be clicked, and is empty when they are grey.
struct ViewCase {
    const char* name;
    const char* state;
    bool busy;           // a challenge waits
    std::vector<std::string> atk;
    bool claim;          // the "Receba" buttons are enabled
    bool direct;
    const char* reward;  // the first reward line
    const char* beaten;  // the second one
};

// Claims need floors beaten in df[2], as a number or non-empty text, and df[3] above df[1]: [0, 0,
// 3, 9] passes, while [0, 4, "4", 4] is already received because 4 is not above 4. With "x" in
// df[1] the comparison holds in neither direction, so the claims are disabled and yet the reward
// isn't shown as received. The direct claim doesn't need a beaten floor, but is disabled without a
// state and after receipt.
const ViewCase kViews[] = {
    {"no state yet", "{}", false, {"1"}, false, false, "Recompensa de hoje: nenhum andar vencido",
     "Andares vencidos hoje: -"},
    {"all floors", R"({"f": 9, "df": [0, 0, 3, 9]})", false, floorsUpTo(9), true, true,
     "Recompensa de hoje: disponível", "Andares vencidos hoje: 3"},
    {"busy", R"({"f": 9, "df": [0, 0, 3, 9]})", true, {}, true, true, "Recompensa de hoje: disponível",
     "Andares vencidos hoje: 3"},
    {"beaten as text", R"({"f": 2, "df": [0, 0, "1 e 2", 1]})", false, floorsUpTo(3), true, true,
     "Recompensa de hoje: disponível", "Andares vencidos hoje: 1 e 2"},
    {"beaten as a boolean", R"({"f": 2, "df": [0, 0, true, 5]})", false, floorsUpTo(3), false, true,
     "Recompensa de hoje: nenhum andar vencido", "Andares vencidos hoje: -"},
    {"nothing beaten though df[3] > df[1]", R"({"f": 1, "df": [0, 0, "", 5]})", false, floorsUpTo(2), false, true,
     "Recompensa de hoje: nenhum andar vencido", "Andares vencidos hoje: -"},
    {"received", R"({"f": 5, "df": [0, 4, "4", 4]})", false, floorsUpTo(6), false, false,
     "Recompensa de hoje: recebida", "Andares vencidos hoje: 4"},
    {"received as NaN text is no number", R"({"f": 5, "df": [0, "x", "4", 4]})", false, floorsUpTo(6), false, true,
     "Recompensa de hoje: disponível", "Andares vencidos hoje: 4"},
    {"f above 9 and a short df", R"({"f": 40, "df": [1]})", false, floorsUpTo(9), false, true,
     "Recompensa de hoje: nenhum andar vencido", "Andares vencidos hoje: -"},
    {"f as text", R"({"f": "3", "df": 7})", false, floorsUpTo(4), false, true,
     "Recompensa de hoje: nenhum andar vencido", "Andares vencidos hoje: -"},
};

TEST_F(NineBossTest, TheViewFollowsTheState) {
    NineBoss& p = open();
    for (const ViewCase& c : kViews) {
        SCOPED_TRACE(c.name);
        const json value = json::parse(c.state);
        // The first case is the fresh panel's own empty state.
        if (!value.empty()) state(value);
        // Clicked after the state is set, as the row expects the grey buttons together with f at
        // 9.
        if (c.busy) act("atk", "1");
        EXPECT_EQ(ids("atk"), c.atk);
        const std::vector<std::string> claims = ids("claim");
        EXPECT_EQ(!claims.empty(), c.claim);
        // The claim buttons are enabled or disabled together, so a partial list is an error.
        if (c.claim) EXPECT_EQ(claims.size(), 10u);
        EXPECT_EQ(!ids("direct").empty(), c.direct);
        EXPECT_TRUE(shows(c.reward)) << dyn();
        EXPECT_TRUE(shows(c.beaten));
        // A refusal ends the challenge. If it were left waiting, the rows after this one would
        // find their challenge buttons grey.
        if (c.busy) {
            result("attachThisFloorBoss", true, false);
            EXPECT_FALSE(p.busy);
        }
    }
}

TEST_F(NineBossTest, TabsShowTheFloorsOrTheRules) {
    open();
    state(json{{"f", 3}});
    act("tab", "0");
    EXPECT_TRUE(shows("Nove Andares"));
    EXPECT_TRUE(shows("Andar mais alto liberado: 3 / 9"));
    const std::string text = dyn();
    // Counting begins at the rules block, so line breaks earlier in the markup don't matter. Four
    // breaks separate five lines.
    const std::size_t from = text.find("class=\"inf\"");
    ASSERT_NE(from, std::string::npos);
    std::size_t breaks = 0;
    for (std::size_t at = text.find("<br", from); at != std::string::npos; at = text.find("<br", at + 1)) ++breaks;
    EXPECT_EQ(breaks, 4u) << "the rules as five lines";
    EXPECT_TRUE(shows("Regras dos Nove Andares:"));
    // With f at 3, floor 3 is beaten, 4 is next and 5 onwards is locked. Floor 9 has to stay last,
    // because the checks after the loop read the tab it leaves open.
    const std::pair<const char*, const char*> floors[] = {
        {"3", "Andar vencido"}, {"4", "Próximo desafio"}, {"5", "Bloqueado"}, {"9", "Bloqueado"}};
    for (const auto& [tab, status] : floors) {
        act("tab", tab);
        EXPECT_TRUE(shows(status)) << tab;
        EXPECT_FALSE(shows("Nove Andares")) << tab;
    }
    EXPECT_TRUE(shows("Andar 9: Salomão"));
    EXPECT_TRUE(shows("A batalha final está em suas mãos!"));
    EXPECT_NE(dyn().find(escRml(iconImagePath("3130090000046"))), std::string::npos) << "the boss's picture";
}

TEST_F(NineBossTest, HostileNumbersLeaveTheViewReadable) {
    // JSON texts, parsed one by one: huge and negative numbers, words that number parsers may
    // accept, and values of the wrong type.
    const char* const values[] = {"1e308", "-1e308", "\"NaN\"", "\"inf\"", "null", "\"texto\"", "{}", "[]", "true",
                                  "\"99999999999999999999\"", "-0.5", "8.9"};
    NineBoss& p = open();
    for (const char* value : values) {
        SCOPED_TRACE(value);
        const json v = json::parse(value);
        // The inner braces build an array of four, as none of the values is a pair starting with a
        // string, which the library would turn into an object.
        state(json{{"f", v}, {"df", {v, v, v, v}}});
        for (const char* tab : {"0", "9"}) {
            act("tab", tab);
            std::string text = dyn();
            // The floors beaten today are the service's own words, shown as they come.
            text = text.substr(0, text.find(escRml("Andares vencidos hoje: ")) + 24);
            // The cast matters for accented letters: their bytes can be negative as char, and
            // tolower is undefined for such values.
            for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            EXPECT_EQ(text.find("nan"), std::string::npos) << text;
            const std::string whole = dyn();
            const std::size_t beaten = whole.find("Andares vencidos hoje: ");
            ASSERT_NE(beaten, std::string::npos);
            // The distance is measured from the start of the label, which takes 23 of the 60
            // bytes. A number like 1e308 written out in full has over 300 digits and would fail,
            // and so would a label with no tag after it.
            EXPECT_LT(whole.find('<', beaten) - beaten, 60u) << "a short figure: " << whole.substr(beaten, 80);
            EXPECT_GE(p.highestFloor(), 0);
            EXPECT_LE(p.highestFloor(), 9);
            // However odd f is, it is brought into 0 to 9, and even 0 leaves the first floor open.
            EXPECT_FALSE(ids("atk").empty()) << "floor 1 at least";
        }
    }
}

}  // namespace
}  // namespace qz::test::nineboss
