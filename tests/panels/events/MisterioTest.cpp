// The weekly mystery through the framework: its state requests and their
// rhythm, the results it takes, its own message strip, the accusation behind
// its question, and the suspects, the Pedrinha hunt, the clues and the bottom
// bar read back from its markup.
#include <gtest/gtest.h>

#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/events/Misterio.h"
#include "rml/Rml.h"
#include "support/ModalClicks.h"
#include "tests/game/PanelFixture.h"

namespace qz::test::misterio {
namespace {

using json = nlohmann::json;

// Requests for the state and accusations use this same service method. The "act" member of the
// argument tells them apart, so sent() returns both kinds in the order they went out.
constexpr const char* kMethod = "misterioSemana";

class MisterioTest : public PanelFixture<Misterio> {
protected:
    MisterioTest() : PanelFixture("misterio") {}

    void SetUp() override {
        PanelFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function only. Without this check
        // enterMap would run on a fixture that was not fully built.
        if (HasFatalFailure()) return;
        enterMap(101, "Heroi", 45);
    }

    Misterio& open() {
        game->openSysPanel("misterio");
        view();
        // A function that returns a reference cannot use ASSERT, which needs a void return. The
        // exception ends the test as a failure instead of dereferencing null.
        if (!panel()) throw std::runtime_error("no mystery panel");
        return *panel();
    }
    void reply(const json& value, bool ok = true) { result(kMethod, ok, value); }
    Rml::ElementDocument* document() { return panel() ? panel()->document : nullptr; }
    std::string inner(const char* id) {
        Rml::Element* e = document() ? document()->GetElementById(id) : nullptr;
        // The marker keeps a missing element distinct from one that is present but empty.
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    std::string dyn() { return inner("dyn"); }
    // The text must start right after a tag and end right before the next one, so a longer text
    // that merely contains it does not count; mentions() is for those. Both escape the text first,
    // so that it matches what stands in the markup.
    bool shows(const std::string& text) { return dyn().find(">" + escRml(text) + "<") != std::string::npos; }
    bool mentions(const std::string& text) { return dyn().find(escRml(text)) != std::string::npos; }
    std::vector<std::string> ids(const std::string& act) {
        std::vector<Rml::Element*> found;
        std::vector<std::string> out;
        if (document()) document()->QuerySelectorAll(found, "#dyn [data-act=\"" + act + "\"]");
        for (Rml::Element* e : found) out.push_back(e->GetAttribute("data-id", std::string()));
        return out;
    }
    // The classes of the suspects' cards, in order.
    std::vector<std::string> cardClasses() {
        std::vector<std::string> out;
        const std::string markup = dyn();
        // Cards are found by position: slots 79 units apart starting at 20, so the third is at 20
        // + 2 * 79 = 178. The search stops at the first empty slot, which makes the length of the
        // result the number of cards drawn.
        for (int i = 0; i < 5; ++i) {
            const std::size_t at = markup.find(boxStyle(20.0f + 79.0f * i, 146, 75, 146, 1.0f));
            if (at == std::string::npos) break;
            // Searching backwards from the style finds the class attribute of the same tag, as
            // long as class is written before style. The 7 skips the characters of class=" itself.
            const std::size_t open = markup.rfind("class=\"", at);
            out.push_back(markup.substr(open + 7, markup.find('"', open + 7) - open - 7));
        }
        return out;
    }
    void click(const std::string& act, const std::string& id) {
        Rml::Element* e = document() ? document()->QuerySelector("[data-act=\"" + act + "\"][data-id=\"" + id + "\"]")
                                     : nullptr;
        ASSERT_NE(e, nullptr) << act << " " << id;
        e->DispatchEvent("click", {});
        view();
    }
    void run(double seconds) {
        // A quarter is exact in binary, so the steps add up without drift: 121.5 seconds are
        // exactly 486 frames.
        for (double t = 0; t < seconds; t += 0.25) stepUndrawn(0.25);
    }
    std::vector<json> sent() { return calls(kMethod); }
};

// Wraps the object in an array because calls are recorded as argument lists. The comparison is
// made on JSON values, so the order of members does not matter.
json request(const char* text) { return json::array({json::parse(text)}); }

// A case of three suspects ("Beatriz" guilty), two clues (the first held),
// no accusation today.
json caseState(json extra = json::object()) {
    // The times are in milliseconds: 4725000 - 1000000 leaves 3725 seconds, or 1 h 2 min 5 s. The
    // culprit is named even though solved is 0, which lets the tests see that the panel does not
    // reveal it early. One clue has the number 0 for "have" instead of false.
    json d = json::parse(R"({"title": "O cálice", "intro": "Sumiu.", "now": 1000000, "endsAt": 4725000,
        "solved": 0, "culprit": "Beatriz", "accusedToday": false, "have": 1,
        "suspects": [{"name": "Álvaro", "desc": "Mordomo."}, {"name": "Beatriz", "desc": "Sobrinha."},
                     {"name": "Caio", "desc": "Músico."}],
        "clues": [{"have": true, "text": "Vinho no chão."}, {"have": 0, "where": "No ferreiro."}],
        "top": [], "pedrinha": {"next": 0, "hours": [12, 18.5], "prize": "Baú"}})");
    // Members of extra replace whole members of the case and are not merged into them: an extra
    // "pedrinha" would drop the hours and the prize given above.
    d.update(extra);
    return d;
}

TEST_F(MisterioTest, OpeningAsksOnceThenEveryThirtySecondsAndRedrawsEverySecond) {
    Misterio& p = open();
    EXPECT_EQ(sent(), std::vector<json>{request(R"({"act": "info"})")});
    // Before the first reply the view is nothing but the close button and the waiting text,
    // compared in full so that no other part can slip in.
    EXPECT_EQ(p.buildView(), hitButton(722, 2, 34, 30, "close", "", 1.0f) +
                                 textDiv(180, 200, 400, 30, 14, "#ffe9c8", "Abrindo o arquivo do caso...", "center",
                                         true, 1.0f, false, ""));
    reply(caseState());
    EXPECT_TRUE(shows("caso acaba em 1h02min"));
    // After 121.5 s of game clock 3603.5 s are left, which reads 1h00min. The requests fall at 0,
    // 30, 60, 90 and 120 s, hence five.
    run(121.5);
    EXPECT_TRUE(shows("caso acaba em 1h00min")) << "the countdown moves without a new state";
    EXPECT_EQ(sent().size(), 5u) << "one request every 30 s";
    panel()->action("close", "");
    // One frame lets the closing take effect before the 40 s, more than a full request period, are
    // counted.
    stepUndrawn(0.25);
    run(40.0);
    EXPECT_EQ(sent().size(), 5u) << "nothing while closed";
}

// strip is the panel's own message line and toast is the one of the HUD. They are checked apart
// because a failed call speaks in the HUD while the strip keeps its old text.
struct ResultCase {
    const char* name;
    bool ok;
    const char* value;
    bool replaces;
    const char* strip;
    const char* toast;
};

// A case is recognised by its suspects, and an empty array is enough. The text "suspects" checks
// that a plain string is not taken for an object with that member. A failed call is not taken even
// when its value looks like a case.
const ResultCase kResults[] = {
    {"a case with a message", true, R"({"suspects": [], "msg": "Não foi Caio."})", true, "Não foi Caio.",
     "Não foi Caio."},
    {"an empty message keeps the strip", true, R"({"suspects": [], "msg": ""})", true, "antes", ""},
    {"a wrapped case", true, R"({"_result": [{"suspects": [], "msg": "Ok"}]})", true, "Ok", "Ok"},
    {"no suspects", true, R"({"title": "x", "msg": "Ignorado"})", false, "antes", ""},
    {"text", true, R"("suspects")", false, "antes", ""},
    {"a failed call", false, R"({"suspects": []})", false, "antes", "O Mistério não respondeu. Tente de novo."},
};

TEST_F(MisterioTest, ResultsWithSuspectsReplaceTheCaseAndShowTheirMessage) {
    Misterio& p = open();
    for (const ResultCase& c : kResults) {
        SCOPED_TRACE(c.name);
        // The strip is set to a known word, so "kept" can be told from "emptied". That message
        // reaches the HUD as well, which is why the HUD toast is cleared right after.
        reply(caseState({{"msg", "antes"}}));
        game->hud->toastText.clear();
        const json before = p.data;
        reply(json::parse(c.value), c.ok);
        if (c.replaces) EXPECT_NE(p.data, before);
        else EXPECT_EQ(p.data, before);
        EXPECT_EQ(p.toastText, c.strip);
        EXPECT_EQ(toast(), c.toast);
    }
    reply(caseState({{"msg", "Acertou!"}}));
    Rml::Element* strip = document()->GetElementById("toast");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(inner("toast"), "Acertou!");
    EXPECT_EQ(strip->GetLocalProperty("display"), "block");
    // The two runs end at 7.75 s and 8.25 s, one on each side of the 8 s limit, so the check does
    // not depend on what happens exactly at the limit.
    run(7.75);
    EXPECT_EQ(strip->GetLocalProperty("display"), "block");
    run(0.5);
    EXPECT_EQ(strip->GetLocalProperty("display"), "none") << "gone after 8 s of game clock";
}

TEST_F(MisterioTest, AnAccusationGoesOutOnlyAfterItsQuestionAndWaitsForThePoll) {
    Misterio& p = open();
    reply(caseState());
    // Three suspects have indexes 0 to 2, so 3 is the first one past the end. The long number does
    // not fit in 32 bits and must not wrap round to a valid index.
    const std::pair<const char*, int> ignored[] = {{"-1", -1}, {"3", -1}, {"99999999999", -1}};
    for (const auto& [id, selected] : ignored) {
        p.action("ask", id);
        EXPECT_EQ(p.selected, selected) << id;
    }
    EXPECT_EQ(modalMessage(*game), "") << "no question for a suspect that is not there";
    p.action("ask", " 2");
    view();
    EXPECT_EQ(p.selected, 2) << "leading blanks are skipped";
    EXPECT_NE(modalMessage(*game).find("Acusar Caio? Só dá para acusar 1 vez por dia."), std::string::npos)
        << modalMessage(*game);
    // The third card starts at 20 + 2 * 79 = 178. The border has to follow directly after that
    // card's box, so a border on another card would not match.
    EXPECT_NE(dyn().find(boxStyle(178, 146, 75, 146, 1.0f) + "border: 2dp #ffd36a;"), std::string::npos)
        << "the selected card's border";
    ASSERT_TRUE(clickModal(*game, "cancel"));
    view();
    EXPECT_EQ(p.selected, -1) << "the answer clears the selection either way";
    EXPECT_EQ(dyn().find("border: 2dp #ffd36a;"), std::string::npos);
    // The one call counted here is the state request made on opening.
    EXPECT_EQ(sent().size(), 1u) << "Cancelar sends nothing";

    // A second state request is out (the window opened again asks for the
    // state): the accusation waits for its reply. No frame runs from here
    // on, so that the service's own answer to it stays queued and only the
    // answer below counts; a frame would take that answer in the same update
    // that sends the request whenever the service is quick enough.
    ASSERT_TRUE(game->openSysPanel("misterio"));
    view();
    ASSERT_EQ(sent().size(), 2u);
    act("ask", "abc");  // no digits read as the first suspect
    EXPECT_NE(modalMessage(*game).find("Acusar Álvaro?"), std::string::npos) << modalMessage(*game);
    ASSERT_TRUE(clickModal(*game, "go"));
    view();
    EXPECT_EQ(sent().size(), 2u) << "held behind the poll";
    // This answers the poll that is out, and the accusation held behind it leaves at once, with no
    // further click or frame. Its who is 0, the index that "abc" was read as.
    reply(caseState());
    ASSERT_EQ(sent().size(), 3u) << "sent with the poll's reply";
    EXPECT_EQ(sent().back(), request(R"({"act": "accuse", "who": 0})"));
}

// The classes are compared as written, so "card " keeps its trailing space: the word for the
// verdict is appended after it and may be missing.
struct SuspectCase {
    const char* name;
    const char* extra;
    std::vector<std::string> classes;
    std::vector<std::string> accuse;  // ids of the accusation buttons
    bool culprit;                     // "CULPADO" shows
    const char* status;
};

// An accusation is offered only while the case is unsolved and none was made today; accusedToday
// may be the number 1 as well as true. Once solved, the card whose name equals culprit turns
// green, and green wins over red when lastWrong points at that same card. An index outside the
// row, such as 7, marks nothing.
const SuspectCase kSuspects[] = {
    {"open", "{}", {"card ", "card ", "card "}, {"0", "1", "2"}, false,
     "Prêmios: 1º 1.000.000 Prata  ·  2º-3º 500.000  ·  4º-10º 200.000  ·  depois 50.000. Top 3: Detetive da "
     "Cidadela (7 dias)."},
    {"accused today, wrongly", R"({"accusedToday": 1, "lastWrong": 2})", {"card ", "card ", "card red"}, {}, false,
     "Você já acusou hoje. Junte mais pistas e tente amanhã."},
    {"solved", R"({"solved": 1, "accusedToday": true, "lastWrong": 0})", {"card red", "card green", "card "}, {}, true,
     "Você resolveu este caso! Volte na segunda para o próximo."},
    {"the culprit once accused wrongly", R"({"solved": 2, "lastWrong": 1})", {"card ", "card green", "card "}, {}, true,
     "Você resolveu este caso! Volte na segunda para o próximo."},
    {"a wrong index outside the row", R"({"lastWrong": 7})", {"card ", "card ", "card "}, {"0", "1", "2"}, false,
     "Prêmios: 1º 1.000.000 Prata  ·  2º-3º 500.000  ·  4º-10º 200.000  ·  depois 50.000. Top 3: Detetive da "
     "Cidadela (7 dias)."},
};

TEST_F(MisterioTest, SuspectsShowTheVerdictAndOfferTheDaysAccusation) {
    open();
    for (const SuspectCase& c : kSuspects) {
        SCOPED_TRACE(c.name);
        reply(caseState(json::parse(c.extra)));
        EXPECT_EQ(cardClasses(), c.classes);
        EXPECT_EQ(ids("ask"), c.accuse);
        EXPECT_TRUE(shows(c.status)) << dyn();
        EXPECT_EQ(shows("CULPADO"), c.culprit);
    }
    reply(caseState({{"accusedToday", 1}, {"lastWrong", 2}}));
    EXPECT_TRUE(shows("não foi"));
    // The letter takes two bytes in UTF-8, so cutting the name after its first byte would leave a
    // broken character.
    EXPECT_TRUE(shows("Á")) << "an accented initial keeps its whole letter";
    EXPECT_TRUE(shows("B"));
}

TEST_F(MisterioTest, TheHuntTheCluesAndTheSolversListShowTheirParts) {
    open();
    json d = caseState();
    d["top"] = json::parse(R"([{"pos": 1, "nome": "A"}, {"pos": 2, "nome": "B"}, {"pos": 3, "nome": "C"},
        {"pos": 4, "nome": "D"}, {"pos": 5, "nome": "E"}, {"pos": 6, "nome": "F"}, {"pos": 7, "nome": "G"}])");
    // The next hunt is 1060000 - 1000000 ms away, so 60 s. Entries of the wrong type are put
    // between good ones in hours and hist, to show that they are skipped without ending the list.
    d["pedrinha"] = json::parse(R"({"next": 1060000, "hours": [12, "x", 18.5], "prize": "Baú",
        "hist": [{"nome": "Rui", "map": "Orvel"}, "x", {"nome": "Ana", "map": "Bosque"}],
        "top": [{"pos": 1, "nome": "Rui", "pontos": 4}, {"pos": 2, "nome": "Ana", "pontos": 2},
                {"pos": 3, "nome": "Bia", "pontos": 1}, {"pos": 4, "nome": "Zé", "pontos": 1}]})");
    reply(d);
    EXPECT_TRUE(shows("Resolveram: 1º A   2º B   3º C   4º D   5º E")) << "five of seven";
    EXPECT_TRUE(shows("próxima em 1:00"));
    // The suffix h30 is added to each number as it stands, so 12 gives 12h30 and 18.5 gives
    // 18.5h30.
    EXPECT_TRUE(mentions("Ela se esconde num mapa às 12h30, 18.5h30 e solta 3 dicas")) << dyn();
    EXPECT_TRUE(shows("Últimas: Rui (Orvel)   Ana (Bosque)"));
    EXPECT_TRUE(shows("Caçadores do mês: 1º Rui (4)   2º Ana (2)   3º Bia (1)")) << "three of four";
    // The 1 comes from the case's "have". The 6 is not the length of the clue list, which holds
    // two entries here.
    EXPECT_TRUE(shows("Pistas (1/6)"));
    EXPECT_TRUE(shows("Vinho no chão."));
    EXPECT_TRUE(shows("Pista escondida"));
    EXPECT_TRUE(shows("Onde procurar: No ferreiro."));
    EXPECT_NE(dyn().find("color:#7a6a5a;\">2</div>"), std::string::npos) << "a clue not held has a grey number";

