// The maze's event windows in a game signed in to the fake service: each
// is opened the way the game opens it, by the run window's push, and its
// choices, the calls they send and the replies that change the shared run
// are checked against what it draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "panels/WorldResetHooks.h"
#include "panels/minigames/Enigma.h"
#include "util/Json.h"
#include "support/ModalClicks.h"
#include "tests/panels/growth/SignedInPanel.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// A search resumes one character after the last hit, so overlapping matches count: "aa" is found
// twice in "aaa". The patterns used below carry their closing quote where it matters: class="bbtn"
// does not match a button whose class is "bbtn off".
int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// One event window under test, with the run window beside it: the run
// window receives the maze's pushes and opens the event windows they name.
template <class Panel>
class MazeEventTest : public SignedInPanelTest<Panel> {
protected:
    using Base = SignedInPanelTest<Panel>;
    explicit MazeEventTest(const char* key) : Base(key) {}
    // The base signs in first, since the service must be running before it can take the reset. A
    // fatal failure inside Base::SetUp() returns only from that function, so it is checked for
    // here before anything touches the service. Then both sides are reset: the service's minigames
    // and the program's own state.
    void SetUp() override {
        Base::SetUp();
        if (this->HasFatalFailure()) return;
        this->service.control(R"({"op": "minigames-reset"})");
        runWorldResetHooks();
    }
    // The run window on the service's answer `run`, then the push.
    void openRun(const json& run) {
        // The reply is scripted before the window opens, because opening is what sends
        // getMazeData. The wait below compares the whole run, so a test that calls this again with
        // another run cannot go on with the former one.
        this->answerNext("getMazeData", run);
        this->game->openSysPanel("enigma-run");
        // The answer, not an earlier run state, is in place.
        ASSERT_TRUE(this->pumpUntil([&] { return maze::shared().runData == run; }));
    }
    // The panel may not exist yet, so the pointer is tested before its flag is read. "this->" is
    // needed because the base class depends on the template parameter.
    bool isOpen() { return this->panel() && this->panel()->open; }
};

// ---- discovery -------------------------------------------------------------------

class MazeDiscTest : public MazeEventTest<DiscPanel> {
protected:
    MazeDiscTest() : MazeEventTest("enigma-disc") {}
};

// Plain lookups, tested without a fixture, so no game or service is started.
TEST(MazeDiscEvents, NamesAndEffectsByTypeHeldToTheTable) {
    // Types past the last entry take the last one: 14, 15 and 2000000 all give the boss. Zero and
    // below give an empty string, not a null pointer.
    const std::pair<int, const char*> rows[] = {
        {1, "Magia pulsante"}, {8, "Desconto Boutique"}, {14, "Desafio BOSS"}, {15, "Desafio BOSS"},
        {2000000, "Desafio BOSS"}, {0, ""}, {-3, ""},
    };
    for (const auto& [type, name] : rows) EXPECT_STREQ(maze::discName(type), name) << type;
    EXPECT_STREQ(maze::discEffect(-1), "");
    EXPECT_STREQ(maze::discEffect(5),
                 "Você encontrou um poço da vida: a água doce restaura 20% da sua vida e da do seu mascote.");
}

// The type comes straight from the push as JSON, so the rows mix numbers the table knows with
// values it must refuse.
TEST_F(MazeDiscTest, ThePushNamesTheEventAndOpensTheWindow) {
    ASSERT_NO_FATAL_FAILURE(openRun({{"actNum", 9}, {"skipNum", 1}}));
    struct Row {
        json type;
        bool opens;
        const char* name;
    };
    // A fraction is cut to a whole number, so 2.7 is event 2, and 15 is held to the boss. A number
    // too large for an integer, zero, a negative one and a text leave the window closed.
    const Row rows[] = {
        {9, true, "Cofre do tesouro aberto"}, {2.7, true, "Quarto vazio dos sonhos"}, {15, true, "Desafio BOSS"},
        {1e300, false, ""}, {0, false, ""}, {"x", false, ""}, {-4, false, ""},
    };
    for (const Row& r : rows) {
        // A row that opened the window leaves it open. Without this, the 1e300 row would find the
        // window of the row before it and read as opened.
        if (isOpen()) act("ok");  // the previous event answered
        push("showMazeDiscPanel", json::array({{{"type", r.type}}}));
        EXPECT_EQ(isOpen(), r.opens) << r.type.dump();
        if (!r.opens) continue;
        EXPECT_TRUE(shows(std::string("Nome do evento: ") + r.name)) << dyn();
        EXPECT_TRUE(shows(std::string("Efeito do evento: "))) << dyn();
        // The two buttons are the ones the tests press as "ok" and "skip".
        EXPECT_EQ(occurrences(dyn(), "class=\"rbtn\""), 2);
    }
}

