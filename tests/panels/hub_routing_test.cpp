// Events and remote-call results on their way to the panels, and the
// repeat suppression of a panel's own calls.
#include "HubFixture.h"
#include "hud/HudState.h"
#include "panels/farm/FarmState.h"
#include "panels/vip/VipState.h"
#include "quests/QuestsState.h"

using nlohmann::json;
using qz::NetEvent;
using qz::test::panelLog;
using Log = std::vector<std::string>;

namespace {

// Sends events and remote-call results through the game object and checks which panels they reach,
// mostly by comparing the shared panel log line by line. Each test starts with three created
// panels and an empty log; the remaining keys are registered but not created, so a test can see an
// event create or open them. Time passes only when a test assigns gameTime, and the marks that
// suppress repeated calls are measured against it. Panels record what they were given in the log
// and in their own fields, such as rpcCooldown and ownReplies, so a delivery and its bookkeeping
// can be checked separately.
class HubRoutingTest : public qz::test::HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        for (const char* key : {"alpha", "beta", "gamma", "time-cards", "questioning", "world-boss", "competicao",
                                "training-formation", "gather", "mining", "roleta", "dye", "wing-color",
                                "castle-war", "marriage", "brotherhood", "brave-battlefield", "harvest"})
            registerPanel(key);
        // The creation order differs from the key order, so the alpha, beta, gamma sequences
        // expected below cannot come from the order of creation.
        for (const char* key : {"gamma", "alpha", "beta"}) ASSERT_TRUE(game_->preloadSysPanel(key));
        // Preloading writes its own lines to the log, which would break the tests that compare the
        // whole log.
        panelLog().clear();
    }
    // The payload is handed over twice, inside the event and as a separate argument. Text that is
    // not valid JSON would throw in json::parse here, before the hub is reached, so even the
    // malformed payloads below are well-formed JSON of an unexpected shape.
    void send(const std::string& name, const std::string& payload) {
        game_->sysPanelsEvent(NetEvent{name, json::parse(payload)}, json::parse(payload));
    }
    // Matches the text anywhere in a line, not just at its start. One test relies on this by
    // asking for ":opened" to catch the line of whichever panel wrote it.
    Log linesOf(const std::string& prefix) {
        Log out;
        for (const std::string& l : panelLog())
            if (l.find(prefix) != std::string::npos) out.push_back(l);
        return out;
    }
};

// Gamma calls before alpha, yet alpha is logged first, so delivery follows the keys and not the
// order of the calls. Beta made no call and must get no line.
TEST_F(HubRoutingTest, ResultGoesOnlyToTheWaitingPanelsInKeyOrder) {
    game_->gameTime = 50.0;
    panel("gamma")->sendRpc("timeCardClaim", json::array({nullptr}));
    panel("alpha")->sendRpc("timeCardClaim", json::array({nullptr}));
    EXPECT_TRUE(panel("alpha")->rpcPending("timeCardClaim"));
    game_->sysPanelsRpcResult("timeCardClaim", true, json{{"_result", json::array({json{{"x", 1}}})}});
    EXPECT_EQ(panelLog(), (Log{"alpha:rpc:timeCardClaim:ok", "gamma:rpc:timeCardClaim:ok"}));
    // count() is checked rather than rpcPending() because an expired mark is not pending either.
    // Here the entry itself has to be gone.
    EXPECT_FALSE(panel("alpha")->rpcCooldown.count("timeCardClaim"));
    EXPECT_FALSE(panel("gamma")->rpcCooldown.count("timeCardClaim"));
    // Delivered as received, not unwrapped.
    EXPECT_EQ(panel("alpha")->lastResult, (json{{"_result", json::array({json{{"x", 1}}})}}));
}