    d["pedrinha"] = json::parse(R"({"next": 0, "hist": [], "top": []})");
    d["top"] = json::array();
    // An end before "now" gives a negative remainder, which has to show as zero and not with a
    // minus sign.
    d["endsAt"] = 0;
    reply(d);
    EXPECT_TRUE(shows("Ninguém achou a Pedrinha ainda hoje."));
    EXPECT_TRUE(shows("Caçadores do mês: ainda ninguém."));
    EXPECT_TRUE(mentions("Ninguém resolveu o caso ainda."));
    EXPECT_TRUE(shows("caso acaba em 0:00")) << "a past end";
    EXPECT_FALSE(mentions("próxima em")) << "no next hunt, no text";

    // The time left in a running hunt is already in seconds, unlike next and endsAt, which are
    // points in time in milliseconds: 125 reads 2:05.
    d["pedrinha"] = json::parse(R"({"hunt": {"left": 125, "clues": []}})");
    reply(d);
    EXPECT_TRUE(shows("some em 2:05"));
    EXPECT_TRUE(mentions("Ela acabou de se esconder!"));
    // The hints are numbered as they are shown, not by their place in the array: the third element
    // becomes Dica 2 because the 7 before it is dropped.
    d["pedrinha"] = json::parse(R"({"hunt": {"left": 60, "clues": ["Perto da fonte.", 7, "Sob a ponte."]}})");
    reply(d);
    EXPECT_FALSE(mentions("Ela acabou de se esconder!"));
    EXPECT_TRUE(shows("Dica 1: Perto da fonte."));
    EXPECT_TRUE(shows("Dica 2: Sob a ponte.")) << "a clue that is no text is skipped";
    EXPECT_FALSE(mentions("Ela se esconde num mapa"));
}