// Each row sets its own run, tries to skip and then confirms. The skip depends on the run's
// "skipNum"; the confirmation does not.
TEST_F(MazeDiscTest, IgnoringNeedsAJumpAndConfirmingSendsAtOnce) {
    struct Row {
        json run;
        bool skips;
    };
    // A count that is missing, zero, negative or not a number means no jumps; of these rows only
    // the one with 1 may skip.
    const Row rows[] = {
        {{{"actNum", 9}}, false},
        {{{"actNum", 9}, {"skipNum", 0}}, false},
        {{{"actNum", 9}, {"skipNum", -2}}, false},
        {{{"actNum", 9}, {"skipNum", "nada"}}, false},
        {{{"actNum", 9}, {"skipNum", 1}}, true},
    };
    // The service's log grows over the whole test, so the expected number of mazeSkip calls is a
    // running total, not a count for each row.
    std::size_t skips = 0;
    for (const Row& r : rows) {
        ASSERT_NO_FATAL_FAILURE(openRun(r.run));
        push("showMazeDiscPanel", json::array({{{"type", 4}}}));
        ASSERT_TRUE(isOpen());
        act("skip");
        if (r.skips) {
            ++skips;
            // Checked before the call is settled: the window closes on the click and does not wait
            // for the service's answer.
            EXPECT_FALSE(isOpen()) << r.run.dump();
            settle("mazeSkip");
        } else {
            EXPECT_TRUE(isOpen()) << r.run.dump();
            EXPECT_EQ(toast(), "Você não tem saltos. Use o + do painel para comprar (5 ouro).");
        }
        EXPECT_EQ(calls("mazeSkip").size(), skips) << r.run.dump();
        // In the last row the skip has already closed the window, and the confirmation is still
        // sent: that is why five mazeConfirm calls are expected below for five rows.
        act("ok");
        EXPECT_FALSE(isOpen());
        settle("mazeConfirm");
    }
    EXPECT_EQ(calls("mazeSkip"), std::vector<json>({json::array({nullptr})}));
    EXPECT_EQ(calls("mazeConfirm").size(), 5u);
    for (const json& c : calls("mazeConfirm")) EXPECT_EQ(c, json::array({nullptr}));
}

// Replies to mazeConfirm and mazeSkip go through a filter before they may replace
// maze::shared().runData. An object counts as a run when it has "actNum"; with "skipNum" alone it
// is dropped.
TEST_F(MazeDiscTest, OnlyARunStateInTheReplyReplacesTheRun) {
    ASSERT_NO_FATAL_FAILURE(openRun({{"actNum", 9}, {"skipNum", 1}}));
    const json before = maze::shared().runData;
    // The two-element array is here because a one-element array is unwrapped, as the end of this
    // test shows; an array of any other shape must not be taken for a run.
    const json bad[] = {json{{"skipNum", 0}}, json(false), json::array({1, 2}), json("x"), json(nullptr)};
    for (const json& reply : bad) {
        push("showMazeDiscPanel", json::array({{{"type", 4}}}));
        answerNext("mazeConfirm", reply);
        act("ok");
        settle("mazeConfirm");
        EXPECT_EQ(maze::shared().runData, before) << reply.dump();
    }
    // A failed call changes nothing either.
    push("showMazeDiscPanel", json::array({{{"type", 4}}}));
    // The failure is scripted for one call only, so the mazeConfirm and later calls of this test
    // are answered normally.
    script("mazeSkip", {{"ok", false}, {"error", "recusado"}, {"times", 1}});
    act("skip");
    settle("mazeSkip");
    EXPECT_EQ(maze::shared().runData, before);
    // Wrapped in "_result" and a one-element array, it is the run.
    push("showMazeDiscPanel", json::array({{{"type", 4}}}));
    // Two wrappers are taken off in turn, "_result" and then the array, and the object inside
    // replaces the run whole: "actNum" goes from 9 to 2 and "skipNum" from 1 to 0.
    answerNext("mazeConfirm", json{{"_result", json::array({{{"actNum", 2}, {"skipNum", 0}}})}});
    act("ok");
    settle("mazeConfirm");
    EXPECT_EQ(maze::shared().runData, json({{"actNum", 2}, {"skipNum", 0}}));
}

// ---- quiz ------------------------------------------------------------------------