// The mark set at 1.0 runs out long before 500, but its entry stays in the map, and routing goes
// by the entry. If expiry ended the wait, the result would count as unclaimed and alpha and gamma
// would log it too.
TEST_F(HubRoutingTest, ExpiredMarkStillCountsAsWaiting) {
    game_->gameTime = 1.0;
    panel("beta")->sendRpc("bankToBag", json::array({nullptr}));
    game_->gameTime = 500.0;
    EXPECT_FALSE(panel("beta")->rpcPending("bankToBag"));
    game_->sysPanelsRpcResult("bankToBag", false, json());
    EXPECT_EQ(panelLog(), Log{"beta:rpc:bankToBag:fail"});
}

// No panel has sent getMailCount, so nobody is waiting and the result is broadcast. The flag is
// set directly because openSysPanel would add an "opened" line to the log.
TEST_F(HubRoutingTest, UnclaimedResultReachesEveryPanelInKeyOrder) {
    panel("beta")->open = true;  // open or closed makes no difference
    game_->sysPanelsRpcResult("getMailCount", true, json::object());
    EXPECT_EQ(panelLog(), (Log{"alpha:rpc:getMailCount:ok", "beta:rpc:getMailCount:ok", "gamma:rpc:getMailCount:ok"}));
}

// A state-changing call leaves a mark of now plus 10 seconds: sent at 100, it blocks alpha until
// 110. Beta calls at 105 and gets 115 in its own map. The result removes alpha's mark, so its next
// call at 105 goes out and is marked 115.
TEST_F(HubRoutingTest, RepeatSuppressionIsPerPanelAndEndsWithTheRoutedResult) {
    game_->gameTime = 100.0;
    auto* alpha = panel("alpha");
    alpha->sendRpc("timeCardClaim", json::array({nullptr}));
    EXPECT_DOUBLE_EQ(alpha->rpcCooldown.at("timeCardClaim"), 110.0);
    alpha->sendRpc("timeCardClaim", json::array({nullptr}));  // dropped, mark unchanged
    game_->gameTime = 105.0;
    // Still within the 10 seconds. Had this call gone out, the mark would have moved to 115.
    alpha->sendRpc("timeCardClaim", json::array({nullptr}));
    EXPECT_DOUBLE_EQ(alpha->rpcCooldown.at("timeCardClaim"), 110.0);
    panel("beta")->sendRpc("timeCardClaim", json::array({nullptr}));  // another panel: its own map
    EXPECT_DOUBLE_EQ(panel("beta")->rpcCooldown.at("timeCardClaim"), 115.0);
    game_->sysPanelsRpcResult("timeCardClaim", true, json());
    EXPECT_FALSE(alpha->rpcPending("timeCardClaim"));
    alpha->sendRpc("timeCardClaim", json::array({nullptr}));  // goes out at once
    EXPECT_DOUBLE_EQ(alpha->rpcCooldown.at("timeCardClaim"), 115.0);
    // getMailCount leaves no mark however often it is sent, so repeats of it are not suppressed.
    for (int i = 0; i < 3; ++i) alpha->sendRpc("getMailCount", json::array({nullptr}));
    EXPECT_FALSE(alpha->rpcCooldown.count("getMailCount"));
    EXPECT_FALSE(alpha->rpcPending("getMailCount"));
}

// A call that fails in transport gets no result that could clear its mark, so the method is
// cleared by name on the panels holding it. The bankToBag mark on beta shows that other methods
// are left alone.
TEST_F(HubRoutingTest, TransportFailureClearsTheMethodOnEveryPanel) {
    game_->gameTime = 10.0;
    panel("alpha")->sendRpc("timeCardClaim", json());
    panel("beta")->sendRpc("timeCardClaim", json());
    panel("beta")->sendRpc("bankToBag", json());
    game_->clearPanelRpcPending("timeCardClaim");
    EXPECT_FALSE(panel("alpha")->rpcCooldown.count("timeCardClaim"));
    EXPECT_FALSE(panel("beta")->rpcCooldown.count("timeCardClaim"));
    EXPECT_TRUE(panel("beta")->rpcPending("bankToBag"));
    // Through the game's own failure event as well.
    panel("gamma")->sendRpc("timeCardClaim", json());
    game_->handleEvent(NetEvent{"qz:rpcNetFail", json{{"method", "timeCardClaim"}}});
    EXPECT_FALSE(panel("gamma")->rpcCooldown.count("timeCardClaim"));
}