TEST(MisterioCountdown, CutsToWholeSecondsAndSwitchesByHourAndDay) {
    // 90061 s are one day, one hour, one minute and one second, and from a day upwards only days
    // and hours are shown. The text for 1e300 is that of 1e12 seconds, 11574074 days and 6400 s,
    // so huge values are capped before they are split into parts.
    const std::pair<double, const char*> cases[] = {
        {90061, "1d 1h"}, {3725, "1h02min"}, {125, "2:05"}, {0, "0:00"}, {0.9, "0:00"}, {-5, "0:00"},
        {59.9, "0:59"}, {3600, "1h00min"}, {86399, "23h59min"}, {1e300, "11574074d 1h"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(Misterio::fmtCountdown(seconds), text) << seconds;
    // NaN compares false with every number, so a check for negative values alone would let it
    // through.
    EXPECT_EQ(Misterio::fmtCountdown(std::nan("")), "0:00");
}

TEST_F(MisterioTest, HostileNumbersInTheCaseLeaveTheViewReadable) {
    // The value 1e308 is still a finite double, but multiplying it by ten overflows to infinity.
    // The quoted "NaN" and "inf" are texts that a lenient number parser could turn into those
    // values.
    const char* const values[] = {"1e308", "-1e308", "\"NaN\"", "\"inf\"", "null", "\"texto\"", "{}", "[]", "true"};
    const char* const keys[] = {"now", "endsAt", "solved", "lastWrong", "have"};
    open();
    for (const char* key : keys)
        for (const char* value : values) {
            SCOPED_TRACE(std::string(key) + " = " + value);
            json d = caseState();
            d[key] = json::parse(value);
            // The hostile value also goes into the hunt's time, the hours and the solver's place,
            // so one pass reaches several formatters at once.
            d["pedrinha"]["next"] = json::parse(value);
            d["pedrinha"]["hours"] = json::array({json::parse(value)});
            d["top"] = json::array({{{"pos", json::parse(value)}, {"nome", "A"}}});
            reply(d);
            std::string text = dyn();
            // Lower case makes the search catch NaN and Inf in any spelling. The cast matters
            // because the accented letters have bytes that are negative in a signed char, and
            // tolower is undefined for those.
            for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            EXPECT_EQ(text.find("nan"), std::string::npos) << text;
            EXPECT_EQ(text.find("inf"), std::string::npos) << text;
            // A running hunt is drawn by a different branch than the schedule, so the same value
            // is sent again as its time left and as its list of clues.
            d["pedrinha"] = json{{"hunt", {{"left", json::parse(value)}, {"clues", json::parse(value)}}}};
            reply(d);
            text = dyn();
            for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            EXPECT_EQ(text.find("nan"), std::string::npos) << text;
        }
}

}  // namespace
}  // namespace qz::test::misterio
