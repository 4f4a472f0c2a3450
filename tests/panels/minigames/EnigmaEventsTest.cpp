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
#include "tests/panels/growth/SignedInPanel.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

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
    void SetUp() override {
        Base::SetUp();
        if (this->HasFatalFailure()) return;
        this->service.control(R"({"op": "minigames-reset"})");
        runWorldResetHooks();
    }
    // The run window on the service's answer `run`, then the push.
    void openRun(const json& run) {
        this->answerNext("getMazeData", run);
        this->game->openSysPanel("enigma-run");
        ASSERT_TRUE(this->pumpUntil([&] { return maze::shared().runData.is_object(); }));
    }
    bool isOpen() { return this->panel() && this->panel()->open; }
};

// ---- discovery -------------------------------------------------------------------

class MazeDiscTest : public MazeEventTest<DiscPanel> {
protected:
    MazeDiscTest() : MazeEventTest("enigma-disc") {}
};

TEST(MazeDiscEvents, NamesAndEffectsByTypeHeldToTheTable) {
    const std::pair<int, const char*> rows[] = {
        {1, "Magia pulsante"}, {8, "Desconto Boutique"}, {14, "Desafio BOSS"}, {15, "Desafio BOSS"},
        {2000000, "Desafio BOSS"}, {0, ""}, {-3, ""},
    };
    for (const auto& [type, name] : rows) EXPECT_STREQ(maze::discName(type), name) << type;
    EXPECT_STREQ(maze::discEffect(-1), "");
    EXPECT_STREQ(maze::discEffect(5),
                 "Você encontrou um poço da vida: a água doce restaura 20% da sua vida e da do seu mascote.");
}

TEST_F(MazeDiscTest, ThePushNamesTheEventAndOpensTheWindow) {
    ASSERT_NO_FATAL_FAILURE(openRun({{"actNum", 9}, {"skipNum", 1}}));
    struct Row {
        json type;
        bool opens;
        const char* name;
    };
    const Row rows[] = {
        {9, true, "Cofre do tesouro aberto"}, {2.7, true, "Quarto vazio dos sonhos"}, {15, true, "Desafio BOSS"},
        {1e300, false, ""}, {0, false, ""}, {"x", false, ""}, {-4, false, ""},
    };
    for (const Row& r : rows) {
        if (isOpen()) act("ok");  // the previous event answered
        push("showMazeDiscPanel", json::array({{{"type", r.type}}}));
        EXPECT_EQ(isOpen(), r.opens) << r.type.dump();
        if (!r.opens) continue;
        EXPECT_TRUE(shows(std::string("Nome do evento: ") + r.name)) << dyn();
        EXPECT_TRUE(shows(std::string("Efeito do evento: "))) << dyn();
        EXPECT_EQ(occurrences(dyn(), "class=\"rbtn\""), 2);
    }
}

TEST_F(MazeDiscTest, IgnoringNeedsAJumpAndConfirmingSendsAtOnce) {
    struct Row {
        json run;
        bool skips;
    };
    const Row rows[] = {
        {{{"actNum", 9}}, false},
        {{{"actNum", 9}, {"skipNum", 0}}, false},
        {{{"actNum", 9}, {"skipNum", -2}}, false},
        {{{"actNum", 9}, {"skipNum", "nada"}}, false},
        {{{"actNum", 9}, {"skipNum", 1}}, true},
    };
    std::size_t skips = 0;
    for (const Row& r : rows) {
        ASSERT_NO_FATAL_FAILURE(openRun(r.run));
        push("showMazeDiscPanel", json::array({{{"type", 4}}}));
        ASSERT_TRUE(isOpen());
        act("skip");
        if (r.skips) {
            ++skips;
            EXPECT_FALSE(isOpen()) << r.run.dump();
            settle("mazeSkip");
        } else {
            EXPECT_TRUE(isOpen()) << r.run.dump();
            EXPECT_EQ(toast(), "Você não tem saltos. Use o + do painel para comprar (5 ouro).");
        }
        EXPECT_EQ(calls("mazeSkip").size(), skips) << r.run.dump();
        act("ok");
        EXPECT_FALSE(isOpen());
        settle("mazeConfirm");
    }
    EXPECT_EQ(calls("mazeSkip"), std::vector<json>({json::array({nullptr})}));
    EXPECT_EQ(calls("mazeConfirm").size(), 5u);
    for (const json& c : calls("mazeConfirm")) EXPECT_EQ(c, json::array({nullptr}));
}

TEST_F(MazeDiscTest, OnlyARunStateInTheReplyReplacesTheRun) {
    ASSERT_NO_FATAL_FAILURE(openRun({{"actNum", 9}, {"skipNum", 1}}));
    const json before = maze::shared().runData;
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
    script("mazeSkip", {{"ok", false}, {"error", "recusado"}, {"times", 1}});
    act("skip");
    settle("mazeSkip");
    EXPECT_EQ(maze::shared().runData, before);
    // Wrapped in "_result" and a one-element array, it is the run.
    push("showMazeDiscPanel", json::array({{{"type", 4}}}));
    answerNext("mazeConfirm", json{{"_result", json::array({{{"actNum", 2}, {"skipNum", 0}}})}});
    act("ok");
    settle("mazeConfirm");
    EXPECT_EQ(maze::shared().runData, json({{"actNum", 2}, {"skipNum", 0}}));
}

// ---- quiz ------------------------------------------------------------------------

class MazeQuizTest : public MazeEventTest<QuizPanel> {
protected:
    MazeQuizTest() : MazeEventTest("enigma-quiz") {}
    static json texts() {
        return {{"0", {{"t", "Primeira?"}, {"a", "um"}, {"b", "dois"}, {"c", "três"}, {"d", "<quatro>"}}},
                {"1", {{"t", "Segunda?"}, {"a", "sim"}, {"b", "não"}}}};
    }
    void pushQuiz(const json& quiz) { push("showMazeQuestionPanel", json::array({quiz})); }
};

TEST_F(MazeQuizTest, TheQuestionOnScreenAndTheProgress) {
    ASSERT_NO_FATAL_FAILURE(openRun({{"actNum", 9}}));
    struct Row {
        json quiz;
        const char* question;
        const char* progress;
    };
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
        if (*r.question) EXPECT_TRUE(shows(r.question)) << dyn();
        const std::string m = panel()->body();
        EXPECT_EQ(occurrences(m, "<br"), 4) << m;
        EXPECT_EQ(occurrences(m, "data-act=\"ans\""), 4);
        EXPECT_FALSE(shows("Resposta")) << m;
    }
    pushQuiz({{"texts", texts()}});
    EXPECT_NE(panel()->body().find("D: &lt;quatro&gt;"), std::string::npos) << panel()->body();
}

TEST_F(MazeQuizTest, AnAnswerGoesOnceAndItsReplyAdvancesTheQuiz) {
    ASSERT_NO_FATAL_FAILURE(openRun({{"actNum", 9}}));
    pushQuiz({{"texts", texts()}, {"totalNum", 2}, {"rightNum", 0}});
    // Not a letter of the buttons: nothing.
    for (const char* id : {"", "E", "a", "AB"}) panel()->action("ans", id);
    panel()->action("answer", "A");
    answerNext("answerMazeQuestion", {{"answerNum", 1}, {"totalNum", 2}, {"rightNum", 1}, {"correct", true}});
    // Two clicks before the answer: one call.
    panel()->action("ans", "C");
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
    act("ans", "B");
    settle("answerMazeQuestion");
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(maze::shared().quizResult, "Resposta errada: -1 ação.");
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

}  // namespace
}  // namespace qz::test