class MazeQuizTest : public MazeEventTest<QuizPanel> {
protected:
    MazeQuizTest() : MazeEventTest("enigma-quiz") {}
    // The questions are keyed by their position from zero, written as text. The second one lacks
    // answers c and d, and the first has markup in answer d to check that it is escaped.
    static json texts() {
        return {{"0", {{"t", "Primeira?"}, {"a", "um"}, {"b", "dois"}, {"c", "três"}, {"d", "<quatro>"}}},
                {"1", {{"t", "Segunda?"}, {"a", "sim"}, {"b", "não"}}}};
    }
    // The quiz is the push's first and only argument, hence the array around it.
    void pushQuiz(const json& quiz) { push("showMazeQuestionPanel", json::array({quiz})); }
};

// "answerNum" counts the questions already answered, so it is also the key of the one to show, and
// the progress is that number plus one.
TEST_F(MazeQuizTest, TheQuestionOnScreenAndTheProgress) {
    ASSERT_NO_FATAL_FAILURE(openRun({{"actNum", 9}}));
    struct Row {
        json quiz;
        const char* question;
        const char* progress;
    };
    // With "answerNum" 1 of 2 the text under key "1" shows and the progress is 2/2. A missing
    // total is 5. The progress never passes the total: 5 answered of 5 stays 5/5, not 6/5. Huge
    // numbers are held to the largest int, and adding one to them must not overflow.
    const Row rows[] = {
        {{{"texts", texts()}}, "Primeira?", ">1/5<"},
        {{{"texts", texts()}, {"answerNum", 1}, {"totalNum", 2}}, "Segunda?", ">2/2<"},
        {{{"texts", texts()}, {"answerNum", 4}}, "", ">5/5<"},
        {{{"texts", texts()}, {"answerNum", 5}}, "", ">5/5<"},
        {{{"answerNum", 1e300}, {"totalNum", 1e300}}, "", ">2147483647/2147483647<"},
        {{{"texts", "nada"}, {"totalNum", 3}}, "", ">1/3<"},
    };
    for (const Row& r : rows) {
        pushQuiz(r.quiz);
        ASSERT_TRUE(isOpen()) << r.quiz.dump();
        EXPECT_TRUE(shows(r.progress)) << r.quiz.dump() << dyn();
        // An empty string in the row means that no question text is expected; the progress and the
        // buttons are still checked.
        if (*r.question) {
            EXPECT_TRUE(shows(r.question)) << dyn();
        }
        const std::string m = panel()->body();
        // The layout does not depend on the data: four line breaks and four answer buttons are
        // drawn even when the question or some of its answers are missing.
        EXPECT_EQ(occurrences(m, "<br"), 4) << m;
        EXPECT_EQ(occurrences(m, "data-act=\"ans\""), 4);
        EXPECT_FALSE(shows("Resposta")) << m;
    }
    pushQuiz({{"texts", texts()}});
    EXPECT_NE(panel()->body().find("D: &lt;quatro&gt;"), std::string::npos) << panel()->body();
}

// The replies here build on each other: a right answer, then replies that must be ignored, then
// the last answer. The quiz has two questions, so the second accepted reply ends it.
TEST_F(MazeQuizTest, AnAnswerGoesOnceAndItsReplyAdvancesTheQuiz) {
    ASSERT_NO_FATAL_FAILURE(openRun({{"actNum", 9}}));
    pushQuiz({{"texts", texts()}, {"totalNum", 2}, {"rightNum", 0}});
    // Not a letter of the buttons: nothing.
    for (const char* id : {"", "E", "a", "AB"}) panel()->action("ans", id);
    // An action name that the window does not know sends nothing, even with a valid letter. The
    // single call expected further down covers this and the wrong letters before it.
    panel()->action("answer", "A");
    answerNext("answerMazeQuestion", {{"answerNum", 1}, {"totalNum", 2}, {"rightNum", 1}, {"correct", true}});
    // Two clicks before the answer: one call.
    panel()->action("ans", "C");
    // This second click comes while the call for "C" is still waiting, so it is dropped, not
    // queued.
    panel()->action("ans", "B");
    settle("answerMazeQuestion");
    EXPECT_EQ(calls("answerMazeQuestion"), std::vector<json>({json::array({nullptr, {{"answer", "C"}}})}));
    EXPECT_TRUE(isOpen());
    std::string m = panel()->body();
    EXPECT_TRUE(shows("Segunda?")) << m;
    EXPECT_TRUE(shows(">2/2<")) << m;
    EXPECT_NE(m.find("color:#8fe0a0; text-align:center; font-weight:bold;"), std::string::npos) << m;
    EXPECT_TRUE(shows(">Resposta certa!<")) << m;
    EXPECT_TRUE(shows(">1<")) << m;

    // Replies without "answerNum" or failed calls change nothing.
    const json kept = maze::shared().quizData;
    // None of these has "answerNum", the field that makes a reply count. The first has "correct"
    // and still must not move the quiz on or change its result line.
    const json bad[] = {json{{"correct", true}}, json(true), json::array({1, 2})};
    for (const json& reply : bad) {
        answerNext("answerMazeQuestion", reply);
        act("ans", "A");
        settle("answerMazeQuestion");
        EXPECT_EQ(maze::shared().quizData, kept) << reply.dump();
        EXPECT_TRUE(shows(">Resposta certa!<"));
    }
    script("answerMazeQuestion", {{"ok", false}, {"error", "x"}, {"times", 1}});
    act("ans", "A");
    settle("answerMazeQuestion");
    EXPECT_EQ(maze::shared().quizData, kept);

    // The last answer closes the window even when wrong; a reply without
    // "rightNum" keeps the count.
    answerNext("answerMazeQuestion", json{{"_result", json::array({{{"answerNum", 2}, {"totalNum", 2}}})}});
    // The reply has no "correct", which is read as a wrong answer. "answerNum" has reached
    // "totalNum", 2 of 2, so the window closes.
    act("ans", "B");
    settle("answerMazeQuestion");
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(maze::shared().quizResult, "Resposta errada: -1 ação.");
    // The reply is merged into the quiz, not put in its place: "rightNum" is still the 1 of the
    // first answer while "answerNum" has moved to 2.
    EXPECT_EQ(maze::shared().quizData.value("rightNum", -1), 1);
    EXPECT_EQ(maze::shared().quizData.value("answerNum", -1), 2);
    // A new quiz starts without a result line.
    pushQuiz({{"texts", texts()}});
    EXPECT_TRUE(isOpen());
    EXPECT_FALSE(shows("Resposta"));
}

