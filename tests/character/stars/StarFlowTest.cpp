// The constellation practice flow: what the wheel's buttons send, the
// refusals, the finish check, and what each answer and the qualification
// push do to the constellation state.
#include "tests/character/stars/StarsFixture.h"

#include "inventory/InventoryState.h"

namespace qz::test {
namespace star_flow {

using stars_fixture::StarsTest;
using json = nlohmann::json;

using StarFlowTest = StarsTest;

// Two separate refusals are covered: constellation 4 is still running when 1 is chosen, then
// nothing is chosen at all. The second message relies on enter() leaving no selection behind from
// the first half.
TEST_F(StarFlowTest, StartRefusesWhileAnotherPractisesOrWithoutSelection) {
    enter({{"4", {{"tid", 37}, {"finishDate", future()}}}});
    act("star", "1");
    act("s-up");
    EXPECT_NE(message().find("Já existem constelações sendo atualizadas"), std::string::npos) << message();
    answer("go");

    enter(json::object());
    act("s-up");
    EXPECT_NE(message().find("Você não escolheu atualizar a constelação"), std::string::npos) << message();
    EXPECT_TRUE(calls("beginStarLvUp").empty());
}

// Level ids run in blocks of twelve, so constellation t at level n has id (t - 1) * 12 + n.
// Constellation 2 at level 0 therefore asks for (2 - 1) * 12 + 1 = 13, and 144 is the last level
// of constellation 12, which has no successor.
TEST_F(StarFlowTest, StartSendsTheNextLevelIdAndSelectionIsClamped) {
    enter({{"12", {{"tid", 144}}}});
    act("star", "2");  // level 0: its level-1 id
    act("s-up");
    act("star", "40");  // held to 12, which is at level 12: id 0, the service decides
    EXPECT_EQ(cs().starSel, 12);
    act("s-up");
    // The lower end is held too: -3 selects 1, just as 40 selected 12.
    act("star", "-3");
    EXPECT_EQ(cs().starSel, 1);
    const std::vector<json> sent = calls("beginStarLvUp");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], json::array({nullptr, 13}));
    EXPECT_EQ(sent[1], json::array({nullptr, 0}));
}

// Cancelling depends on whether the selected constellation is the one that runs. If another one
// runs, the toast names the selected one with its own level: id 50 is constellation 5 at level 50
// - 48 = 2, and a missing entry reads as level 0.
TEST_F(StarFlowTest, CancelNamesTheSelectedLevelOrAsksAboutTheRunningOne) {
    struct Case {
        const char* label;
        json stars;
        const char* selected;
        const char* toast;     // expected toast, or nullptr when a question is expected
        const char* question;
    };
    // The blank after the opening quote in the two Leão toasts belongs to the name as the level
    // table stores it. The running case has to stay last, because the code after the loop answers
    // the question it leaves open.
    const std::vector<Case> cases = {
        {"nothing runs", {{"5", {{"tid", 50}}}}, "5", "Nenhuma constelação sendo praticada", nullptr},
        {"another runs, level 2", {{"2", {{"tid", 14}, {"finishDate", future()}}}, {"5", {{"tid", 50}}}}, "5",
         "' Leão Lv.2'não práticado，Não é possível cancelar a prática", nullptr},
        {"another runs, level 0", {{"2", {{"tid", 14}, {"finishDate", future()}}}}, "5",
         "' Leão Lv.0'não práticado，Não é possível cancelar a prática", nullptr},
        {"the running one", {{"2", {{"tid", 15}, {"finishDate", future()}}}}, "2", nullptr,
         "Ok para cancelar'Tou' A prática disso?"},
    };
    for (const Case& c : cases) {
        enter(c.stars);
        act("star", c.selected);
        act("s-cancel");
        if (c.toast) {
            EXPECT_EQ(toast(), c.toast) << c.label;
        }
        if (c.question) {
            EXPECT_NE(message().find(c.question), std::string::npos) << c.label << ": " << message();
        }
    }
    answer("cancel");  // "Não" sends nothing
    EXPECT_TRUE(calls("cancelStarLvUp").empty());
    act("s-cancel");
    // If the answer read the current selection again, the call below would carry 7 instead of 2.
    act("star", "7");  // a later selection does not change the question already asked
    answer("go");
    const std::vector<json> sent = calls("cancelStarLvUp");
    ASSERT_EQ(sent.size(), 1u);
    // Cancelling sends the constellation number 2, not its level id 15; beginStarLvUp by contrast
    // sends a level id.
    EXPECT_EQ(sent[0], json::array({nullptr, 2}));
}

// Two constellations are already past their end, yet a single request goes out. starFinishBusy
// blocks repeats while it is unanswered, and an empty answer clears that flag but starts a waiting
// time, so the ticks do not flood the service.
TEST_F(StarFlowTest, FinishIsAskedOnceUntilAnsweredAndHeldBackAfterAnEmptyAnswer) {
    enter({{"3", {{"tid", 26}, {"finishDate", past()}}}, {"6", {{"tid", 61}, {"finishDate", past()}}}});
    game->characterTick();
    game->characterTick();  // the request is in flight: no second one
    std::vector<json> sent = calls("finishStarLvUp");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], json::array({nullptr, 3}));  // the lowest constellation first

    result("finishStarLvUp", json::object());  // not finished yet: wait 3 s of game time
    EXPECT_FALSE(cs().starFinishBusy);
    game->characterTick();
    EXPECT_EQ(calls("finishStarLvUp").size(), 1u);
    // Four frames of one second each carry the game clock beyond the 3 s wait, so the next tick
    // may ask again.
    for (int i = 0; i < 4; ++i) frame(1.0);
    game->characterTick();
    EXPECT_EQ(calls("finishStarLvUp").size(), 2u);

    // Neither entry carries a finishDate any more, so the whole state has stopped running and the
    // tick below finds nothing to ask for.
    result("finishStarLvUp", {{"3", {{"tid", 27}}}, {"6", {{"tid", 62}}}});
    EXPECT_EQ(toast(), "Absorva o poder das estrelas para completar");
    EXPECT_EQ(cs().starsData["3"]["tid"], 27);
    EXPECT_FALSE(cs().starFinishBusy);
    game->characterTick();
    EXPECT_EQ(calls("finishStarLvUp").size(), 2u);  // nothing runs any more
}

