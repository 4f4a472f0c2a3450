// The quiz contest through the framework: its state requests and their
// rhythm, the replies and pushes it takes, the reading stage that turns into
// the answering stage on the game clock, the player's requests (answers,
// helps, registration and withdrawal behind their questions) and the
// countdown text.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/PanelMarkup.h"
#include "panels/PanelText.h"
#include "panels/events/Concurso.h"
#include "rml/Rml.h"
#include "support/ModalClicks.h"
#include "tests/panels/growth/SignedInPanel.h"

namespace qz::test::concurso {
namespace {

using json = nlohmann::json;

// The state poll and the player's requests (answers, helps, registration, withdrawal) travel under
// this one method and differ only in the "act" field. So a pending check on it covers them all,
// and the list of sent calls mixes polls with clicks.
constexpr const char* kMethod = "concursoPerguntas";

// The helpers separate the two ends of the conversation: serviceState() changes what the service
// will answer, while push() and result() hand data straight to the panel. A test that lets time
// pass in a running contest needs both, or the next poll's answer would take the panel back to the
// service's own phase.
class ConcursoTest : public SignedInPanelTest<Concurso> {
protected:
    ConcursoTest() : SignedInPanelTest("questioning") {}

    // The panel opened and the service's answer to its first request taken.
    Concurso& open() {
        // Opening costs one state request, so a test that starts here finds sent().size() at 1
        // before it does anything. The reply is drained before returning, which leaves the method
        // free for the test's own requests.
        game->openSysPanel("questioning");
        view();
        // Throws instead of using ASSERT, because a fatal gtest assertion can only stand in a
        // function that returns void.
        if (!panel()) throw std::runtime_error("no contest panel");
        answered();
        return *panel();
    }
    // Until no request of the contest is under way, so that a result handed
    // in by the test is never overtaken by the service's own.
    void answered() {
        // A closed panel also ends the wait, since no panel is then left to ask about. A failure
        // here returns from this helper only; the calling test carries on.
        ASSERT_TRUE(pumpUntil([&] { return !panel() || !panel()->rpcPending(kMethod); })) << "no answer";
    }
    // A frame of no duration: the panel gets its turn while the countdowns stay where they were,
    // which lets tests compare stage ends to within 1e-6.
    void view() { frame(0); }
    // The service's contest state laid over key by key.
    void serviceState(const json& state) {
        // Only the service's side changes here. The panel learns of it with its next state reply,
        // so tests that need the phase at once also push an event.
        service.control(json{{"op", "events-concurso"}, {"state", state}}.dump());
    }
    // Time passes in quarter-second steps, so a deadline can be noticed a little late. Tests
    // therefore stop half a second or so to either side of one and allow 0.5 s on the stage that
    // follows.
    void run(double seconds) { wait(seconds, 0.25); }
    double now() { return game->gameTime; }
    std::vector<json> sent() { return calls(kMethod); }
    void click(const std::string& a, const std::string& id) {
        // Goes through the document, so it also proves that the view offers the click area. act()
        // needs no such area, which is why tests use it for clicks the view would not offer, such
        // as an answer during reading.
        Rml::Element* e = panel() && panel()->document
                              ? panel()->document->QuerySelector("[data-act=\"" + a + "\"][data-id=\"" + id + "\"]")
                              : nullptr;
        ASSERT_NE(e, nullptr) << a << " " << id;
        e->DispatchEvent("click", {});
        view();
    }
};

// A call's arguments are a list holding one object, hence the array around the parsed text. JSON
// objects compare by content, so the order of keys in the text is irrelevant.
json request(const char* text) { return json::array({json::parse(text)}); }

json question() {
    return json::parse(R"({"n": 4, "total": 30, "text": "Qual é a capital?",
        "opts": [{"key": "a", "slot": "A", "text": "Recife"}, {"key": "b", "slot": "B", "text": "Brasília"}]})");
}

TEST_F(ConcursoTest, OpeningAsksOnceThenEveryThirtySecondsAndEveryTwentyWhileRunning) {
    open();
    EXPECT_EQ(sent(), std::vector<json>{request(R"({"act": "state"})")});
    // 29.5 s stays short of the 30 s mark and the further 1.0 s crosses it at 30.5, so the pair
    // pins the interval from both sides.
    run(29.5);
    EXPECT_EQ(sent().size(), 1u) << "no second request inside 30 s";
    run(1.0);
    answered();
    EXPECT_EQ(sent().size(), 2u);
    // The service has to report the running phase too; otherwise the next state reply would put
    // the panel back to idle and to the slower rhythm.
    serviceState({{"phase", "run"}, {"joined", true}});
    push("onConcurso", json{{"ev", "closed"}, {"joined", true}});
    // The last request left at about 30 s and the clock stands near 30.5. Another 19 s ends just
    // before the 20 s interval is over, and the 1.5 s after that passes it.
    run(19.0);
    EXPECT_EQ(sent().size(), 2u) << "no request inside 20 s of the last one";
    run(1.5);
    answered();
    EXPECT_EQ(sent().size(), 3u) << "a running contest is asked every 20 s";
    EXPECT_EQ(sent().back(), request(R"({"act": "state"})"));
}

// One reply laid over the same baseline, with what the panel must hold afterwards. A row whose
// phase is "idle" also claims that the reply changed none of the stored data.
struct ReplyCase {
    const char* name;
    bool ok;             // the call's delivery
    const char* value;   // the result
    const char* phase;   // the phase afterwards (the baseline is "idle")
    const char* notice;  // the notice line afterwards ("" none)
};

// What decides is whether an object with a phase arrives: without one only the message is taken,
// and a refusal counts as such even when it carries a phase. A failed call shows a fixed notice
// and not its own value, and a "_result" list is unwrapped to its first object.
const ReplyCase kReplies[] = {
    {"a refusal keeps the state and shows its message", true, R"({"ok": false, "phase": "run", "msg": "X"})", "idle",
     "X"},
    {"a reply without a phase", true, R"({"msg": "Só aviso"})", "idle", "Só aviso"},
    {"registration open", true, R"({"phase": "reg", "startIn": 120, "joined": true})", "reg", ""},
    {"a wrapped reply", true, R"({"_result": [{"phase": "warn", "startIn": 60}]})", "warn", ""},
    {"a failed call", false, R"("erro")", "idle", "O concurso não respondeu. Tente de novo."},
    {"text instead of an object", true, R"("run")", "idle", ""},
    {"a number for the phase reads as its text", true, R"({"phase": 7})", "7", ""},
};

TEST_F(ConcursoTest, StateRepliesApplyOnlyWithAPhaseAndAlwaysShowTheirMessage) {
    Concurso& p = open();
    // Each member gets a recognisable value here, so one that is wrongly emptied by a later reply
    // shows up in the comparisons.
    const json baseline = json::parse(R"({"phase": "idle", "top": [{"cid": 9, "name": "Ana"}],
        "self": {"pnt": 5, "ans": "c", "star": true}, "q": {"n": 2}, "stage": "result", "left": 0, "right": "c"})");
    for (const ReplyCase& c : kReplies) {
        SCOPED_TRACE(c.name);
        // Laying the baseline down again for each row keeps the rows independent; the phase "run"
        // or "reg" of one must not pass for the result of the next.
        result(kMethod, true, baseline);
        // Cleared after the baseline and before the row's reply, so an expected notice can only
        // come from the reply under test.
        p.notice.clear();
        result(kMethod, c.ok, json::parse(c.value));
        EXPECT_EQ(p.phase, c.phase);
        EXPECT_EQ(p.notice, c.notice);
        // Both hold for every row, the applied ones included: a reply with a phase but no "self"
        // and no "stage" touches neither the answer nor the right option.
        EXPECT_EQ(p.answer, "c");
        EXPECT_EQ(p.right, "c");
        if (std::string(c.phase) == "idle") EXPECT_EQ(p.data, baseline) << "the reply was not applied";
    }
    result(kMethod, true, json::parse(R"({"phase": "reg", "startIn": 120, "joined": true, "dropped": true})"));
    EXPECT_TRUE(p.joined);
    EXPECT_TRUE(p.dropped);
    // The service sends seconds from now and the panel stores a point on the game clock, so the
    // difference to the clock gives back the 120.
    EXPECT_NEAR(p.startAt - now(), 120.0, 1e-6);
    EXPECT_EQ(p.top, baseline["top"]) << "absent keys leave the members as they were";
    EXPECT_EQ(p.question, baseline["q"]);

