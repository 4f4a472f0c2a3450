// The quick quiz popup through the game's own paths: pushes through
// handleEvent, clicks dispatched on the popup's options, time through the
// game's update. The answers the service received are read back from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "hud/HudState.h"
#include "panels/events/EventsState.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ServiceCalls.h"

namespace qz::test::quiz {
namespace {

using json = nlohmann::json;

// Runs the quiz popup against a fake service and checks how it starts, takes an answer, shows a
// verdict and closes. Pushed events enter through the game's event handler, clicks are dispatched
// on the option elements, and time moves when update() is called. Results are read from the shared
// quiz state, the popup's elements, the chat log and the calls the service recorded. Tests that
// loop over a table build a new game for each row, so no quiz or closing time carries over.
class QuizTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Checked before the game is made, since the game needs the address of a running service.
        ASSERT_TRUE(service.running()) << service.error();
        makeGame(service.baseUrl());
    }
    // Looked up through the game on each call, so it stays right after a test has replaced the
    // game.
    EventsState& state() { return *game->eventsState; }
    void push(const std::string& name, const json& payload) {
        // Event arguments are a list, so the payload is wrapped as its single entry.
        game->handleEvent({name, json::array({payload})});
    }
    void ask(const json& payload) { push("onVuzaraQuiz", payload); }
    void verdict(const json& payload) { push("onVuzaraQuizResult", payload); }
    Rml::Element* element(const std::string& id) {
        return state().quizDoc ? state().quizDoc->GetElementById(id) : nullptr;
    }
    std::string text(const std::string& id) {
        Rml::Element* e = element(id);
        return e ? e->GetInnerRML() : "<sem elemento>";
    }
    bool hasClass(const std::string& id, const char* cls) {
        Rml::Element* e = element(id);
        return e && e->IsClassSet(cls);
    }
    // The option classes of o0..o2 as "r", "w", "o" letters ("-" none).
    std::string marks() {
        // After a right answer on the middle option this reads "o r o". An option with two classes
        // would show both letters, so a class left behind by mistake is noticed.
        std::string out;
        for (int i = 0; i < 3; ++i) {
            const std::string id = "o" + std::to_string(i);
            std::string m;
            if (hasClass(id, "right")) m += "r";
            if (hasClass(id, "wrong")) m += "w";
            if (hasClass(id, "off")) m += "o";
            out += (m.empty() ? "-" : m) + (i < 2 ? " " : "");
        }
        return out;
    }
    bool shown() { return state().quizDoc && state().quizDoc->IsVisible(); }
    void click(const std::string& id) {
        Rml::Element* e = element(id);
        ASSERT_NE(e, nullptr) << id;
        // Dispatching doesn't look at visibility or position, so even a hidden option gets the
        // click and the popup itself has to refuse it.
        e->DispatchEvent("click", {});
    }
    void pass(double seconds) {
        // Time moves in steps of 0.1 s, rounded up: 1.65 s takes 17 steps, or 1.7 s. The small
        // margin absorbs rounding errors: ten additions of 0.1 end just below 1.0 and would
        // otherwise cause an eleventh step.
        for (double t = 0; t < seconds - 1e-9; t += 0.1) game->update(0.1);
    }
    std::vector<std::string> chat() {
        std::vector<std::string> out;
        // Keeps the lines on channel 7 without a speaker, so other chat can't disturb the counts.
        for (const ChatLine& l : game->hud->chat.chatLog)
            if (l.channel == 7 && l.name.empty()) out.push_back(l.text);
        return out;
    }
    std::vector<json> answers() { return rpcArgsOf(*game, service, "vuzaraQuizAnswer"); }

    FakeService service;
};

const json& quizRecord() {
    // Parsed on the first call and kept for the whole run, so the returned reference stays valid.
    static const json doc = json::parse(R"({"id": "z1", "question": "Qual a cor do ceu?", "options": ["Azul", "Verde", "Roxo"],
                                       "prize": "100 ouros", "timeout": 20})");
    return doc;
}

