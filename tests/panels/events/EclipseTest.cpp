// The eclipse night through the framework: its state requests and their
// rhythm, the states it takes from results and pushes, its own message
// strip, the purchase behind its question, the countdown, and the tower,
// curses, shop and record table read back from its markup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/events/Eclipse.h"
#include "rml/Rml.h"
#include "util/Json.h"
#include "support/ModalClicks.h"
#include "tests/game/PanelFixture.h"

namespace qz::test::eclipse {
namespace {

using json = nlohmann::json;

// Requests and replies share this one method name: sent() reads the calls recorded under it and
// reply() answers it. Pushes travel under a different name, "onNoiteEclipse", so a push never
// counts as the answer to a request.
constexpr const char* kMethod = "noiteEclipse";

class EclipseTest : public PanelFixture<Eclipse> {
protected:
    EclipseTest() : PanelFixture("eclipse") {}

    // An ASSERT that fails in the base SetUp() returns from that function alone, so the check is
    // needed to keep enterMap() from running on a half-built game.
    void SetUp() override {
        PanelFixture::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Heroi", 45);
    }

    // Throws because an ASSERT cannot be used in a function that returns a value; gtest reports
    // the exception as a failure of the test. The reference it returns is still used by tests
    // after they close the panel.
    Eclipse& open() {
        game->openSysPanel("eclipse");
        view();
        if (!panel()) throw std::runtime_error("no eclipse panel");
        return *panel();
    }
    void reply(const json& value, bool ok = true) { result(kMethod, ok, value); }
    Rml::ElementDocument* document() { return panel() ? panel()->document : nullptr; }
    // A missing element gives a marker text instead of an empty string, so a test can tell "no
    // such element" from "element with nothing in it".
    std::string inner(const char* id) {
        Rml::Element* e = document() ? document()->GetElementById(id) : nullptr;
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    std::string dyn() { return inner("dyn"); }
    // The text is escaped before the search because dyn() is markup, not plain text. Attribute
    // values are searched too, which is why an image's file name can be looked for, and a text
    // split over two elements is not found.
    bool shows(const std::string& text) { return dyn().find(escRml(text)) != std::string::npos; }
    // Gives the data-id of each element under #dyn that carries the action. No document gives an
    // empty list, and an element without a data-id adds an empty string.
    std::vector<std::string> ids(const std::string& act) {
        std::vector<Rml::Element*> found;
        std::vector<std::string> out;
        if (document()) document()->QuerySelectorAll(found, "#dyn [data-act=\"" + act + "\"]");
        for (Rml::Element* e : found) out.push_back(e->GetAttribute("data-id", std::string()));
        return out;
    }
    // Searches the whole document, where ids() stays under #dyn. The ASSERT leaves this helper
    // alone when the element is missing; the calling test goes on.
    void click(const std::string& act, const std::string& id) {
        Rml::Element* e = document() ? document()->QuerySelector("[data-act=\"" + act + "\"][data-id=\"" + id + "\"]")
                                     : nullptr;
        ASSERT_NE(e, nullptr) << act << " " << id;
        e->DispatchEvent("click", {});
        view();
    }
    // Whole frames of the game (its clock moves by dt each) until `seconds` passed.
    void run(double seconds) {
        // A quarter is exact in binary, so the sum does not drift: 19.5 s is 78 steps and 1.5 s is
        // 6. A length that is no multiple of 0.25 is rounded up to the next step, and 0 makes no
        // step.
        for (double t = 0; t < seconds; t += 0.25) stepUndrawn(0.25);
    }
    std::vector<json> sent() { return calls(kMethod); }
};

// Call arguments are recorded as a list, so the one object is wrapped: {"act": "info"} becomes
// [{"act": "info"}].
json request(const char* text) { return json::array({json::parse(text)}); }

// A night under way: 100 fragments, two floors (the first cleared), a shop
// of a 100 and a 101 fragment entry, two record rows.
json night(json extra = json::object()) {
    // Flags come both as booleans and as numbers ("cleared": true and 0, "me": 1), so both forms
    // pass through the panel. The times are in milliseconds: 4725000 - 1000000 leaves 3725 s of
    // the night.
    json d = json::parse(R"({"active": true, "now": 1000000, "endsAt": 4725000, "nextAt": 0, "frag": 100,
        "fragTotal": 140, "floor": 2, "minTeam": 2, "maxTeam": 5,
        "floors": [{"floor": 1, "boss": "Sombra", "curseName": "Frio", "cleared": true},
                   {"floor": 2, "boss": "Rei", "curseName": "Vazio", "cleared": 0}],
        "curses": [{"name": "Maldição do Frio", "text": "Gelo custa o dobro."}],
        "shop": [{"k": "a", "name": "Poção", "price": 100, "icon": "", "id": 7},
                 {"k": "b", "name": "Pedra", "price": 101, "icon": "2060100100015", "id": 8}],
        "top": [{"pos": 1, "nome": "Lobos", "extra": "andar 5"},
                {"pos": 2, "me": 1, "nome": "Nós", "extra": "andar 2"}]})");
    // update() swaps whole top-level keys and does not merge inside them: an extra "top" replaces
    // both record rows, and an extra "active" leaves the other keys as they are.
    d.update(extra);
    return d;
}

TEST_F(EclipseTest, OpeningAsksOnceAndThenEveryTwentySecondsWhileShown) {
    open();
    EXPECT_EQ(sent(), std::vector<json>{request(R"({"act": "info"})")});
    EXPECT_EQ(panel()->buildView(), hitButton(722, 2, 34, 30, "close", "", 1.0f) +
                                        textDiv(200, 220, 360, 20, 12, "#e0c8ff", "Carregando...", "center", false,
                                                1.0f, false, ""))
        << "before the first state only the close area and the loading text";
    EXPECT_EQ(inner("clock"), "<sem elemento>") << "no countdown holder before a state";
    reply(night());
    // The two runs bracket the interval by run()'s count: at 19.5 s there is still one request, at
    // 20.5 s the second has gone out.
    run(19.5);
    EXPECT_EQ(sent().size(), 1u);
    run(1.0);
    EXPECT_EQ(sent().size(), 2u) << "the next request 20 s after the last";
    EXPECT_EQ(sent().back(), request(R"({"act": "info"})"));
    panel()->action("close", "");
    stepUndrawn(0.25);
    // Longer than one 20 s interval, so a poll that went on while the panel is closed would raise
    // the count.
    run(30.0);
    EXPECT_EQ(sent().size(), 2u) << "nothing while closed";
    open();
    EXPECT_EQ(sent().size(), 3u) << "every opening asks at once";
    EXPECT_TRUE(shows("Torre Mutante desta noite")) << "the last state shows until the reply";
}

// One delivery and what it leaves behind. The value is JSON text, and ok is used for calls alone;
// the push branch ignores it.
struct StateCase {
    const char* name;
    bool call;         // a call's result (else a push)
    bool ok;           // the call's delivery
    const char* value;
    bool replaces;     // the state afterwards is the new one
    const char* strip; // the panel strip's text afterwards
    const char* toast; // the game's toast afterwards
};

// The strip text "antes" comes from the state the test sets before each row, so a row that expects
// it shows the strip was left alone; an empty toast means none was raised. A value replaces the
// state when it is an object with "active", whatever that key holds (false and 1 both count). A
// pushed array is judged by its last element, so [{"active": true}, "x"] changes nothing although
// its first element would do.
const StateCase kStates[] = {
    {"a result with a message", true, true, R"({"active": false, "msg": "Comprado!"})", true, "Comprado!",
     "Comprado!"},
    {"a result with an empty message keeps the strip", true, true, R"({"active": 1, "msg": ""})", true, "antes", ""},
    {"a wrapped result", true, true, R"({"_result": [{"active": true, "msg": "Ok"}]})", true, "Ok", "Ok"},
    {"a result without active", true, true, R"({"frag": 5, "msg": "Ignorado"})", false, "antes", ""},
    {"a result that is no object", true, true, R"("active")", false, "antes", ""},
    {"a failed call", true, false, R"({"active": true, "msg": "x"})", false, "antes",
     "A Noite do Eclipse não respondeu. Tente de novo."},
    {"a push never speaks", false, true, R"({"active": true, "msg": "Silêncio"})", true, "antes", ""},
    {"a pushed array gives its last state", false, true, R"([{"active": true, "frag": 1}, {"active": false}])", true,
     "antes", ""},
    {"an empty pushed array", false, true, R"([])", false, "antes", ""},
    {"a pushed array ending in text", false, true, R"([{"active": true}, "x"])", false, "antes", ""},
};

TEST_F(EclipseTest, ResultsAndPushesReplaceTheStateAndOnlyResultsSpeak) {
    Eclipse& p = open();
    for (const StateCase& c : kStates) {
        SCOPED_TRACE(c.name);
        // Gives each row the same start, whatever the row before left. This reply speaks as well,
        // so the toast has to be cleared after it, or "antes" would be taken for the row's own
        // toast.
        reply(json{{"active", true}, {"frag", 77}, {"msg", "antes"}});
        game->hud->toastText.clear();
        const json before = p.data;
        if (c.call) reply(json::parse(c.value), c.ok);
        else push("onNoiteEclipse", json::parse(c.value));
        // Works because no row carries a state equal to the starting one with its frag of 77.
        if (c.replaces) EXPECT_NE(p.data, before);
        else EXPECT_EQ(p.data, before);
        EXPECT_EQ(p.toastText, c.strip);
        EXPECT_EQ(toast(), c.toast);
    }
    // The last row is a refused push, so the start state set for it must still be whole, its
    // message included.
    EXPECT_EQ(p.data, json::parse(R"({"active": true, "frag": 77, "msg": "antes"})"));
}

TEST_F(EclipseTest, TheStripShowsSixSecondsAndThePushesKeepAClosedPanelCurrent) {
    Eclipse& p = open();
    reply(night({{"msg", "Você comprou Poção!"}}));
    view();
    EXPECT_EQ(inner("toast"), "Você comprou Poção!");
    // The pointer is kept across the run below, so the strip has to stay the same element while it
    // is shown and hidden. GetLocalProperty() reads what is set on the element itself, not what a
    // style sheet gives it.
    Rml::Element* strip = document()->GetElementById("toast");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetLocalProperty("display"), "block");
    // The first quarter-second step past the 6 s limit.
    run(6.25);
    EXPECT_EQ(strip->GetLocalProperty("display"), "none") << "gone after 6 s of game clock";
    p.action("close", "");
    view();
    push("onNoiteEclipse", json::array({night({{"frag", 555}})}));
    EXPECT_EQ(p.data["frag"], 555) << "a closed panel still takes pushes";
}

struct BuyCase {
    const char* name;
    const char* key;
    const char* question;
};

// The question takes name and price from the shop entry of that key. A key without an entry stands
// in for its own name at price 0, and a fractional price keeps its fraction, as in 12.5.
const BuyCase kBuys[] = {
    {"an entry of the shop", "a", "Comprar Poção por 100 Fragmentos de Eclipse?"},
    {"a later entry of the same key wins", "b", "Comprar Pedra Dupla por 12.5 Fragmentos de Eclipse?"},
    {"a key the shop lacks", "zz", "Comprar zz por 0 Fragmentos de Eclipse?"},
};

TEST_F(EclipseTest, APurchaseGoesOutOnlyAfterItsQuestion) {
    open();
    json d = night();
    // Adds a second "b" after the "Pedra" entry of night(), so the two differ in name and price
    // and the question shows which one was taken.
    d["shop"].push_back({{"k", "b"}, {"name", "Pedra Dupla"}, {"price", 12.5}});
    reply(d);
    // The opening's request is already counted. Each row then adds one when it is confirmed and
    // none when it is cancelled, so the three rows end at 4.
    std::size_t expected = 1;
    for (const BuyCase& c : kBuys) {
        SCOPED_TRACE(c.name);
        // Calls the action directly and not through a button, because a key the shop lacks has no
        // button to click.
        panel()->action("buy", c.key);
        EXPECT_NE(modalMessage(*game).find(c.question), std::string::npos) << modalMessage(*game);
        ASSERT_TRUE(clickModal(*game, "cancel"));
        view();
        EXPECT_EQ(sent().size(), expected) << "Cancelar sends nothing";
        panel()->action("buy", c.key);
        ASSERT_TRUE(clickModal(*game, "go"));
        view();
        ++expected;
        ASSERT_EQ(sent().size(), expected);
        EXPECT_EQ(sent().back(), json::array({{{"act", "buy"}, {"k", c.key}, {"n", 1}}}));
        // Answers the purchase. Left unanswered, it would make the next row's purchase wait
        // instead of going out at once.
        reply(d);
    }
}

TEST_F(EclipseTest, APurchaseWaitsForThePollsReplyAndAPollBehindAPurchaseIsDropped) {
    Eclipse& p = open();
    // The opening's request is unanswered: the confirmed purchase waits for it.
    push("onNoiteEclipse", json::array({night()}));
    // The push has brought a shop to click in without answering the opening's request, so that
    // call is still pending here.
    click("buy", "a");
    ASSERT_TRUE(clickModal(*game, "go"));
    view();
    EXPECT_EQ(sent().size(), 1u) << "only the opening's request went out";
    reply(night());
    ASSERT_EQ(sent().size(), 2u) << "the purchase went out with the poll's reply";
    EXPECT_EQ(sent()[1], request(R"({"act": "buy", "k": "a", "n": 1})"));
    // No frame since: the purchase is still unanswered, and a poll behind it adds nothing.
    ASSERT_TRUE(p.rpcPending(kMethod));
    // With a call pending the two kinds of request differ: a purchase is held in heldCall and sent
    // after the reply, while a poll is discarded.
    p.sendAct(json{{"act", "info"}});
    EXPECT_EQ(sent().size(), 2u);
    EXPECT_TRUE(p.heldCall.held().is_null()) << "nor waits to go later";
}

struct CountdownCase {
    const char* name;
    const char* state;
    double later;  // game seconds after the state arrived
    const char* text;
};

// State times are milliseconds, "later" is seconds. An active night counts to endsAt, otherwise
// nextAt is used and endsAt ignored. 90061000 ms is 1 day, 1 hour, 1 minute and 1 second; from a
// day up the seconds are not shown. 86401000 ms less 1.5 s is 86399.5 s, which rounds down to
// 23:59:59. A past target stops at zero, a huge one at 1000 days; "abc" counts as 0, while
// "7200000" is read as a number.
const CountdownCase kCountdowns[] = {
    {"to the night's end", R"({"active": true, "now": 1000000, "endsAt": 4725000})", 0, "01:02:05"},
    {"moved on by the game clock", R"({"active": true, "now": 1000000, "endsAt": 4725000})", 5, "01:02:00"},
    {"to the next night", R"({"active": 0, "now": 0, "nextAt": 90061000, "endsAt": 5000})", 0, "1d 01h 01min"},
    {"a day less a second", R"({"active": false, "now": 0, "nextAt": 86401000})", 1.5, "23:59:59"},
    {"past", R"({"active": true, "now": 9000, "endsAt": 1000})", 0, "00:00:00"},
    {"no times", R"({"active": true})", 0, "00:00:00"},
    {"a huge target is held", R"({"active": true, "now": 0, "endsAt": 1e300})", 0, "1000d 00h 00min"},
    {"text for numbers", R"({"active": true, "now": "abc", "endsAt": "7200000"})", 0, "02:00:00"},
};

TEST_F(EclipseTest, TheCountdownRunsFromTheStateAndFillsItsHolder) {
    Eclipse& p = open();
    for (const CountdownCase& c : kCountdowns) {
        SCOPED_TRACE(c.name);
        // Each reply starts a new count, so the 5 s run in one row do not carry over into the
        // next.
        reply(json::parse(c.state));
        run(c.later);
        EXPECT_EQ(p.countdownText(), c.text);
        view();
        EXPECT_EQ(inner("clock"), c.text) << "the render step writes it";
    }
}

TEST_F(EclipseTest, TheTowerShowsTheDeepestFloorFirstAndTheCursesOutsideANight) {
    open();
    reply(night());
    std::string markup = dyn();
    // The angle brackets make the name match as the whole text of an element, not as part of a
    // longer text.
    const std::size_t rei = markup.find(">Rei<"), sombra = markup.find(">Sombra<");
    ASSERT_NE(rei, std::string::npos);
    ASSERT_NE(sombra, std::string::npos);
    EXPECT_LT(rei, sombra) << "floor 2 above floor 1";
    // The closing quote directly after the radius shows that this row has no border; the cleared
    // row, 40 units lower, goes on with a green one.
    EXPECT_NE(markup.find(boxStyle(32, 84, 216, 36, 1.0f) + "border-radius:6dp;\"/>"), std::string::npos)
        << "the top row, floor 2, is not cleared";
    EXPECT_NE(markup.find(boxStyle(32, 124, 216, 36, 1.0f) + "border-radius:6dp;border: 1dp #9fffb0;"),
              std::string::npos)
        << "floor 1 is";
    EXPECT_NE(markup.find("color:#9fffb0;\">1</div>"), std::string::npos);
    EXPECT_NE(markup.find("color:#e0c8ff;\">2</div>"), std::string::npos);
    EXPECT_FALSE(shows("Maldição do Frio")) << "no curses during a night";

    reply(night({{"floors", json::array()}}));
    EXPECT_TRUE(shows("Torre Mutante desta noite"));
    EXPECT_FALSE(shows("Maldição do Frio")) << "an empty tower draws no rows, not the curses";
    EXPECT_FALSE(shows("Sombra"));

    // Two ways to have no tower: the night is off, or it is on but "floors" is no list. Both show
    // the curses, unlike the empty list above, which still counts as a tower.
    for (const json& off : {json{{"active", false}}, json{{"floors", "nada"}}}) {
        SCOPED_TRACE(off.dump());
        reply(night(off));
        EXPECT_TRUE(shows("Maldição do Frio"));
        EXPECT_TRUE(shows("Gelo custa o dobro."));
        EXPECT_FALSE(shows("Sombra"));
        EXPECT_EQ(shows("Maldições possíveis"), !jsonKeyIsSet(night(off), "active")) << "the title follows the night";
    }
}

TEST_F(EclipseTest, OnlyAffordableEntriesOfANightCanBeBought) {
    open();
    reply(night());
    EXPECT_EQ(ids("buy"), std::vector<std::string>{"a"}) << "a price equal to the fragments is affordable";
    std::string markup = dyn();
    EXPECT_NE(markup.find("class=\"btn pri\""), std::string::npos);
    EXPECT_NE(markup.find("class=\"btn off\""), std::string::npos) << "one fragment short";
    EXPECT_NE(markup.find("img/eventos/icon-frag.png\" style=\"" + boxStyle(280, 164, 28, 28, 1.0f)),
              std::string::npos)
        << "an entry without an icon shows a fragment";
    EXPECT_NE(markup.find("/icon/"), std::string::npos) << "an icon code becomes its image path";
    EXPECT_NE(markup.find("data-tip"), std::string::npos) << "the items carry tooltips";
    EXPECT_TRUE(shows("100")) << "the fragments";
    EXPECT_TRUE(shows("Andar mais fundo: 2"));
    EXPECT_TRUE(shows("Total da noite: 140"));
    EXPECT_TRUE(shows("(some à meia-noite)"));

    // 1000 fragments would pay for both entries, so the missing buttons are due to the night being
    // off and not to the prices.
    reply(night({{"active", false}, {"frag", 1000}}));
    EXPECT_TRUE(ids("buy").empty()) << "between nights nothing can be bought";
    markup = dyn();
    EXPECT_EQ(markup.find("class=\"btn pri\""), std::string::npos);
    EXPECT_NE(markup.find(">-</div>"), std::string::npos) << "no fragment count between nights";
    EXPECT_TRUE(shows("Guardião vencido = andar x 5 fragmentos"));
    EXPECT_TRUE(shows("(só na noite)"));
}

TEST_F(EclipseTest, TheRecordTableColoursPlacesAndMarksThePlayersTeam) {
    open();
    json d = night();
    // The last row has no "pos"; it is shown as 0, in the colour of the places below third.
    d["top"] = json::parse(R"([{"pos": 1, "nome": "A"}, {"pos": 2, "nome": "B"}, {"pos": 3, "nome": "C", "me": true},
                               {"pos": 4, "nome": "D"}, {"nome": "E"}])");
    reply(d);
    std::string markup = dyn();
    const std::pair<const char*, const char*> colours[] = {
        {"1", "#ffd84a"}, {"2", "#dfe6f0"}, {"3", "#e8a060"}, {"4", "#b8a0d8"}, {"0", "#b8a0d8"}};
    // The colour, the end of the tag and the number are matched as one piece, which ties each
    // colour to its own place.
    for (const auto& [pos, colour] : colours)
        EXPECT_NE(markup.find(std::string("color:") + colour + ";\">" + pos + "</div>"), std::string::npos) << pos;
    EXPECT_NE(markup.find(boxStyle(518, 150, 212, 28, 1.0f) + "border-radius:6dp;border: 1dp #9fffb0;"),
              std::string::npos)
        << "the player's team, third";
    EXPECT_FALSE(shows("Nenhuma equipe venceu um guardião ainda."));