// Start and cancel answers are the state itself, while a speed-up answer wraps it in "d". In both
// forms only a non-empty object replaces the state; an empty object, a boolean, an array or a text
// leaves the old one in place.
TEST_F(StarFlowTest, AnswersReplaceTheStateOnlyWhenTheyCarryOne) {
    enter({{"1", {{"tid", 1}}}});
    struct Case {
        const char* method;
        json result;
        bool ok;
        bool replaces;
    };
    const json state = {{"1", {{"tid", 2}}}};
    const std::vector<Case> cases = {
        {"beginStarLvUp", state, true, true},
        {"cancelStarLvUp", state, true, true},
        {"beginStarLvUp", json::object(), true, false},
        {"beginStarLvUp", false, true, false},
        {"cancelStarLvUp", json::array({1}), true, false},
        {"beginStarLvUp", {{"message", "falhou"}}, false, false},  // a failed call carries no state
        {"speedUpStarLvUp", {{"d", state}}, true, true},
        {"speedUpStarLvUp", {{"x", 1}}, true, false},
        {"speedUpStarLvUp", {{"d", "texto"}}, true, false},
        {"speedUpStarLvUp", {{"d", json::object()}}, true, false},
    };
    for (const Case& c : cases) {
        // Entering again puts id 1 back, so a replacement made by one case cannot make the next
        // one look successful.
        enter({{"1", {{"tid", 1}}}});
        result(c.method, c.result, c.ok);
        EXPECT_EQ(cs().starsData == state, c.replaces) << c.method << " " << c.result.dump();
    }
    // A speed-up answer of any shape reloads the bag.
    EXPECT_TRUE(game->inventoryState->inventoryReloadPending);
}

// The outcome and the call's own result are two messages. The push leaves its outcome in
// starAddResult, and the result that follows shows the toast, merges the entry and clears the
// field, so an outcome is used once.
TEST_F(StarFlowTest, QualificationOutcomeArrivesAsAPushBeforeItsResult) {
    enter({{"2", {{"tid", 14}, {"addition", 1}}}});
    // "t" names the constellation, "d" is its new entry and "f" tells success (1) from failure
    // (0).
    push("onAddStarAddition", json::array({{{"f", 1}, {"d", {{"tid", 14}, {"addition", 1.5}}}, {"t", 2}}}));
    result("addStarAddition", {{"ok", true}});
    EXPECT_EQ(toast(), "melhorar o sucesso da qualificação");
    EXPECT_EQ(cs().starsData["2"]["addition"], 1.5);
    EXPECT_TRUE(cs().starAddResult.is_null());

    push("onAddStarAddition", json::array({{{"f", 0}, {"d", {{"addition", 9}}}, {"t", 2}}}));
    result("addStarAddition", {{"ok", true}});
    EXPECT_EQ(toast(), "Capacidade de atualização falhou");
    // After a failure the entry in "d" is not taken over: the 9 is dropped and 1.5 stays.
    EXPECT_EQ(cs().starsData["2"]["addition"], 1.5);

    // Malformed pushes are ignored; an outcome naming no valid constellation changes nothing.
    for (const json& bad : {json("x"), json::array(), json::array({7}), json::object()}) push("onAddStarAddition", bad);
    EXPECT_TRUE(cs().starAddResult.is_null());
    // 99 lies outside 1 to 12, so even a successful outcome must not add a key "99" to the state.
    push("onAddStarAddition", json::array({{{"f", 1}, {"d", {{"addition", 3}}}, {"t", 99}}}));
    result("addStarAddition", nullptr);
    EXPECT_EQ(cs().starsData.size(), 1u);
}

// The first answer is marked as failed and must not touch the multipliers. The second doubles
// constellation 9, whose level 1 gives 200, so the tooltip reads 200 * 2 = 400.
TEST_F(StarFlowTest, EffectListAnswerSetsTheMultipliers) {
    enter(json::object());
    result("getStarEffect", {{"list", json::array({{{"starType", 9}, {"mult", 2}}})}}, false);
    EXPECT_EQ(game->starTooltip(9).find("aumentar 400"), std::string::npos);
    result("getStarEffect", {{"list", json::array({{{"starType", 9}, {"mult", 2}}})}});
    EXPECT_NE(game->starTooltip(9).find("Mogong aumentar 400"), std::string::npos) << game->starTooltip(9);
    // The multipliers are shared by the whole program and outlive this test, so constellation 9
    // goes back to 1 here.
    result("getStarEffect", {{"list", json::array({{{"starType", 9}, {"mult", 1}}})}});
}

}  // namespace star_flow
}  // namespace qz::test