// Results carry no sender, so each panel counts its own unanswered calls. Beta sends two and three
// results arrive: the first two use up the count and are its own, the third is not.
TEST_F(HubRoutingTest, EachPanelTellsRepliesToItsOwnCallsFromOthers) {
    using Own = std::vector<bool>;
    game_->gameTime = 30.0;
    auto* alpha = panel("alpha");
    auto* beta = panel("beta");
    auto* gamma = panel("gamma");
    // A read-only reply reaches everyone; only the sender owns it, once per call sent.
    beta->sendRpc("getMailCount", json::array({nullptr}));
    beta->sendRpc("getMailCount", json::array({nullptr}));
    for (int i = 0; i < 3; ++i) game_->sysPanelsRpcResult("getMailCount", true, json::object());
    EXPECT_EQ(alpha->ownReplies, (Own{false, false, false}));
    EXPECT_EQ(beta->ownReplies, (Own{true, true, false}));
    EXPECT_EQ(gamma->ownReplies, (Own{false, false, false}));
    // A routed state-changing reply is the waiting panel's own, failed or not.
    gamma->sendRpc("bankToBag", json::array({nullptr}));
    game_->sysPanelsRpcResult("bankToBag", false, json());
    EXPECT_EQ(gamma->ownReplies.back(), true);
    // Three broadcast replies plus this routed one make four, while alpha stays at three.
    EXPECT_EQ(gamma->ownReplies.size(), 4u);
    EXPECT_EQ(alpha->ownReplies.size(), 3u) << "routed to the waiting panel only";
    // A call lost in transport leaves nothing to own.
    alpha->sendRpc("getVipShopConfig", json::array({nullptr}));
    game_->clearPanelRpcPending("getVipShopConfig");
    // With the count already cleared, this result is a broadcast that alpha receives as somebody
    // else's.
    game_->sysPanelsRpcResult("getVipShopConfig", true, json::object());
    EXPECT_EQ(alpha->ownReplies.back(), false);
    // Outside rpc() nothing is marked.
    EXPECT_FALSE(alpha->replyIsOwn || beta->replyIsOwn || gamma->replyIsOwn);
    EXPECT_TRUE(alpha->callsAwaiting.empty() && beta->callsAwaiting.empty() && gamma->callsAwaiting.empty());
}

TEST_F(HubRoutingTest, EveryEventReachesEveryCreatedPanelInKeyOrder) {
    send("onSay", R"([{"text": "oi"}])");
    EXPECT_EQ(panelLog(), (Log{"alpha:event:onSay", "beta:event:onSay", "gamma:event:onSay"}));
}

TEST_F(HubRoutingTest, TimeCardHint) {
    game_->gameTime = 20.0;
    send("onTimeCardHint", "{}");
    // The hint lasts 1800 seconds from the event: 20 + 1800 = 1820. It is set even without a
    // welcome, while the panel is created only with one.
    EXPECT_DOUBLE_EQ(game_->vipState->timeCardHintUntil, 1820.0);
    EXPECT_FALSE(game_->sysPanels.count("time-cards"));
    send("onTimeCardHint", R"([{"welcome": true}])");
    EXPECT_TRUE(isOpen("time-cards"));
    // The panel opened by the row receives the same event.
    EXPECT_EQ(linesOf("time-cards:"), (Log{"time-cards:opened", "time-cards:event:onTimeCardHint"}));
}