    // Each part has the wrong shape: an object where the ranking list belongs, a list where the
    // player's own record belongs, text where the question belongs. The phase is still applied.
    result(kMethod, true, json::parse(R"({"phase": "run", "top": {"cid": 1}, "self": [1], "q": "x"})"));
    EXPECT_EQ(p.top, baseline["top"]) << "wrongly typed parts are ignored";
    EXPECT_EQ(p.self, baseline["self"]);
    EXPECT_EQ(p.question, baseline["q"]);
    // Registration is the exception to keeping absent members. It was true after the reply before
    // this one, so the order of these two replies matters.
    EXPECT_FALSE(p.joined) << "a missing registration reads false";

    // Here the reply names a stage, and with it the right option is set anew. The baseline's "c"
    // therefore goes, although the earlier replies without a stage kept it.
    result(kMethod, true, json::parse(R"({"phase": "run", "stage": "write", "left": 1e300, "startIn": -5})"));
    EXPECT_EQ(p.stage, "write");
    // The ceiling allowed here is 30 days, 2,592,000 s. Added to the clock unbounded, 1e300 would
    // swallow the clock's own value and leave a stage that never ends.
    EXPECT_LE(p.stageEnd - now(), 30.0 * 24 * 3600) << "a huge service figure is held before it meets the clock";
    EXPECT_EQ(p.right, "") << "a stage without a right option empties it";
}

// One pushed event applied to an idle contest with an empty stage and an empty "self".
struct PushCase {
    const char* name;
    const char* payload;
    const char* phase;   // afterwards ("" unchanged from "idle")
    const char* stage;   // afterwards
    const char* notice;  // afterwards ("" none)
    double stageLeft;    // stageEnd - clock afterwards (-1: not checked)
};