TEST_F(MazeQuizTest, AWrongAnswerIsShownInLightRed) {
    ASSERT_NO_FATAL_FAILURE(openRun({{"actNum", 9}}));
    pushQuiz({{"texts", texts()}});
    // "correct" must be the boolean true: the text "sim" counts as wrong. No total is given
    // either, so the progress falls back to 5 and reads 2/5.
    answerNext("answerMazeQuestion", {{"answerNum", 1}, {"rightNum", 0}, {"correct", "sim"}});
    act("ans", "D");
    settle("answerMazeQuestion");
    EXPECT_TRUE(isOpen());
    const std::string m = panel()->body();
    EXPECT_NE(m.find("color:#ff9d8f; text-align:center; font-weight:bold;"), std::string::npos) << m;
    EXPECT_EQ(m.find("color:#8fe0a0; text-align:center;"), std::string::npos) << m;
    EXPECT_NE(m.find(">Resposta errada: -1 ação.<"), std::string::npos) << m;
    EXPECT_TRUE(shows(">2/5<"));
}


// ---- shop ------------------------------------------------------------------------

class MazeShopTest : public MazeEventTest<ShopPanel> {
protected:
    MazeShopTest() : MazeEventTest("enigma-shop") {}
    // The two offers differ on purpose: the first has an icon and an amount of 3, the second has
    // no icon and an amount of 1. "goldBefore" is the original price and "goldAfter" the one to
    // pay.
    static json offers() {
        return {{"item1", {{"itemId", 30101}, {"sid", 71}, {"name", "Poção"}, {"n", 3}, {"icon", "3130010000001"},
                           {"goldBefore", 12000}, {"goldAfter", 6000}}},
                {"item2", {{"itemId", 30102}, {"sid", 72}, {"name", "Jade"}, {"n", 1}, {"goldBefore", 800},
                           {"goldAfter", 400}}}};
    }
    // The shop as its push opens it, the offer answered with `offer`.
    void openShop(const json& offer) {
        // An ASSERT in a helper returns only from that helper, so each nested call is wrapped to
        // stop here when it fails. The offer is scripted before the push because opening the shop
        // sends getMazeShopItem at once.
        ASSERT_NO_FATAL_FAILURE(openRun({{"actNum", 9}}));
        answerNext("getMazeShopItem", offer);
        push("showMazeShopPanel", json::array());
        ASSERT_TRUE(isOpen());
        settle("getMazeShopItem");
    }
};