// A payload and the popup it should produce. When starts is false the remaining fields are not
// read. A null chatLine leaves the wording unchecked, though the line must still be written.
struct StartCase {
    const char* name;
    const char* payload;
    bool starts;
    double duration;
    const char* displays;  // display of o0..o2, "b" block, "n" none
    int optionCount;
    const char* prizeLine;
    const char* chatLine;
};

// A quiz needs a non-empty text id and an options array, which may be empty. Numeric timeouts are
// raised to at least 5 and have no upper limit, and a missing or text one gives 60. A fourth
// option is dropped, and an empty string still counts as an option. The option count reaches to
// the last one shown: [7, "B", null] shows one option but counts 2, so that index 1 stays valid.
const StartCase kStartCases[] = {
    {"full", R"({"id": "a", "question": "Q", "options": ["A", "B", "C", "D"], "prize": "Baú", "timeout": 30})", true, 30,
     "bbb", 3, "Prêmio: Baú", "Vuzara: pergunta rápida! Responda para ganhar Baú."},
    {"short timeout raised to 5 s", R"({"id": "a", "options": ["A", "B"], "timeout": 3})", true, 5, "bbn", 2, "",
     "Vuzara: pergunta rápida! Responda para ganhar um prêmio."},
    {"fractional timeout", R"({"id": "a", "options": ["A"], "timeout": 12.5})", true, 12.5, "bnn", 1, "", nullptr},
    {"text timeout is the default", R"({"id": "a", "options": ["A"], "timeout": "20"})", true, 60, "bnn", 1, "", nullptr},
    {"missing timeout", R"({"id": "a", "options": ["", "B"]})", true, 60, "bbn", 2, "", nullptr},
    {"a timeout beyond every clock", R"({"id": "a", "options": ["A"], "timeout": 1e300, "prize": 5})", true, 1e300, "bnn",
     1, "", nullptr},
    {"only strings show", R"({"id": "a", "options": [7, "B", null]})", true, 60, "nbn", 2, "", nullptr},
    {"empty options", R"({"id": "a", "options": []})", true, 60, "nnn", 0, "", nullptr},
    {"number id", R"({"id": 5, "options": ["A"]})", false, 0, "", 0, "", nullptr},
    {"empty id", R"({"id": "", "options": ["A"]})", false, 0, "", 0, "", nullptr},
    {"options not an array", R"({"id": "a", "options": "A,B"})", false, 0, "", 0, "", nullptr},
    {"no options", R"({"id": "a"})", false, 0, "", 0, "", nullptr},
};

TEST_F(QuizTest, APushStartsTheQuizOnlyWithAnIdAndOptions) {
    for (const StartCase& c : kStartCases) {
        SCOPED_TRACE(c.name);
        // The old game is destroyed before the next one connects to the same service.
        game = nullptr;
        makeGame(service.baseUrl());
        // A clock that doesn't start at zero shows that the deadline is counted from now: a
        // timeout of 30 must give 130.
        game->gameTime = 100.0;
        const std::size_t chatBefore = chat().size();
        ask(json::parse(c.payload));
        // A refused push has to leave no trace: no id, no popup and no chat line.
        if (!c.starts) {
            EXPECT_TRUE(state().quizId.empty());
            EXPECT_FALSE(shown());
            EXPECT_EQ(chat().size(), chatBefore);
            continue;
        }
        ASSERT_TRUE(shown());
        EXPECT_EQ(state().quizId, "a");
        EXPECT_DOUBLE_EQ(state().quizDuration, c.duration);
        EXPECT_DOUBLE_EQ(state().quizDeadline, 100.0 + c.duration);
        EXPECT_EQ(state().quizOptionCount, c.optionCount);
        for (int i = 0; i < 3; ++i) {
            Rml::Element* o = element("o" + std::to_string(i));
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(o->GetLocalProperty("display") == "block" ? 'b' : 'n', c.displays[i]) << i;
        }
        EXPECT_EQ(text("prize"), c.prizeLine);
        ASSERT_EQ(chat().size(), chatBefore + 1);
        if (c.chatLine) EXPECT_EQ(chat().back(), c.chatLine);
        // A tick of zero seconds draws without using up time, so the bar is still exactly full.
        game->update(0.0);  // the first tick draws the bar and the seconds
        EXPECT_EQ(element("fill")->GetLocalProperty("width"), "100%");
    }
}