// The sign of "res" picks the sentence: below 0 wrong, 0 unanswered, above 0 right with "lastPts"
// added; a rank without "self" reads as 0. At the end, figures are cut towards zero (-3.7 gives
// -3, 12.9 gives 12), thousands take a dot, and an experience of 0 leaves that part out. Payloads
// of any other shape change nothing.
const PushCase kPushes[] = {
    {"registration", R"({"ev": "reg", "startIn": 90})", "reg", "", "Inscrições abertas! Clique em Inscrever-se.", -1},
    {"registration closed, joined", R"({"ev": "closed", "joined": true})", "run", "",
     "Inscrições encerradas. Boa sorte!", -1},
    {"registration closed, not joined", R"({"ev": "closed"})", "run", "", "Inscrições encerradas para o concurso.",
     -1},
    {"a question without its reading time", R"({"ev": "q", "q": {"n": 1}})", "run", "read", "", 5.0},
    {"a question as a one-element array", R"([{"ev": "q", "q": {"n": 2}, "read": 3}])", "run", "read", "", 3.0},
    {"a wrong answer", R"({"ev": "rank", "right": "b", "self": {"res": -1}})", "idle", "result", "Você errou.", 0.0},
    {"no answer", R"({"ev": "rank", "right": "b", "self": {"res": 0}})", "idle", "result",
     "Você não respondeu esta pergunta.", 0.0},
    {"a right answer", R"({"ev": "rank", "right": "b", "self": {"res": 3, "lastPts": 8}})", "idle", "result",
     "Você acertou! +8 pontos.", 0.0},
    {"a rank without self", R"({"ev": "rank", "right": "b"})", "idle", "result", "Você não respondeu esta pergunta.",
     0.0},
    {"the end without experience", R"({"ev": "end", "pnt": 87, "pos": 4, "exp": 0})", "idle", "",
     "Fim do concurso: 87 pontos, 4º lugar.", -1},
    {"the end with experience", R"({"ev": "end", "pnt": 87, "pos": 4, "exp": 1500})", "idle", "",
     "Fim do concurso: 87 pontos, 4º lugar, +1.500 de EXP.", -1},
    {"the end, negative and fractional", R"({"ev": "end", "pnt": -3.7, "pos": 12.9, "exp": 12500})", "idle", "",
     "Fim do concurso: -3 pontos, 12º lugar, +12.500 de EXP.", -1},
    {"another event", R"({"ev": "zzz"})", "idle", "", "", -1},
    {"text", R"("q")", "idle", "", "", -1},
    {"an array of text", R"(["q"])", "idle", "", "", -1},
    {"an empty array", R"([])", "idle", "", "", -1},
};

TEST_F(ConcursoTest, PushesFollowRegistrationQuestionsAnswersAndTheEnd) {
    Concurso& p = open();
    for (const PushCase& c : kPushes) {
        SCOPED_TRACE(c.name);
        // Back to an idle contest with no question through the service's reply.
        result(kMethod, true, json::parse(R"({"phase": "idle", "stage": "", "self": {}})"));
        // The notice would otherwise survive from the previous row, and rows that expect none
        // would fail.
        p.notice.clear();
        push("onConcurso", json::parse(c.payload));
        EXPECT_EQ(p.phase, c.phase);
        EXPECT_EQ(p.stage, c.stage);
        EXPECT_EQ(p.notice, c.notice);
        // A stage end of 0 means that no deadline is set, as after a rank. It is read as 0 seconds
        // left, because subtracting the clock would give a negative figure.
        if (c.stageLeft >= 0) EXPECT_NEAR(p.stageEnd > 0 ? p.stageEnd - now() : 0.0, c.stageLeft, 1e-6);
        // Staying open follows the phase alone: the two "closed" rows and the two questions hold
        // the panel, the ranks and the ends do not.
        EXPECT_EQ(p.staysOpen(), std::string(c.phase) == "run");
        answered();  // the end asks for the state
    }
}

TEST_F(ConcursoTest, TheEndDropsTheQuestionAndAsksForTheState) {
    Concurso& p = open();
    // A question must be in place first, or finding none after the end would prove nothing.
    push("onConcurso", json{{"ev", "q"}, {"q", question()}});
    EXPECT_EQ(p.question, question());
    // Read before the next frame: the state the end asks for may be back by
    // then and lay the service's own (empty) list over the pushed one.
    game->handleEvent({"onConcurso", json{{"ev", "end"}, {"pnt", 1}, {"pos", 1}, {"top", json::array({{{"cid", 5}}})}}});
    EXPECT_TRUE(p.question.is_null());
    EXPECT_EQ(p.top, json::array({{{"cid", 5}}}));
    view();
    answered();
    // Two equal requests: the one from opening and the one the end sets off. The question's push
    // asks for nothing.
    EXPECT_EQ(sent(), std::vector<json>(2, request(R"({"act": "state"})")));
}