TEST_F(MazeShopTest, TheOffersWithTheirPricesAndTheirQuestions) {
    // Until the offer arrives both cards say so.
    ASSERT_NO_FATAL_FAILURE(openRun({{"actNum", 9}}));
    script("getMazeShopItem", {{"ok", false}, {"error", "fora"}, {"times", 1}});
    // The push carries an offer of its own, and the cards still say that they are loading: what is
    // drawn comes from the reply to getMazeShopItem, not from the push.
    push("showMazeShopPanel", json::array({{{"item1", offers()["item1"]}}}));
    settle("getMazeShopItem");
    EXPECT_EQ(occurrences(dyn(), ">Carregando...<"), 2) << dyn();
    EXPECT_EQ(calls("getMazeShopItem"), std::vector<json>({json::array({nullptr})}));

    // The amount is written only when it is above one, so "Poção" with 3 gets "x3" and "Jade" with
    // 1 shows its bare name. Prices are grouped with dots, 12000 as 12.000.
    answerNext("getMazeShopItem", {{"_result", json::array({offers()})}});
    push("showMazeShopPanel", json::array());
    settle("getMazeShopItem");
    std::string m = panel()->body();
    EXPECT_TRUE(shows(">Poção x3<")) << m;
    EXPECT_TRUE(shows(">Jade<")) << m;
    EXPECT_NE(m.find("class=\"tx strike\" style=\"left:104.00dp; top:125.00dp; width:56.00dp; height:16.00dp; "
                     "font-size:11.5dp;\">12.000<"),
              std::string::npos)
        << m;
    EXPECT_NE(m.find("color:#7fff00; text-align:left; font-weight:bold; white-space:nowrap; overflow:hidden;\">6.000<"),
              std::string::npos)
        << m;
    // One coin for each price: two offers with an old and a new price each.
    EXPECT_EQ(occurrences(m, "web/fv-gold.png"), 4);
    EXPECT_EQ(occurrences(m, "<img src=\"/icon/"), 1) << m;  // the second offer has no icon
    EXPECT_EQ(occurrences(m, "class=\"bbtn\""), 4);

    // The question names the item and both prices; "Cancelar" buys nothing.
    act("buy", "1");
    EXPECT_EQ(modalMessage(*game), "Comprar Poção por 6.000 ouro (preço original 12.000)?");
    ASSERT_TRUE(clickModal(*game, "cancel"));
    // Gives a call sent by mistake the time to reach the service before the log is checked for
    // none. The other short waits before such checks do the same.
    wait(0.3);
    EXPECT_TRUE(calls("buyMazeShopItem").empty());
    act("buy", "1");
    ASSERT_TRUE(clickModal(*game, "go"));
    settle("buyMazeShopItem");
    // The purchase names both the offer's "sid" and its slot, counted from 1.
    EXPECT_EQ(calls("buyMazeShopItem"), std::vector<json>({json::array({nullptr, {{"sid", 71}, {"index", 1}}})}));
}

// A slot is marked by the slot number in the service's reply, not by the click. With the modal set
// to answer by itself, each "buy" that reaches the question goes on to the call.
TEST_F(MazeShopTest, BoughtSlotsAreOffAndBothBoughtCloseTheShop) {
    setEnv("QZ_MODAL_AUTO", "1");
    ASSERT_NO_FATAL_FAILURE(openShop(offers()));
    // Slots that do not exist or hold no offer buy nothing.
    for (const char* id : {"0", "3", "", "x", "99999999999"}) act("buy", id);
    answerNext("buyMazeShopItem", {{"_result", json::array({1})}});
    act("buy", "1");
    settle("buyMazeShopItem");
    EXPECT_TRUE(maze::shared().shopBought[1]);
    EXPECT_TRUE(isOpen());
    EXPECT_NE(panel()->body().find("class=\"bbtn off\" data-act=\"buy\" data-id=\"1\""), std::string::npos);
    // A bought slot asks nothing more.
    act("buy", "1");
    wait(0.3);
    EXPECT_EQ(calls("buyMazeShopItem").size(), 1u);
    // Results that name no slot, and a refused purchase, mark nothing.
    const std::pair<bool, json> bad[] = {{true, json(3)}, {true, json("2")}, {true, json::array({2, 2})},
                                         {true, json{{"index", 2}}}, {false, json(2)}};
    for (const auto& [ok, r] : bad) {
        // The refused purchase still carries the valid slot 2 as its result, which shows that the
        // failure is looked at before the result.
        if (ok) answerNext("buyMazeShopItem", r);
        else script("buyMazeShopItem", {{"ok", false}, {"result", r}, {"times", 1}});
        act("buy", "2");
        settle("buyMazeShopItem");
        EXPECT_FALSE(maze::shared().shopBought[2]) << r.dump();
        EXPECT_TRUE(isOpen()) << r.dump();
    }
    // A whole number sent as a floating one is accepted as slot 2. Slot 1 is already bought, so
    // this closes the shop.
    answerNext("buyMazeShopItem", 2.0);
    act("buy", "2");
    settle("buyMazeShopItem");
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(calls("buyMazeShopItem").back(), json::array({nullptr, {{"sid", 72}, {"index", 2}}}));
    // A new shop starts with nothing bought.
    answerNext("getMazeShopItem", offers());
    // The push itself clears the marks: they are checked before the new offer is waited for.
    push("showMazeShopPanel", json::array());
    EXPECT_FALSE(maze::shared().shopBought[1]);
    EXPECT_FALSE(maze::shared().shopBought[2]);
}