TEST_F(HubRoutingTest, TimeCardHintReadsAWelcomeOfAnyTypeAsAFlag) {
    // Values that do not say yes leave the window shut and reach the panels;
    // the last one, a 1, opens it.
    const char* const payloads[] = {R"([{"welcome": 0}])", R"([{"welcome": "sim"}])", R"([{"welcome": [true]}])",
                                    R"([{"welcome": null}])", R"({"welcome": 1})"};
    for (const char* payload : payloads) {
        SCOPED_TRACE(payload);
        // Compares pointers, not text: payload is a copy of the array element, so it equals the
        // last element only on the last pass. The opening payload has to stay last, since nothing
        // in the loop closes the panel again.
        const bool last = payload == payloads[std::size(payloads) - 1];
        panelLog().clear();
        game_->gameTime = 5.0;
        EXPECT_NO_THROW(send("onTimeCardHint", payload));
        EXPECT_DOUBLE_EQ(game_->vipState->timeCardHintUntil, 1805.0);
        EXPECT_EQ(isOpen("time-cards"), last);
        EXPECT_EQ(linesOf("alpha:"), Log{"alpha:event:onTimeCardHint"});
    }
}


TEST_F(HubRoutingTest, OpeningAndPreloadingRows) {
    // The expected state right after the event; created without open means the panel was only
    // preloaded. The rows share one game, so a row expecting no panel must come before the row
    // that creates it, as with "world-boss" and "questioning".
    struct Case {
        const char* event;
        const char* payload;
        const char* key;
        bool created;
        bool open;
    };
    const Case cases[] = {
        {"onStartWb", "[false]", "world-boss", false, false},
        {"onStartWb", "[]", "world-boss", false, false},
        {"onStartWb", "{}", "world-boss", false, false},
        {"onStartWb", "[true]", "world-boss", true, false},
        {"onConcurso", R"({"ev": "reg"})", "questioning", false, false},
        {"onConcurso", R"([{"ev": "q"}])", "questioning", true, true},
        {"onHMTXLSMSG", "[]", "training-formation", true, false},
        {"onGathering", "[]", "gather", true, true},
        {"productInit", "{}", "mining", true, true},
        {"onHarvestStart", "{}", "harvest", true, true},
        {"onRoletaOpen", "{}", "roleta", true, true},
        {"showWingColorPanel", "{}", "wing-color", true, true},
        {"onCrossContentionOpenPointPanel", "{}", "castle-war", true, true},
        {"onMarriageProposal", "{}", "marriage", true, true},
        {"onBrotherhoodOath", "{}", "brotherhood", true, true},
        {"inviteByLeader", "{}", "brave-battlefield", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + c.payload);
        send(c.event, c.payload);
        EXPECT_EQ(game_->sysPanels.count(c.key) != 0, c.created);
        EXPECT_EQ(isOpen(c.key), c.open);
    }
    // An existing but closed gather panel is not reopened.
    panel("gather")->open = false;
    send("onGathering", "[]");
    EXPECT_FALSE(isOpen("gather"));
    // Closed mining is reopened; an open one is not told "opened" again.
    panel("mining")->open = false;
    send("productInit", "{}");
    EXPECT_TRUE(isOpen("mining"));
    panelLog().clear();
    send("productInit", "{}");
    EXPECT_TRUE(linesOf(":opened").empty());
}