// Follows one question through reading, answering and the reveal, then a second one with its own
// times. The steps build on each other, and the counts of sent calls hold because the whole run
// stays under the 20 s poll interval.
TEST_F(ConcursoTest, AQuestionIsReadThenAnsweredOnceAndRevealed) {
    Concurso& p = open();
    serviceState({{"phase", "run"}, {"joined", true}});
    push("onConcurso", json{{"ev", "closed"}, {"joined", true}});
    // The "self" sent with the question is still taken, as the 10 points show; only its answer is
    // set aside. An answer left over from the question before would block this one.
    push("onConcurso", json{{"ev", "q"}, {"q", question()}, {"self", {{"pnt", 10}, {"ans", "x"}}}});
    EXPECT_EQ(p.answer, "") << "a new question empties the answer even when its self says otherwise";
    EXPECT_EQ(p.self["pnt"], 10);
    act("ans", "a");
    EXPECT_EQ(p.notice, "Ainda é o tempo de leitura.");
    EXPECT_EQ(sent().size(), 1u) << "nothing is sent while reading";

    // Reading lasts 5 s by default: 4.5 s is still inside it, and 5.25 s is past it. No push
    // arrives in between, so the change comes from the game clock.
    run(4.5);
    EXPECT_EQ(p.stage, "read");
    run(0.75);
    EXPECT_EQ(p.stage, "write") << "the client turns reading into answering";
    EXPECT_NEAR(p.stageEnd - now(), 15.0, 0.5) << "15 s when the state gave no answering time";

    // By click and not by act(), to show that the answering stage really draws an area for the
    // option. The option's key is sent, not its slot letter.
    click("ans", "b");
    answered();
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[1], request(R"({"act": "answer", "key": "b"})"));
    EXPECT_EQ(p.answer, "b") << "the service's reply names the answer";
    act("ans", "a");
    EXPECT_EQ(sent().size(), 2u) << "an answered question takes no second answer";

    // The rank closes the question: it names the right option and the player's result, here 9
    // points for a positive "res".
    push("onConcurso", json::parse(R"({"ev": "rank", "right": "b", "self": {"res": 2, "lastPts": 9}})"));
    EXPECT_EQ(p.right, "b");
    EXPECT_EQ(p.notice, "Você acertou! +9 pontos.");
    act("ans", "a");
    EXPECT_EQ(p.notice, "Você acertou! +9 pontos.") << "after the reveal a click says nothing";

    // The "write" time arrives with a state reply and is kept for later questions, so the next
    // answering stage lasts 10 s instead of 15.
    result(kMethod, true, json{{"phase", "run"}, {"joined", true}, {"write", 10}});
    push("onConcurso", json{{"ev", "q"}, {"q", question()}, {"read", 1}});
    // With a reading time of 1 s, 1.25 s is enough to reach the answering stage.
    run(1.25);
    EXPECT_EQ(p.stage, "write");
    EXPECT_NEAR(p.stageEnd - now(), 10.0, 0.5) << "the state's answering time";
}

// The player's requests are separated by answered(), because a request made while another is
// unanswered is dropped and the counts below would be short.
TEST_F(ConcursoTest, SharinganNeedsAPickedRow) {
    Concurso& p = open();
    act("shar");
    EXPECT_EQ(p.notice, "Escolha um jogador do top 10 na lista antes.");
    // An id that is no number picks nothing, so the help after it is refused just like the one
    // with no pick at all.
    act("pick", "abc");
    act("shar");
    EXPECT_EQ(sent().size(), 1u) << "neither click sent anything";
    act("pick", "42");
    EXPECT_EQ(p.pickedCid, 42);
    act("shar");
    answered();
    // This is 2^53 + 1, the first whole number a double cannot hold. Read through a double it
    // would come out ending in 992 and name another player.
    act("pick", "9007199254740993");
    EXPECT_EQ(p.pickedCid, 9007199254740993LL) << "an id keeps every digit";
    act("lupa");
    answered();
    act("estrela");
    answered();
    // An act the panel does not know sends nothing; the count of four below includes this click.
    act("unknown");
    const std::vector<json> got = sent();
    ASSERT_EQ(got.size(), 4u);
    // The request carries the row picked when the help was clicked. The larger id picked
    // afterwards does not reach it.
    EXPECT_EQ(got[1], request(R"({"act": "sharingan", "cid": 42})"));
    EXPECT_EQ(got[2], request(R"({"act": "lupa"})"));
    EXPECT_EQ(got[3], request(R"({"act": "estrela"})"));
    EXPECT_TRUE(p.star) << "the service's reply turned the star on";
}

// One act that asks before it sends. The text need only occur within the modal's message, and the
// act's name is also the one that goes out in the request.
struct ConfirmCase {
    const char* act;
    const char* title;
    const char* text;
};

const ConfirmCase kConfirms[] = {
    {"apply", "Concurso de Perguntas", "Painel de inscrição do concurso. Deseja se inscrever?"},
    {"drop", "Desistir", "Você não receberá as próximas perguntas. Os pontos que já fez continuam valendo. Desistir?"},
};

TEST_F(ConcursoTest, RegistrationAndWithdrawalGoOutOnlyOnYes) {
    Concurso& p = open();
    serviceState({{"phase", "reg"}});
    // Starts at 1 for the state request made by opening, and grows by one for each confirmed
    // question.
    std::size_t expected = 1;
    for (const ConfirmCase& c : kConfirms) {
        SCOPED_TRACE(c.act);
        act(c.act);
        EXPECT_NE(modalMessage(*game).find(c.text), std::string::npos) << modalMessage(*game);
        // Refusing comes first: the count must not move, and the same act must then be able to ask
        // again.
        ASSERT_TRUE(clickModal(*game, "cancel"));
        EXPECT_EQ(sent().size(), expected);
        act(c.act);
        ASSERT_TRUE(clickModal(*game, "go"));
        answered();
        ++expected;
        ASSERT_EQ(sent().size(), expected);
        EXPECT_EQ(sent().back(), json::array({{{"act", c.act}}}));
    }
    // Both flags stand at the end: withdrawing does not undo the registration, it is kept beside
    // it.
    EXPECT_TRUE(p.joined);
    EXPECT_TRUE(p.dropped);
    EXPECT_EQ(p.notice, "Você desistiu do concurso.");
}