TEST_F(MazeShopTest, AnOfferMissingOrWithoutItemShowsADashAndCancelLeaves) {
    setEnv("QZ_MODAL_AUTO", "1");
    // The second offer's "itemId" is not a number, so the slot counts as empty: it shows a dash
    // instead of the name it was given, and its button buys nothing.
    ASSERT_NO_FATAL_FAILURE(openShop({{"item1", offers()["item1"]}, {"item2", {{"itemId", "x"}, {"name", "Nada"}}}}));
    EXPECT_EQ(occurrences(dyn(), ">-<"), 1) << dyn();
    EXPECT_FALSE(shows("Nada"));
    act("buy", "2");
    wait(0.3);
    EXPECT_TRUE(calls("buyMazeShopItem").empty());
    // Hostile offers are read with defaults; the shop stays as it was.
    const json before = maze::shared().shopData;
    for (const json& r : {json("nada"), json::array({1, 2}), json(nullptr)}) {
        answerNext("getMazeShopItem", r);
        // Calling opened() directly asks for the offer again without a push, so nothing but the
        // reply could change the stored shop.
        panel()->opened();
        settle("getMazeShopItem");
        EXPECT_EQ(maze::shared().shopData, before) << r.dump();
    }
    act("cancel", "2");
    EXPECT_FALSE(isOpen());
    settle("mazeShopCancel");
    // Leaving concerns the whole shop, so the slot number 2 from the button is not sent.
    EXPECT_EQ(calls("mazeShopCancel"), std::vector<json>({json::array({nullptr})}));
}

// ---- lottery ---------------------------------------------------------------------

class MazeLotTest : public MazeEventTest<LotPanel> {
protected:
    MazeLotTest() : MazeEventTest("enigma-lot") {}
    static json lottery() {
        // "items" is keyed by card, 1 to 5, and holds only the first and the last. "cost" is keyed
        // by the order of the discard: the first costs 5000 and the second 10000, whichever card
        // it is.
        return {{"items", {{"1", {{"icon", "3130010000001"}, {"n", 2}, {"name", "Poção"}}},
                           {"5", {{"icon", "3130010000005"}, {"n", 1}, {"name", "Moeda <rara>"}}}}},
                {"cost", {{"1", 5000}, {"2", 10000}}}};
    }
    // Unlike the shop, the lottery comes whole in its push, so no call has to be settled before
    // the cards can be checked.
    void openLot(const json& lot) {
        ASSERT_NO_FATAL_FAILURE(openRun({{"actNum", 9}}));
        push("showMazeLotteryPanel", json::array({lot}));
        ASSERT_TRUE(isOpen());
    }
};

TEST_F(MazeLotTest, CardsDiscardsAndTheirPrices) {
    ASSERT_NO_FATAL_FAILURE(openLot(lottery()));
    std::string m = panel()->body();
    // Five cards are drawn whatever the data holds, but only the two with an item get a slot. The
    // amount is written for the 2 and left out for the 1.
    EXPECT_EQ(occurrences(m, "UI_FUNC_000061"), 5) << m;
    EXPECT_EQ(occurrences(m, "class=\"slot\""), 2) << m;
    EXPECT_EQ(occurrences(m, "class=\"qt\">2<"), 1) << m;
    EXPECT_EQ(occurrences(m, "class=\"qt\""), 1) << m;
    EXPECT_NE(m.find(">Moeda &lt;rara&gt;<"), std::string::npos) << m;
    // Cards 2 to 4 hold nothing: their buttons are off.
    for (const char* id : {"2", "3", "4"})
        EXPECT_NE(m.find(std::string("class=\"bbtn off\" data-act=\"drop\" data-id=\"") + id + "\""),
                  std::string::npos)
            << id;
    EXPECT_NE(m.find("class=\"bbtn\" data-act=\"drop\" data-id=\"1\""), std::string::npos);
    EXPECT_TRUE(shows(">Descartar custa 5.000 ouro<"));

    act("drop", "5");
    EXPECT_EQ(modalMessage(*game), "Descartar esta carta por 5.000 ouro?");
    ASSERT_TRUE(clickModal(*game, "cancel"));
    wait(0.3);
    EXPECT_TRUE(calls("mazeDrop").empty());
    setEnv("QZ_MODAL_AUTO", "1");
    // The card marked as discarded is the one in the reply. Below, a click on card 5 is answered
    // with 3, and the count goes to 2 because card 3 is now gone as well.
    answerNext("mazeDrop", {{"_result", json::array({{{"index", 5}}})}});
    act("drop", "5");
    settle("mazeDrop");
    EXPECT_EQ(calls("mazeDrop"), std::vector<json>({json::array({nullptr, {{"index", 5}}})}));
    m = panel()->body();
    EXPECT_NE(m.find("opacity:0.35;"), std::string::npos) << m;
    EXPECT_EQ(m.find("Moeda"), std::string::npos) << m;
    // One discard is done, so the price shown is that of the second.
    EXPECT_TRUE(shows(">Descartar custa 10.000 ouro<"));
    // The off button of a discarded card still asks and sends: the service decides.
    answerNext("mazeDrop", {{"index", 3}});
    act("drop", "5");
    settle("mazeDrop");
    EXPECT_EQ(calls("mazeDrop").size(), 2u);
    EXPECT_EQ(maze::lotDropCount(), 2);
    // No price for the third discard: free.
    EXPECT_TRUE(shows(">Descartar custa 0 ouro<"));
}