TEST_F(QuizTest, OneAnswerGoesOutAndOtherClicksAreRefused) {
    ask(json::parse(R"({"id": "z2", "options": ["A", "B"]})"));
    click("o2");  // hidden: not an option of this quiz
    // -1 means that nothing has been picked.
    EXPECT_EQ(state().quizChoice, -1);
    click("o1");
    EXPECT_EQ(state().quizChoice, 1);
    // The picked option stays unmarked until the verdict, and the others are switched off, the
    // hidden one included.
    EXPECT_EQ(marks(), "o - o");
    EXPECT_EQ(text("res"), "Conferindo...");
    click("o0");
    EXPECT_EQ(state().quizChoice, 1) << "one answer per quiz";
    const std::vector<json> sent = answers();
    ASSERT_EQ(sent.size(), 1u);
    // The choice is the option's index counted from 0, sent along with the quiz id.
    EXPECT_EQ(sent[0], json::parse(R"([{"id": "z2", "choice": 1}])"));
}

TEST_F(QuizTest, AClickAfterTheTimeRanOutSendsNothing) {
    ask(quizRecord());
    // Just past the 20 s limit, but before the popup closes, so the option is still there to be
    // clicked.
    pass(20.1);
    EXPECT_TRUE(state().quizResolved);
    click("o0");
    EXPECT_EQ(state().quizChoice, -1);
    EXPECT_TRUE(answers().empty());
}

// A verdict and its effect on the popup. closesAfter is counted in seconds from the verdict.
struct VerdictCase {
    const char* name;
    const char* pick;  // option clicked first, nullptr for none
    const char* result;
    const char* marks;
    const char* colour;
    double closesAfter;
};

// With a numeric "correct" that option turns right and the popup stays 2.5 s, otherwise 1.8 s. The
// picked option turns wrong if it isn't the right one, and the rest go off. For pick 2 and correct
// 0 that gives "r o w". The last row shows that types are strict: 1 is not true and "0" names no
// option.
const VerdictCase kVerdicts[] = {
    {"right", "o1", R"({"ok": true, "correct": 1, "message": "Acertou!"})", "o r o", "#9fe08a", 2.5},
    {"wrong with the right one named", "o2", R"({"ok": false, "correct": 0, "message": "Errou."})", "r o w", "#f0c098", 2.5},
    {"wrong without the right one", "o2", R"({"ok": false, "message": "Errou."})", "o o w", "#f0c098", 1.8},
    {"no pick", nullptr, R"({"ok": false, "correct": 2, "message": "Fim."})", "o o r", "#f0c098", 2.5},
    {"ok that is not a boolean", "o0", R"({"ok": 1, "correct": "0", "message": "?"})", "w o o", "#f0c098", 1.8},
};

TEST_F(QuizTest, TheVerdictMarksTheOptionsAndClosesThePopup) {
    for (const VerdictCase& c : kVerdicts) {
        SCOPED_TRACE(c.name);
        game = nullptr;
        makeGame(service.baseUrl());
        ask(quizRecord());
        if (c.pick) click(c.pick);
        const json result = json::parse(c.result);
        verdict(result);
        EXPECT_TRUE(state().quizResolved);
        EXPECT_EQ(marks(), c.marks);
        EXPECT_EQ(text("res"), result["message"].get<std::string>());
        Rml::Element* res = element("res");
        ASSERT_NE(res, nullptr);
        EXPECT_EQ(res->GetLocalProperty("color"), c.colour);
        EXPECT_EQ(chat().back(), "Vuzara: " + result["message"].get<std::string>());
        // In whole steps this is 2.4 s of the 2.5, or 1.7 of the 1.8, so the popup must still be
        // up. The three steps that follow take it past the closing time.
        pass(c.closesAfter - 0.15);
        EXPECT_TRUE(shown());
        pass(0.3);
        EXPECT_FALSE(shown());
        EXPECT_TRUE(state().quizId.empty());
        // The quiz id is already cleared here, so this verdict belongs to no quiz.
        verdict(json::parse(R"({"ok": true, "correct": 0, "message": "tarde"})"));
        EXPECT_NE(text("res"), "tarde") << "a result after the popup closed is dropped";
    }
}