TEST_F(ConcursoTest, ARequestClickedWhileAnotherIsUnansweredIsDroppedNotSentLater) {
    // No frame before the clicks: a frame could take the opening's reply.
    game->openSysPanel("questioning");
    // Checked here because open() was not used, and the reference below needs a panel.
    ASSERT_NE(panel(), nullptr);
    Concurso& p = *panel();
    ASSERT_TRUE(p.rpcPending(kMethod)) << "the opening's state request is under way";
    // Action is called directly, without a frame, so that the opening's request is certainly still
    // unanswered when the help is clicked.
    p.action("lupa", "");
    // Closing right after the click is the case that matters: a help held back and sent later
    // would be spent with nobody watching.
    p.action("close", "");
    answered();
    EXPECT_EQ(sent(), std::vector<json>{request(R"({"act": "state"})")})
        << "a help clicked behind the poll is not spent once the panel is gone";
    // Opening again asks for the state again, which makes two requests in all. The test goes on
    // using the same reference, so it relies on the panel object outliving its closing.
    open();
    ASSERT_EQ(sent().size(), 2u);
    // No frame between the two clicks, so the first one's reply cannot come between them.
    p.action("lupa", "");
    p.action("estrela", "");
    answered();
    ASSERT_EQ(sent().size(), 3u) << "a request behind the player's own is dropped";
    EXPECT_EQ(sent().back(), request(R"({"act": "lupa"})"));
    // The same help that was dropped a moment ago goes out now that nothing is pending. A drop
    // leaves no trace behind.
    act("estrela");
    run(31.0);  // the poll falls due while the help is under way
    answered();
    const std::vector<json> got = sent();
    // At least four, since the poll may add its own request in these 31 s. The help is looked up
    // by its place, directly after the first three.
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got[3], request(R"({"act": "estrela"})"));
}

TEST_F(ConcursoTest, AnAnswerClickedBehindThePollNeverAnswersTheNextQuestion) {
    Concurso& p = open();
    serviceState({{"phase", "run"}, {"joined", true}});
    push("onConcurso", json{{"ev", "closed"}, {"joined", true}});
    // Timed so the poll lands in the answering stage: the question comes at 14 s, its 5 s of
    // reading end at 19 s, and the poll is due 20 s after the opening's request.
    run(14.0);
    push("onConcurso", json{{"ev", "q"}, {"q", question()}});
    // The poll falls due in the answering stage; no frame runs after it.
    ASSERT_TRUE(pumpUntil([&] { return p.rpcPending(kMethod); }, 0.25));
    // These two checks guard the set-up: the answering stage must have begun, and the second
    // request must be the poll. Otherwise the click below would be refused for another reason.
    ASSERT_EQ(p.stage, "write");
    ASSERT_EQ(sent().size(), 2u);
    p.action("ans", "a");
    // Same options, next number: an answer "a" kept from the fourth question would be a valid
    // answer to this one, so nothing but dropping it protects the player.
    json next = question();
    next["n"] = 5;
    game->handleEvent({"onConcurso", json{{"ev", "q"}, {"q", next}}});
    answered();
    // No answer may appear anywhere in the list, neither at the time of the click nor after the
    // poll's reply has freed the method.
    for (const json& call : sent()) EXPECT_EQ(call, request(R"({"act": "state"})"));
    EXPECT_EQ(p.answer, "") << "the fifth question is still unanswered";
    EXPECT_EQ(p.question, next);
}

TEST_F(ConcursoTest, AQuestionPushedWhileClosedOpensThePanel) {
    EXPECT_EQ(panel(), nullptr);
    // The event comes inside a list, a form that must be unwrapped on this path as well, where no
    // panel is open yet.
    push("onConcurso", json::array({{{"ev", "q"}, {"q", question()}}}));
    ASSERT_NE(panel(), nullptr);
    Concurso& p = *panel();
    EXPECT_TRUE(p.open);
    EXPECT_EQ(p.stage, "read");
    // The full reading time is left, so opening the panel has not cost the player any of it.
    EXPECT_NEAR(p.stageEnd - now(), 5.0, 1e-6);
    EXPECT_EQ(p.question, question());
    answered();
    // Opened by a push, the panel still asks for the state once, as it does when the player opens
    // it.
    EXPECT_EQ(sent(), std::vector<json>{request(R"({"act": "state"})")});
}

TEST_F(ConcursoTest, ARunningContestStaysOpenWhenAnotherPanelOpens) {
    Concurso& p = open();
    ASSERT_TRUE(game->openSysPanel("natal"));
    view();
    EXPECT_FALSE(p.open) << "an idle contest gives way";
    // The first part closed the panel, so it is opened again before the contest starts running.
    open();
    // Pushed without a registration: the running phase alone keeps the panel, whether or not the
    // player takes part.
    push("onConcurso", json{{"ev", "closed"}});
    ASSERT_TRUE(game->openSysPanel("natal"));
    view();
    EXPECT_TRUE(p.open) << "a running contest stays on screen";
}

// The notice is looked for in the drawn markup and not in the member. 5.5 s lies inside its time,
// 6.5 s beyond it.
TEST_F(ConcursoTest, TheNoticeLastsSixSeconds) {
    open();
    act("shar");
    EXPECT_NE(dyn().find("Escolha um jogador do top 10 na lista antes."), std::string::npos);
    run(5.5);
    EXPECT_NE(dyn().find("Escolha um jogador"), std::string::npos);
    run(1.0);
    EXPECT_EQ(dyn().find("Escolha um jogador"), std::string::npos);
}