TEST_F(MazeLotTest, TheLimitStopsDiscardsBeforeTheQuestion) {
    json lot = lottery();
    // Three discards are already done, so the next is the fourth. "cost" has no entry for it,
    // which makes it free, and it is also the last one the default limit of four allows.
    lot["drop"] = {{"1", 1}, {"2", 1}, {"3", 1}};
    setEnv("QZ_MODAL_AUTO", "1");
    ASSERT_NO_FATAL_FAILURE(openLot(lot));
    EXPECT_TRUE(shows(">Descartar custa 0 ouro<"));  // maxDrop missing: four discards
    answerNext("mazeDrop", {{"index", 4}});
    act("drop", "4");
    settle("mazeDrop");
    EXPECT_TRUE(shows(">Limite de descartes alcançado<")) << dyn();
    // At the limit all five buttons go off, including those of cards not discarded. A click then
    // gives only the message: the count of calls stays at one.
    EXPECT_EQ(occurrences(panel()->body(), "class=\"bbtn off\" data-act=\"drop\""), 5);
    act("drop", "5");
    EXPECT_EQ(toast(), "Limite de descartes alcançado.");
    wait(0.3);
    EXPECT_EQ(calls("mazeDrop").size(), 1u);
    // A limit of its own, held as a whole number.
    lot["drop"] = {{"1", 1}};
    // 1.9 is cut to 1, and one discard is already done, so the limit is reached as soon as the
    // window opens.
    lot["maxDrop"] = 1.9;
    push("showMazeLotteryPanel", json::array({lot}));
    EXPECT_TRUE(shows(">Limite de descartes alcançado<"));
}

// The draw and the discard read their replies by the same rule: an object whose "index" is a card
// from 1 to 5. A bare number, which the shop accepts as a slot, is refused here.
TEST_F(MazeLotTest, TheDrawFramesItsCardThenCloses) {
    setEnv("QZ_MODAL_AUTO", "1");
    ASSERT_NO_FATAL_FAILURE(openLot(lottery()));
    // Replies without a card on the table change nothing.
    for (const json& r : {json{{"index", 0}}, json{{"index", 6}}, json{{"index", 1e300}}, json{{"slot", 2}},
                          json(2), json("x")}) {
        answerNext("getMazeLottery", r);
        act("draw");
        settle("getMazeLottery");
        // Zero means that no card has been drawn, which is why cards are counted from 1.
        EXPECT_EQ(panel()->drawSlot, 0) << r.dump();
        answerNext("mazeDrop", r);
        panel()->action("drop", "1");
        settle("mazeDrop");
        EXPECT_EQ(maze::lotDropCount(), 0) << r.dump();
    }
    EXPECT_TRUE(isOpen());
    // Here "_result" holds the object directly, without the array of the other tests; both forms
    // are read.
    answerNext("getMazeLottery", {{"_result", {{"index", 2}}}});
    act("draw");
    settle("getMazeLottery");
    EXPECT_EQ(panel()->drawSlot, 2);
    const std::string m = panel()->body();
    EXPECT_NE(m.find("left:138.00dp; top:65.00dp; width:87.00dp; height:124.00dp; border: 2dp #ffe27a;"),
              std::string::npos)
        << m;
    EXPECT_EQ(occurrences(m, "class=\"bbtn off\""), 6) << m;  // every discard and the draw
    // Clicks while the card is shown send nothing more.
    const std::size_t draws = calls("getMazeLottery").size();
    act("draw");
    // The two waits bracket the closing: after 1.0 s the card must still be on show, and after 1.7
    // s in all the window must be gone.
    wait(1.0);
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(calls("getMazeLottery").size(), draws);
    wait(0.7);
    EXPECT_FALSE(isOpen());
    // Closing also clears the drawn card; if it stayed, the next lottery would open with a frame
    // on card 2 and its buttons off.
    EXPECT_EQ(panel()->drawSlot, 0);
    // Opened again for the next lottery: no frame.
    push("showMazeLotteryPanel", json::array({lottery()}));
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(panel()->body().find("#ffe27a"), std::string::npos);
}