TEST_F(HubRoutingTest, RegistrationToasts) {
    const std::string quiz =
        "Concurso de Perguntas: inscrições abertas até as 20:07! Abra C. Respostas na janela Sistemas.";
    const std::string contest =
        "Competição (Papel de Ouro): inscrições abertas até as 19:10! Abra Competição na janela Sistemas.";
    send("onConcurso", R"({"ev": "reg"})");
    EXPECT_EQ(game_->hud->toastText, quiz);
    // The toast text stays until replaced, so it is emptied by hand; otherwise a leftover could
    // pass for a new toast or hide a missing one.
    game_->hud->toastText.clear();
    ASSERT_TRUE(game_->openSysPanel("questioning"));
    send("onConcurso", R"({"ev": "reg"})");
    EXPECT_EQ(game_->hud->toastText, "") << "no toast while the quiz panel is open";

    send("onCompeticao", R"([{"ev": "reg"}])");
    EXPECT_EQ(game_->hud->toastText, contest);
    game_->hud->toastText.clear();
    send("onCompeticao", R"({"ev": "q"})");
    EXPECT_EQ(game_->hud->toastText, "");
    // Preloading is enough here: the panel exists but is closed, and the toast still stays away.
    // The quiz case above was checked with its panel open.
    ASSERT_TRUE(game_->preloadSysPanel("competicao"));  // created once: never again
    send("onCompeticao", R"({"ev": "reg"})");
    EXPECT_EQ(game_->hud->toastText, "");
}

TEST_F(HubRoutingTest, ColourPanelSuppressesTheNpcDialog) {
    game_->questsState->npcClickAnswered = false;
    send("showColorPanel", "{}");
    EXPECT_TRUE(game_->questsState->npcClickAnswered);
    EXPECT_TRUE(isOpen("dye"));
}

// Each activity stores its start time under the character id, and a zero flag erases it. Ids and
// flags are read loosely: "12" becomes 12, 13.7 becomes 13, and "1" counts as yes. An id of 0 or
// an array without an object stores nothing.
TEST_F(HubRoutingTest, SceneActivities) {
    game_->gameTime = 42.0;
    send("onScenePickaxe", R"({"id": 77, "mining": 1})");
    EXPECT_DOUBLE_EQ(game_->farmState->miningSince.at(77), 42.0);
    send("onScenePickaxe", R"({"id": 77, "mining": 0})");
    EXPECT_FALSE(game_->farmState->miningSince.count(77));
    send("onScenePickaxe", R"({"id": 0, "mining": 1})");
    send("onScenePickaxe", R"([1, 2])");
    EXPECT_TRUE(game_->farmState->miningSince.empty());
    send("onSceneHerb", R"([{"id": "12", "herb": true}])");
    EXPECT_DOUBLE_EQ(game_->farmState->herbSince.at(12), 42.0);
    send("onSceneFishing", R"({"id": 13.7, "fishing": "1"})");
    EXPECT_DOUBLE_EQ(game_->farmState->fishingSince.at(13), 42.0);
}

// The hue is cut to a whole number, 120.9 to 120. With a visualRes it belongs to that visual
// alone, so the body keeps 120 when "4130" gets 30.
TEST_F(HubRoutingTest, CharacterColour) {
    send("onChangeCharColor", R"({"dyeHue": 120.9})");
    EXPECT_EQ(game_->player.bodyDyeHue, 120);
    send("onChangeCharColor", R"([{"dyeHue": 30, "visualRes": "4130"}])");
    EXPECT_EQ(game_->player.visualDyes.at("4130"), 30);
    EXPECT_EQ(game_->player.bodyDyeHue, 120);
    send("onChangeCharColor", R"(["x"])");  // not an object: nothing
    EXPECT_EQ(game_->player.bodyDyeHue, 120);
}

// Every name is paired with every payload, 11 by 7, on one game, so state left by one event is
// present for the next.
TEST_F(HubRoutingTest, MalformedPayloadsNeverThrowOutsideTheTypedRead) {
    const char* names[] = {"onLinkedPet", "onMonsterCard", "onPackageChoice", "onConcurso", "onCompeticao",
                           "onScenePickaxe", "onSceneHerb", "onChangeCharColor", "sureChangeWingColor",
                           "sureChangeRMBWingColor", "onStartWb"};
    const char* payloads[] = {"null", "[]", "[null]", "\"x\"", "[[1]]", R"({"id": {"a": 1}, "ev": [1]})", "7"};
    for (const char* name : names)
        for (const char* payload : payloads) EXPECT_NO_THROW(send(name, payload)) << name << " " << payload;
}

}  // namespace