// Rounding up comes before the choice of format, so 59.5 becomes 1:00 and 3599.1 becomes 3600 and
// switches to hours. In the hour form leftover seconds are cut: 3700 is 1 h, 1 min and 40 s.
// Negative figures read as 0. The huge one matches a ceiling of 1e12 s, which is 277777777 h and
// 2800 s, or 46 whole minutes.
TEST(ConcursoCountdown, RoundsUpAndSwitchesToHoursAtOne) {
    const std::pair<double, const char*> cases[] = {
        {75, "1:15"}, {5, "0:05"}, {3700, "1h01min"}, {0.2, "0:01"}, {-4, "0:00"},
        {59.5, "1:00"}, {3600, "1h00min"}, {3599.1, "1h00min"}, {0, "0:00"}, {1e300, "277777777h46min"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(Concurso::countdownText(seconds), text) << seconds;
}

// ---- the view -------------------------------------------------------------

// The style of the label that reads `text`; "" when no label does.
std::string labelStyle(const std::string& markup, const std::string& text) {
    // The match runs from the end of the opening tag to the closing tag, so the label must read
    // exactly this text: "9" does not find "19" or "9.9". It also needs the style to be the tag's
    // last attribute. The text is escaped first, as it would be in markup.
    const std::size_t end = markup.find("\">" + escRml(text) + "</div>");
    if (end == std::string::npos) return "";
    // Searching backwards from the match finds the nearest style, the label's own. The 7 skipped
    // afterwards is the length of the attribute's name with its equals sign and quote.
    const std::size_t start = markup.rfind("style=\"", end);
    return start == std::string::npos ? "" : markup.substr(start + 7, end - start - 7);
}

// The class of the first element placed exactly on the box; "" when none is.
std::string classAt(const std::string& markup, float x, float y, float w, float h) {
    // Compares only the beginning of the style, so an element may carry further properties after
    // its box. Scale 1 must match the one the view is built with.
    const std::size_t at = markup.find("style=\"" + boxStyle(x, y, w, h, 1.0f));
    if (at == std::string::npos) return "";
    // Takes the nearest class before the style, so it counts on elements writing their class
    // first.
    const std::size_t open = markup.rfind("class=\"", at);
    return markup.substr(open + 7, markup.find('"', open + 7) - open - 7);
}

// The ids of the click areas of the act, in markup order.
std::vector<std::string> hitIds(const std::string& markup, const std::string& act) {
    std::vector<std::string> ids;
    const std::string key = "data-act=\"" + act + "\" data-id=\"";
    // An area with an empty id gives an empty string in the list, which differs from no area at
    // all; the registration button depends on that difference.
    for (std::size_t at = markup.find(key); at != std::string::npos; at = markup.find(key, at + 1)) {
        const std::size_t from = at + key.size();
        ids.push_back(markup.substr(from, markup.find('"', from) - from));
    }
    return ids;
}

bool has(const std::string& style, const char* piece) { return style.find(piece) != std::string::npos; }

// Option c is marked "off", so each view built from this question has one option that cannot be
// chosen.
json optionsQuestion() {
    return json::parse(R"({"n": 7, "total": 30, "text": "Qual é o maior planeta?",
        "opts": [{"key": "a", "slot": "A", "text": "Marte"}, {"key": "b", "slot": "B", "text": "Júpiter"},
                 {"key": "c", "slot": "C", "text": "Vênus", "off": true}]})");
}

// A running contest on its current question, as the service reports it.
json running(const char* stage, double left) {
    // Carries no "self". Since absent parts keep their old value, tests that run through several
    // rows add an empty one to clear the last answer and star.
    return json{{"phase", "run"}, {"joined", true}, {"stage", stage}, {"left", left}, {"q", optionsQuestion()}};
}

struct StatusCase {
    const char* stage;
    double left;
    const char* text;
    const char* colour;
};

// The colour changes together with the figure shown: 8.5 reads 0:09 and is still white, 7.9 reads
// 0:08 and turns green, 2.9 reads 0:03 and turns red. Reading stays white even at 0:03, as only
// the answering time presses the player.
const StatusCase kStatuses[] = {
    {"write", 8.5, "Responda: 0:09", "color:#ffffff"},  {"write", 7.9, "Responda: 0:08", "color:#7dff8a"},
    {"write", 3.5, "Responda: 0:04", "color:#7dff8a"},  {"write", 2.9, "Responda: 0:03", "color:#ff6a5a"},
    {"write", 0.0, "Responda: 0:00", "color:#ff6a5a"},  {"read", 2.9, "Leitura: 0:03", "color:#ffffff"},
    {"result", 0.0, "Resultado", "color:#ffffff"},
};

TEST_F(ConcursoTest, TheStatusCountsDownInTheColourOfTheSecondsLeft) {
    Concurso& p = open();
    for (const StatusCase& c : kStatuses) {
        SCOPED_TRACE(std::string(c.stage) + " " + std::to_string(c.left));
        result(kMethod, true, running(c.stage, c.left));
        // Built directly after the reply with no frame between, so the clock has not moved and the
        // seconds left are exactly those of the row.
        const std::string style = labelStyle(p.buildView(), c.text);
        ASSERT_FALSE(style.empty()) << p.buildView();
        EXPECT_TRUE(has(style, c.colour)) << style;
        EXPECT_TRUE(has(style, "font-weight:bold")) << style;
    }
    // A question's push starts its reading stage at the full five seconds.
    push("onConcurso", json{{"ev", "q"}, {"q", optionsQuestion()}});
    EXPECT_TRUE(has(labelStyle(p.buildView(), "Leitura: 0:05"), "color:#ffffff"));
}

TEST_F(ConcursoTest, TheQuestionsLeftNeverGoBelowNone) {
    Concurso& p = open();
    // Total less number, never under 0: 31 of 30 gives 0, not -1. A missing total counts as 30 (30
    // - 4 = 26), and a number that is text counts as 0 (12 - 0 = 12). None of these questions has
    // a text or options, and the view must still build.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"n": 30, "total": 30})", "Perguntas restantes: 0"},
        {R"({"n": 31, "total": 30})", "Perguntas restantes: 0"},
        {R"({"n": 4})", "Perguntas restantes: 26"},
        {R"({"n": "x", "total": 12})", "Perguntas restantes: 12"},
    };
    for (const auto& [q, text] : cases) {
        SCOPED_TRACE(q);
        push("onConcurso", json{{"ev", "q"}, {"q", json::parse(q)}});
        EXPECT_FALSE(labelStyle(p.buildView(), text).empty()) << p.buildView();
    }
}