// ---- rules and event list --------------------------------------------------------

class MazeRuleTest : public MazeEventTest<RulePanel> {
protected:
    MazeRuleTest() : MazeEventTest("enigma-rule") {}
};

// The number of actions is 25 until the chest's data is known, then the one that data gives. The
// test reads the text in both states.
TEST_F(MazeRuleTest, TheRulesNameTheActionsOfTheChestAndCloseByTheirButton) {
    ASSERT_NO_FATAL_FAILURE(openRun({{"actNum", 9}}));
    game->sysPanels["enigma-run"]->action("rule", "");
    frame(0);
    ASSERT_TRUE(isOpen());
    EXPECT_TRUE(shows("Cada pessoa tem 25 ações")) << dyn();
    EXPECT_EQ(occurrences(panel()->body(), "<br"), 5);
    EXPECT_NE(panel()->body().find("data-act=\"close\""), std::string::npos);
    // The chest's data names the actions.
    answerNext("getMazePreData", {{"preData", {{"level", 2}, {"actions", 1200}}}});
    game->openSysPanel("enigma");
    // "actions" is found at the top of chestData, so the "preData" wrapper of the reply is taken
    // off before it is stored. The rules are opened again only after this, when the new number is
    // in place.
    ASSERT_TRUE(pumpUntil([&] { return jsonNumOr(maze::shared().chestData, "actions", 0) == 1200; }));
    game->openSysPanel("enigma-rule");
    frame(0);
    EXPECT_TRUE(shows("Cada pessoa tem 1.200 ações")) << dyn();
    // An action the window does not know leaves it open; only "close" shuts it.
    act("ok");
    EXPECT_TRUE(isOpen());
    act("close");
    EXPECT_FALSE(isOpen());
}

class MazeEvtTest : public MazeEventTest<EvtPanel> {
protected:
    MazeEvtTest() : MazeEventTest("enigma-evt") {}
};

// Fourteen cells in two columns make seven rows. The first is at 52dp and the last at 424dp, which
// puts them 62dp apart.
TEST_F(MazeEvtTest, FourteenEventsInTwoColumnsWithTheFightsInRed) {
    ASSERT_NO_FATAL_FAILURE(openRun({{"actNum", 9}}));
    game->sysPanels["enigma-run"]->action("evt", "");
    frame(0);
    ASSERT_TRUE(isOpen());
    const std::string m = panel()->body();
    EXPECT_EQ(occurrences(m, "class=\"cb\""), 14);
    EXPECT_EQ(occurrences(m, "<img src=\"/icon/creature/NPC_CRE_001"), 14) << m;
    // The four red names and the ten white ones add up to the fourteen cells, so no cell has
    // another colour.
    EXPECT_EQ(occurrences(m, "color:#ff9d8f;"), 4) << m;
    EXPECT_EQ(occurrences(m, "color:#ffffff;"), 10) << m;
    // The first cell of each column, and the last row.
    EXPECT_NE(m.find("<div class=\"cb\" style=\"left:29.00dp; top:52.00dp;"), std::string::npos) << m;
    EXPECT_NE(m.find("<div class=\"cb\" style=\"left:304.00dp; top:52.00dp;"), std::string::npos) << m;
    EXPECT_NE(m.find("<div class=\"cb\" style=\"left:304.00dp; top:424.00dp;"), std::string::npos) << m;
    // Position 0 is the goddess, 13 the boss; the cells follow the table's order.
    const std::size_t goddess = m.find(">Deusa da sorte<"), dream = m.find(">Quarto dos sonhos<"),
                      boss = m.find(">BOSS<");
    // find() gives npos, the largest value, for a missing text. The two comparisons and the last
    // check together prove that all three names are there, and in this order.
    EXPECT_LT(goddess, dream);
    EXPECT_LT(dream, boss);
    EXPECT_NE(boss, std::string::npos);
    EXPECT_LT(m.find("NPC_CRE_001196"), m.find("NPC_CRE_001193"));
    EXPECT_LT(m.find("NPC_CRE_001187"), m.find("NPC_CRE_001188"));
    act("x");
    EXPECT_TRUE(isOpen());
    act("close");
    EXPECT_FALSE(isOpen());
}

}  // namespace
}  // namespace qz::test