TEST_F(QuizTest, TheTimerShrinksTurnsLowAndEndsTheQuiz) {
    ask(quizRecord());  // 20 s
    EXPECT_EQ(text("secs"), "") << "the bar and the seconds start with the next frame";
    game->update(0.0);
    EXPECT_EQ(element("fill")->GetLocalProperty("width"), "100%");
    EXPECT_EQ(text("secs"), "20s");
    pass(10.4);  // 9.5 s left
    EXPECT_TRUE(hasClass("fill", "low"));
    // Both figures are rounded: a little under 10 s reads as 10s, and the bar's share of the 20 s
    // as 48%.
    EXPECT_EQ(text("secs"), "10s");
    EXPECT_EQ(element("fill")->GetLocalProperty("width"), "48%");
    pass(9.6);
    EXPECT_TRUE(state().quizResolved);
    EXPECT_EQ(text("res"), "O tempo acabou. Fica para a próxima!");
    EXPECT_EQ(text("secs"), "0s");
    EXPECT_EQ(element("fill")->GetLocalProperty("width"), "0%");
    // The one line is the announcement from the start of the quiz.
    EXPECT_TRUE(chat().size() == 1u) << "the time-up text is not announced";
    // A verdict within the 2 s after the time ran out still counts.
    pass(1.0);
    verdict(json::parse(R"({"ok": false, "correct": 2, "message": "Era Roxo."})"));
    // The time running out has already resolved the quiz, yet the verdict still marks the options
    // and replaces the time-up text.
    EXPECT_EQ(marks(), "o o r");
    EXPECT_EQ(text("res"), "Era Roxo.");
    // The verdict names the right option, so the popup gets 2.5 s, and 2.6 s is enough to see it
    // close.
    pass(2.6);
    EXPECT_FALSE(shown());
}

TEST_F(QuizTest, AnEmptyVerdictMessageWritesNoChatLineAndANewQuizReplacesTheOld) {
    ask(quizRecord());
    click("o0");
    verdict(json::parse(R"({"ok": true, "correct": 0})"));
    EXPECT_EQ(text("res"), "");
    // Still just the starting announcement, as an empty message adds nothing.
    EXPECT_EQ(chat().size(), 1u);
    // Sent while the first popup is resolved and waiting to close, so the choice, marks and
    // closing time must all be reset.
    ask(json::parse(R"({"id": "z9", "options": ["Sim", "Nao"], "timeout": 8})"));
    EXPECT_EQ(state().quizId, "z9");
    EXPECT_FALSE(state().quizResolved);
    EXPECT_EQ(state().quizChoice, -1);
    // Zero means that no closing is planned.
    EXPECT_DOUBLE_EQ(state().quizCloseAt, 0.0);
    EXPECT_EQ(marks(), "- - -");
    EXPECT_EQ(text("o0"), "Sim");
    // Longer than the 2.5 s the first verdict allowed and shorter than the new 8 s limit, so a
    // popup closed here could only come from the old time.
    pass(3.0);
    EXPECT_TRUE(shown()) << "the old quiz's closing time was dropped";
    click("o1");
    // The first quiz also sent an answer, so the last one is read, and it must carry the new id.
    EXPECT_EQ(answers().back(), json::parse(R"([{"id": "z9", "choice": 1}])"));
}

}  // namespace
}  // namespace qz::test::quiz