struct OptionCase {
    const char* name;
    const char* reply;                  // laid over a running contest in its answering stage
    std::vector<const char*> classes;   // of the options' backgrounds, a b c
    std::vector<std::string> answers;   // ids of the answer click areas
    std::vector<const char*> bold;      // the option labels drawn bold
    const char* note;                   // the note under the options ("" none)
};

// The classes tell the options apart: the player's own choice, the right one after the reveal, and
// the removed one, which stays "btnoff" even when it is the right one. Click areas need all of
// this at once: the answering stage, a registration, no withdrawal and no answer yet.
const OptionCase kOptions[] = {
    {"answering", "{}", {"btn", "btn", "btnoff"}, {"a", "b"}, {}, ""},
    {"answered", R"({"self": {"ans": "a"}})", {"btnsel", "btn", "btnoff"}, {}, {"A. Marte"}, ""},
    {"revealed", R"({"stage": "result", "right": "b", "self": {"ans": "a"}})", {"btnsel", "btnok", "btnoff"}, {},
     {"A. Marte", "B. Júpiter"}, ""},
    {"reading", R"({"stage": "read"})", {"btn", "btn", "btnoff"}, {}, {}, ""},
    {"not registered", R"({"joined": false})", {"btn", "btn", "btnoff"}, {}, {},
     "Você não se inscreveu: não recebe as perguntas desta noite."},
    {"withdrawn", R"({"dropped": true})", {"btn", "btn", "btnoff"}, {}, {},
     "Você desistiu. Os pontos já feitos viram EXP no fim."},
    {"the star on", R"({"self": {"star": true}})", {"btn", "btn", "btnoff"}, {"a", "b"}, {},
     "Estrela da Sorte ativa: acerto vale o dobro."},
    {"the star after the reveal", R"({"stage": "result", "right": "c", "self": {"star": true}})",
     {"btn", "btn", "btnoff"}, {}, {}, ""},
};

TEST_F(ConcursoTest, OptionsShowTheirStateAndTakeClicksOnlyWhileTheyMayBeAnswered) {
    Concurso& p = open();
    for (const OptionCase& c : kOptions) {
        SCOPED_TRACE(c.name);
        json reply = running("write", 10);
        // Resets the player's record, as a reply without it would keep the previous row's answer
        // or star.
        reply["self"] = json::object();
        // Replaces whole top-level keys, so a row that gives "self" supplies the complete record.
        reply.update(json::parse(c.reply));
        result(kMethod, true, reply);
        const std::string view = p.buildView();
        // The options stand 38 apart from y = 156, so a, b and c are looked up at 156, 194 and
        // 232.
        for (std::size_t i = 0; i < c.classes.size(); ++i)
            EXPECT_EQ(classAt(view, 20, 156 + 38.0f * i, 340, 32), c.classes[i]) << "option " << i;
        EXPECT_EQ(hitIds(view, "ans"), c.answers);
        for (const char* text : {"A. Marte", "B. Júpiter"}) {
            const bool bold = std::find_if(c.bold.begin(), c.bold.end(), [&](const char* b) {
                                  return std::string(b) == text;
                              }) != c.bold.end();
            EXPECT_EQ(has(labelStyle(view, text), "font-weight:bold"), bold) << text;
        }
        EXPECT_TRUE(has(labelStyle(view, "C. Vênus"), "color:#777777")) << "a removed option is grey";
        // Goes through all three notes in each row, so a note must show where it belongs and be
        // missing everywhere else.
        for (const char* note : {"Você não se inscreveu: não recebe as perguntas desta noite.",
                                 "Você desistiu. Os pontos já feitos viram EXP no fim.",
                                 "Estrela da Sorte ativa: acerto vale o dobro."})
            EXPECT_EQ(labelStyle(view, note).empty(), std::string(c.note) != note) << note;
    }
}

struct ScreenCase {
    const char* name;
    const char* reply;
    const char* heading;             // the left box's heading
    std::vector<std::string> apply;  // ids of the registration click areas
    const char* applyClass;          // the registration button's class ("" none drawn)
};

// For the click areas, a list with one empty id means that the button can be clicked; an empty
// list means that it cannot. The row before registration opens draws the button but gives it no
// area, and a registered player gets no button at all.
const ScreenCase kScreens[] = {
    {"running before the first question", R"({"phase": "run", "joined": true})", "Sem concurso agora", {}, ""},
    {"registration open", R"({"phase": "reg", "startIn": 90})", "Inscrições abertas", {""}, "btn"},
    {"registration about to open", R"({"phase": "warn", "startIn": 200})", "Inscrições abrem às 20:05", {},
     "btnoff"},
    {"registered", R"({"phase": "reg", "startIn": 90, "joined": true})", "Inscrições abertas", {}, ""},
};

