// Taking, handing in and giving up quests from the NPC dialog: the calls
// sent, the busy flag, the service's answers (say text first, then the
// result), lost answers, and the re-click that reopens the dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ModalClicks.h"
#include "tests/quests/npc/NpcDialogFixture.h"

namespace qz::test {
namespace {

// An accepted take does not edit the open page. The dialog remembers the qid, reloads the quests,
// clicks the NPC again and lets the info that follows choose the page.
TEST_F(NpcDialogTest, TakenQuestReopensOnItsPage) {
    openIara();
    act("hq", "8101");
    act("run");
    EXPECT_TRUE(quests().npcBusy);
    act("run");  // a second press while waiting sends nothing
    const std::vector<json> takes = calls("takeQuest");
    ASSERT_EQ(takes.size(), 1u);
    // The qid travels as text while the NPC id stays a number; comparing the whole array also pins
    // the leading null.
    EXPECT_EQ(takes[0], json::array({nullptr, "8101", kIara}));

    answer("takeQuest", {{"flag", true}}, "Missão aceita: Ervas da clareira.");
    EXPECT_FALSE(quests().npcBusy);
    EXPECT_TRUE(quests().npcOpen);
    // The result has taken the waiting say text and shown it as the toast, so nothing is left to
    // show it twice.
    EXPECT_TRUE(lastSay().empty());
    EXPECT_EQ(toast(), "Missão aceita: Ervas da clareira.");
    const std::vector<std::string> order = callOrder();
    // Guards the unsigned subtraction below, which would wrap around on a shorter log.
    ASSERT_GE(order.size(), 3u);
    // The quest reload must go out before the re-click. These are the third-last and second-last
    // calls; the last one is not checked here.
    EXPECT_EQ((std::vector<std::string>{order[order.size() - 3], order[order.size() - 2]}),
              (std::vector<std::string>{"initQuestManager", "clickNpc"}));
    EXPECT_EQ(calls("clickNpc").back(), json::array({nullptr, kIara}));

    // The refreshed info: the quest is running now, and its page shows.
    info(infoWith(kIara, "Mestra Iara", iaraQuests(103)));
    // Mode 0 is the page of a single quest. The remembered qid picks it from the refreshed list
    // and is then cleared, so it serves one info only.
    EXPECT_EQ(quests().npcMode, 0);
    EXPECT_EQ(selected().value("qid", 0), 8101);
    EXPECT_EQ(selected().value("state", 0), 103);
    EXPECT_TRUE(quests().npcFocusQid.empty());
}

// The remembered quest may be gone from the refreshed list. With other quests left the dialog
// falls back to mode 2, the menu; with an empty list it closes. The remembered qid is dropped
// either way.
TEST_F(NpcDialogTest, ReopenFallsBackToTheMenuOrCloses) {
    struct Case {
        const char* name;
        std::vector<json> after;
        bool open;
    };
    const Case cases[] = {
        {"the quest left the list: the menu", {quest(8103, 101, "Lenha")}, true},
        {"no quest left: closed", {}, false},
    };
    for (const Case& c : cases) {
        openIara();
        act("hq", "8101");
        act("run");
        answer("takeQuest", {{"flag", true}}, "");
        info(infoWith(kIara, "Mestra Iara", c.after));
        EXPECT_EQ(quests().npcOpen, c.open) << c.name;
        if (c.open) {
            EXPECT_EQ(quests().npcMode, 2) << c.name;
        }
        EXPECT_TRUE(quests().npcFocusQid.empty()) << c.name;
    }
}

// The same "run" act sends finishQuest instead of takeQuest when the quest's state is 104.
TEST_F(NpcDialogTest, HandInSetsTheCompletionSpeechAndBalloon) {
    openIara(104);
    act("hq", "8101");
    act("run");
    const std::vector<json> finishes = calls("finishQuest");
    ASSERT_EQ(finishes.size(), 1u);
    // Here s is the chosen reward, -1 for no choice, n the NPC and i the qid as text.
    EXPECT_EQ(finishes[0], json::array({nullptr, {{"s", -1}, {"n", kIara}, {"i", "8101"}}}));
    answer("finishQuest", {{"flag", true}}, "");
    EXPECT_EQ(quests().npcSpeech, "As ervas chegaram a tempo!");
    EXPECT_EQ(quests().npcBalloonText, "As ervas chegaram a tempo!");
    EXPECT_EQ(quests().npcBalloonNpcId, kIara);
    // The balloon's end is counted from the game time at the answer; no frame runs in between, so
    // the sum can be compared directly.
    EXPECT_DOUBLE_EQ(quests().npcBalloonUntil, game->gameTime + 6.5);
    // The refreshed info keeps the speech; the next plain one clears it.
    info(infoWith(kIara, "Mestra Iara", {quest(8103, 101, "Lenha")}));
    // The first info after a hand-in is the dialog's own refresh. Clearing the speech on it would
    // wipe the text before the player could read it.
    EXPECT_EQ(quests().npcSpeech, "As ervas chegaram a tempo!");
    EXPECT_EQ(quests().npcMode, 2);
    info(infoWith(kIara, "Mestra Iara", {quest(8103, 101, "Lenha")}));
    EXPECT_TRUE(quests().npcSpeech.empty());

    // A quest without a completion text gets the NPC's thanks.
    info(infoWith(kIara, "Mestra Iara", {quest(8107, 3, "Sem texto")}));
    // Raw state 3 is handed in just as 104 is. "open" takes the position in the list, where "hq"
    // takes a qid.
    act("open", "0");
    act("run");
    answer("finishQuest", {{"flag", true}}, "");
    EXPECT_EQ(quests().npcSpeech, "Muito bem! Obrigado pela ajuda.");
}

// A pick is demanded only when "at" is 2 and there is more than one reward item. With a single
// item, or with "at" 1, the request goes out with s as -1.
TEST_F(NpcDialogTest, ChoiceRewardMustBePickedBeforeHandingIn) {
    struct Case {
        const char* name;
        json extra;
        const char* pick;  // nullptr: none
        bool sent;
        // Compared only when the request is sent, so the 0 of the first case is never read.
        std::int64_t s;
    };
    const json two = json::array({{{"itemId", 20011}}, {{"itemId", 20012}}});
    const Case cases[] = {
        {"two items, nothing picked", {{"at", 2}, {"rewardItems", two}}, nullptr, false, 0},
        {"two items, one picked", {{"at", 2}, {"rewardItems", two}}, "20011", true, 20011},
        {"one item", {{"at", 2}, {"rewardItems", json::array({{{"itemId", 20011}}})}}, nullptr, true, -1},
        {"\"at\" 1", {{"at", 1}, {"rewardItems", two}}, nullptr, true, -1},
    };
    for (const Case& c : cases) {
        openIara();
        // Replaces the opened list with this one quest, so that position 0 below is certain to be
        // it.
        info(infoWith(kIara, "Mestra Iara", {quest(8104, 104, "Recompensa", c.extra)}));
        act("open", "0");
        if (c.pick) act("pick", c.pick);
        // Drops any message left from opening or from an earlier case, so the toast checked below
        // comes from this press.
        game->hud->toastText.clear();
        // The call log keeps growing from case to case, so each case counts from where it stood.
        const std::size_t before = calls("finishQuest").size();
        act("run");
        const std::vector<json> finishes = calls("finishQuest");
        ASSERT_EQ(finishes.size(), before + (c.sent ? 1 : 0)) << c.name;
        if (c.sent) {
            EXPECT_EQ(finishes.back()[1]["s"], c.s) << c.name;
            // The answer frees the busy flag; without it the next case's press could be swallowed
            // as a second one.
            answer("finishQuest", {{"flag", true}}, "");
        } else {
            EXPECT_EQ(toast(), "Por favor, selecione uma recompensa!") << c.name;
            EXPECT_FALSE(quests().npcBusy) << c.name;
        }
    }
}

// A refusal shows the service's words if there are any and a fixed message otherwise. A failed
// call counts as a refusal even when its value carries a true flag, so "ok" is judged before the
// flag.
TEST_F(NpcDialogTest, RefusedRequestsKeepTheDialogAndExplain) {
    struct Case {
        const char* name;
        const char* method;
        json value;
        const char* say;
        const char* toast;
        bool ok = true;  // false: the call itself failed (an error reply)
    };
    const Case cases[] = {
        {"take refused with the service's words", "takeQuest", {{"flag", false}}, "Nível insuficiente.",
         "Nível insuficiente."},
        {"take refused in silence", "takeQuest", {{"flag", false}}, "", "O servidor recusou a acao da missao."},
        {"hand-in refused in silence", "finishQuest", {{"flag", false}, {"x", 1}}, "",
         "O servidor recusou a acao da missao."},
        {"take failed by the service", "takeQuest", nullptr, "", "O servidor recusou a acao da missao.", false},
        {"hand-in failed with a flag that says yes", "finishQuest", {{"flag", true}}, "",
         "O servidor recusou a acao da missao.", false},
    };
    for (const Case& c : cases) {
        // The state decides which request "run" sends: 104 hands in, 102 takes.
        openIara(std::string(c.method) == "finishQuest" ? 104 : 102);
        act("hq", "8101");
        act("run");
        ASSERT_TRUE(quests().npcBusy) << c.name;
        if (c.ok) {
            answer(c.method, c.value, c.say);
        } else {
            // The failed reply is raised directly as an event, with no say text before it, so the
            // fixed message is due.
            game->handleEvent({"qz:rpcResult", json{{"method", c.method}, {"ok", false}, {"result", c.value}}});
        }
        EXPECT_FALSE(quests().npcBusy) << c.name;
        EXPECT_TRUE(calls("initQuestManager").empty()) << c.name << ": nothing was taken or handed in";
        EXPECT_TRUE(quests().npcFocusQid.empty()) << c.name;
        EXPECT_TRUE(quests().npcOpen) << c.name;
        // The quest's page stays up, so the player can press again once the cause is gone.
        EXPECT_EQ(quests().npcMode, 0) << c.name;
        EXPECT_EQ(toast(), c.toast) << c.name;
    }
}

// Nothing is sent until the modal's "go" is clicked. Unlike an accepted take, an accepted give-up
// closes the dialog instead of clicking the NPC again.
TEST_F(NpcDialogTest, GiveUpAsksFirstAndReportsTheOutcome) {
    openIara();
    // Novice quests cannot be given up.
    act("hq", "8105");
    act("cancel");
    EXPECT_FALSE(game->isModalOpen());

    info(infoWith(kIara, "Mestra Iara", {quest(8101, 103, "")}));
    act("open", "0");
    act("cancel");
    ASSERT_TRUE(game->isModalOpen());
    // The quest's name is empty here, so the label is built from its qid. The quotes arrive as
    // entities because the modal's message is markup.
    EXPECT_NE(modalMessage(*game).find("Desistir da missao &quot;Missao #8101&quot;? O progresso sera perdido."),
              std::string::npos)
        << modalMessage(*game);
    ASSERT_TRUE(clickModal(*game, "cancel"));
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_TRUE(calls("giveUpQuest").empty());

    act("cancel");
    ASSERT_TRUE(clickModal(*game, "go"));
    EXPECT_FALSE(game->isModalOpen());
    EXPECT_TRUE(quests().npcBusy);
    ASSERT_EQ(calls("giveUpQuest").size(), 1u);
    // Giving up names only the quest; no NPC id is sent.
    EXPECT_EQ(calls("giveUpQuest")[0], json::array({nullptr, "8101"}));
    // A bare false is a refusal.
    answer("giveUpQuest", false, "");
    EXPECT_EQ(toast(), "Nao foi possivel cancelar a missao.");
    EXPECT_TRUE(quests().npcOpen);
    // So is a call the service failed.
    act("cancel");
    ASSERT_TRUE(clickModal(*game, "go"));
    game->handleEvent({"qz:rpcResult", json{{"method", "giveUpQuest"}, {"ok", false}, {"result", nullptr}}});
    EXPECT_FALSE(quests().npcBusy);
    EXPECT_TRUE(quests().npcOpen);
    // Neither refusal has reloaded the quests, so the single reload counted at the end belongs to
    // the accepted give-up.
    EXPECT_TRUE(calls("initQuestManager").empty());

    act("cancel");
    ASSERT_TRUE(clickModal(*game, "go"));
    answer("giveUpQuest", {{"flag", true}}, "Você desistiu de Ervas.");
    EXPECT_FALSE(quests().npcBusy);
    EXPECT_FALSE(quests().npcOpen);
    EXPECT_EQ(toast(), "Você desistiu de Ervas.");
    EXPECT_EQ(calls("initQuestManager").size(), 1u);
}

// Results carry only a method name, so the dialog tells its own from another window's by whether
// it is waiting for one.
TEST_F(NpcDialogTest, ResultsOfOtherWindowsAndLostAnswers) {
    openIara();
    // A take sent by another window: the dialog is not waiting.
    say("Missão aceita pelo painel.");
    // The dialog is not busy, so it must leave both the result and the say text before it alone.
    result("takeQuest", {{"flag", true}});
    EXPECT_EQ(lastSay(), "Missão aceita pelo painel.") << "the say text is left for its owner";
    EXPECT_TRUE(calls("initQuestManager").empty());

    // The dialog's own take whose answer never comes: free to try again, no message.
    act("hq", "8101");
    act("run");
    game->hud->toastText.clear();
    // A lost answer is neither acceptance nor refusal: the busy flag falls, but no toast claims an
    // outcome.
    game->handleEvent({"qz:rpcNetFail", {{"method", "takeQuest"}}});
    EXPECT_FALSE(quests().npcBusy);
    EXPECT_TRUE(quests().npcDirty);
    EXPECT_TRUE(toast().empty()) << toast();
    act("run");
    // The second call proves the button works again; with the flag still up the press would have
    // been dropped.
    EXPECT_EQ(calls("takeQuest").size(), 2u);
}

// A click's result opens the NPC's own service only if no info came for that click and less than
// ten seconds have passed. Type 8 is the healer, whose service shows up as a set healAction.
TEST_F(NpcDialogTest, UnansweredClickOpensTheBuiltInServiceWithinTenSeconds) {
    pushNpc(5204, "Enfermeira Rosa", 440, 640, 8);
    // The service answers each click with nothing but its result.
    // Answered by an info: nothing more opens.
    game->clickNpc(5204);
    // The info arrives before the click's result, which marks the click as answered.
    info({{"npcId", 5204}, {"shopId", 7}, {"npcQuest", {{"list", {{"a", quest(1, 102, "Uma")}}}}}});
    ASSERT_EQ(calls("clickNpc").size(), 1u);
    stepUndrawn();
    EXPECT_FALSE(static_cast<bool>(game->characterState->healAction));
    EXPECT_TRUE(quests().npcOpen);

    // The result comes 10 s or more after the click: nothing opens.
    game->clickNpc(5204);
    // Makes sure the click really went out; otherwise an unset healAction below would prove
    // nothing.
    ASSERT_EQ(calls("clickNpc").size(), 2u);
    // Lets 10.5 seconds pass before the result is handled, just over the limit.
    stepUndrawn(10.5);
    EXPECT_FALSE(static_cast<bool>(game->characterState->healAction));

    // Within 10 s the nurse's own service opens.
    game->clickNpc(5204);
    ASSERT_EQ(calls("clickNpc").size(), 3u);
    stepUndrawn();
    // The opening case stands last because nothing here resets healAction, and a set one would
    // spoil the checks above.
    EXPECT_TRUE(static_cast<bool>(game->characterState->healAction));
}

TEST_F(NpcDialogTest, ReclickWithoutAFreshInfoClosesTheDialog) {
    openIara();
    act("hq", "8101");
    act("run");
    answer("takeQuest", {{"flag", true}}, "");
    // After the accepted take the dialog is waiting for the re-click's info, with the qid held for
    // it.
    ASSERT_EQ(quests().npcFocusQid, "8101");
    // The re-click's result arrives with no info before it.
    result("clickNpc", {{"ok", true}});
    // The result closes the wait: no info can still be expected for this click, so the qid is
    // dropped and the stale page is not left open.
    EXPECT_TRUE(quests().npcFocusQid.empty());
    EXPECT_FALSE(quests().npcOpen);
}

}  // namespace
}  // namespace qz::test