    reply(night({{"top", json::array()}}));
    EXPECT_TRUE(shows("Nenhuma equipe venceu um guardião ainda."));
    EXPECT_FALSE(shows("icon-eclipse.png"));

    reply(night({{"active", false}}));
    EXPECT_FALSE(shows("Lobos")) << "between nights the table is not shown";
    EXPECT_TRUE(shows("A equipe que descer mais fundo ganha o título \"Eclipsado\" até a próxima sexta."));
    EXPECT_NE(dyn().find("img/eventos/icon-eclipse.png"), std::string::npos);
    EXPECT_TRUE(shows("Próxima Noite do Eclipse em"));
    EXPECT_TRUE(shows("Equipes de 2 a 5 no portal de Saudades (Corredor Infinito)"));
}

TEST_F(EclipseTest, HostileNumbersInTheStateLeaveTheViewReadable) {
    // JSON has no literal for NaN or infinity, so they are sent as text. 1e308 is finite, but
    // close enough to the limit of a double that ten times it overflows to infinity.
    const char* const values[] = {"1e308", "-1e308", "\"NaN\"", "\"inf\"", "null", "\"texto\"", "{}", "[]", "true"};
    const char* const keys[] = {"now", "endsAt", "nextAt", "frag", "fragTotal", "floor", "minTeam", "maxTeam"};
    Eclipse& p = open();
    for (const char* key : keys)
        for (const char* value : values) {
            SCOPED_TRACE(std::string(key) + " = " + value);
            // Starts from a fresh night each round, so that one of the eight top-level keys is bad
            // at a time; the floor, price, id and place below take the same value in every round.
            // That makes 8 x 9 = 72 states.
            json d = night();
            d[key] = json::parse(value);
            d["floors"][0]["floor"] = json::parse(value);
            d["shop"][0]["price"] = json::parse(value);
            d["shop"][0]["id"] = json::parse(value);
            d["top"][0]["pos"] = json::parse(value);
            reply(d);
            view();
            std::string text = dyn() + inner("clock") + p.countdownText();
            // Lower case lets one search find "NaN", "nan", "Inf" and "INF" alike.
            for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            // The panel's own text names the "Corredor Infinito", which contains "inf"; it is cut
            // out so that what remains can come from a number alone.
            for (std::size_t at = text.find("infinito"); at != std::string::npos; at = text.find("infinito"))
                text.erase(at, 8);
            EXPECT_EQ(text.find("nan"), std::string::npos) << text;
            EXPECT_EQ(text.find("inf"), std::string::npos) << text;
        }
}

}  // namespace
}  // namespace qz::test::eclipse