TEST_F(ConcursoTest, TheLeftBoxShowsTheRegistrationOrTheIdleScreenOutsideAQuestion) {
    Concurso& p = open();
    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(c.name);
        // None of the rows brings a question, and none was pushed before, which is what leaves the
        // left box to these screens even while the contest runs.
        result(kMethod, true, json::parse(c.reply));
        const std::string view = p.buildView();
        EXPECT_FALSE(labelStyle(view, c.heading).empty()) << view;
        EXPECT_EQ(hitIds(view, "apply"), c.apply);
        EXPECT_EQ(classAt(view, 120, 130, 140, 30), c.applyClass);
        if (std::string(c.applyClass) == "btnoff")
            EXPECT_TRUE(has(labelStyle(view, "Inscrever-se"), "color:#8a8a8a")) << "a disabled button is grey";
        // The line is expected in exactly one row, recognised by its name, so renaming that row
        // means changing this comparison too.
        EXPECT_EQ(labelStyle(view, "Inscrição concluída. Aguarde a próxima pergunta.").empty(),
                  std::string(c.name) != "registered");
    }
}

TEST_F(ConcursoTest, TheRankingLetsThePlayerPickAnyRowButTheirOwn) {
    Concurso& p = open();
    const std::int64_t me = game->player.id;
    // The player's own row is built from this id, so without a real one the check that it cannot
    // be picked would mean little.
    ASSERT_NE(me, 0) << "signed in as a character";
    // The own row sits between two others, so the test shows that it alone is skipped. The third
    // row's 9.9 points check that fractions are cut and not rounded to 10.
    result(kMethod, true,
           json{{"phase", "run"},
                {"joined", true},
                {"top", json::array({{{"pos", 1}, {"cid", 77}, {"name", "Bia"}, {"pnt", 20}, {"done", true}},
                                     {{"pos", 2}, {"cid", me}, {"name", "Eu"}, {"pnt", 12}},
                                     {{"pos", 3}, {"cid", 78}, {"name", "Caio"}, {"pnt", 9.9}}})}});
    std::string view = p.buildView();
    EXPECT_EQ(hitIds(view, "pick"), (std::vector<std::string>{"77", "78"}));
    EXPECT_TRUE(has(labelStyle(view, "Bia"), "color:#7dff8a")) << "a player who answered";
    EXPECT_TRUE(has(labelStyle(view, "Caio"), "color:#f6f1e0"));
    EXPECT_FALSE(labelStyle(view, "9").empty()) << "points as whole numbers";
    // The box is that of the third row, Caio's. Looking before the click shows that the highlight
    // comes from the pick and is not always drawn.
    EXPECT_EQ(classAt(view, 382, 113, 164, 24), "") << "nothing picked yet";
    click("pick", "78");
    // The markup is a copy taken before the click, so it has to be built again to show the pick.
    view = p.buildView();
    EXPECT_EQ(classAt(view, 382, 113, 164, 24), "btnsel") << "the third row's background";
    EXPECT_TRUE(has(labelStyle(view, "Caio"), "font-weight:bold"));
    EXPECT_TRUE(has(labelStyle(view, "Bia"), "font-weight:normal"));
}

// An empty list of labels means that the row does not check them, not that none are drawn.
struct HelpCase {
    const char* name;
    const char* reply;  // laid over a running contest in its answering stage
    std::vector<const char*> usable;  // acts with a click area among shar, lupa, estrela, drop
    std::vector<const char*> labels;
};

// A missing count reads as 3, while a count of 0 takes the click area away but keeps the label. An
// active star withdraws only its own help, even with 2 left. Withdrawal needs neither the
// answering stage nor an open answer, just a registered player who has not withdrawn already.
const HelpCase kHelps[] = {
    {"answering, counts missing", "{}", {"shar", "lupa", "estrela", "drop"},
     {"Sharingan (3)", "Lupa (3)", "Estrela da Sorte (3)"}},
    {"reading", R"({"stage": "read"})", {"drop"}, {}},
    {"revealed", R"({"stage": "result", "right": "a"})", {"drop"}, {}},
    {"answered", R"({"self": {"ans": "b"}})", {"drop"}, {}},
    {"withdrawn", R"({"dropped": true})", {}, {}},
    {"not registered", R"({"joined": false})", {}, {}},
    {"used up", R"({"self": {"helps": {"sharingan": 0, "lupa": 0, "estrela": 0}}})", {"drop"},
     {"Sharingan (0)", "Lupa (0)", "Estrela da Sorte (0)"}},
    {"the star on", R"({"self": {"star": true, "helps": {"sharingan": 1, "lupa": 2, "estrela": 2}}})",
     {"shar", "lupa", "drop"}, {"Sharingan (1)", "Lupa (2)", "Estrela da Sorte (2)"}},
};

TEST_F(ConcursoTest, HelpsAndWithdrawalAreOfferedOnlyWhenTheyCanBeUsed) {
    Concurso& p = open();
    for (const HelpCase& c : kHelps) {
        SCOPED_TRACE(c.name);
        json reply = running("write", 10);
        reply["self"] = json::object();
        // This merge also goes into nested objects. The record was emptied just above, so each row
        // still begins without an answer, a star or counts from the row before.
        reply.update(json::parse(c.reply), true);
        result(kMethod, true, reply);
        const std::string view = p.buildView();
        // All four acts are looked up in each row, so one that is offered when it should not be
        // fails as surely as one that is missing.
        for (const char* act : {"shar", "lupa", "estrela", "drop"}) {
            const bool offered = std::find_if(c.usable.begin(), c.usable.end(), [&](const char* u) {
                                     return std::string(u) == act;
                                 }) != c.usable.end();
            EXPECT_EQ(hitIds(view, act).size(), offered ? 1u : 0u) << act;
        }
        for (const char* text : c.labels) EXPECT_FALSE(labelStyle(view, text).empty()) << text << "\n" << view;
    }
}

}  // namespace
}  // namespace qz::test::concurso
