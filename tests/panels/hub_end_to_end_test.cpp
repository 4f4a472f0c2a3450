// The whole road of a panel action against the fake game service: open by
// key, click an element with "data-act", the remote call goes out once, the
// result comes back through the game's event dispatch to the panel, and the
// next frame rebuilds its markup.
#include "ClaimPanel.h"
#include "HubFixture.h"
#include "net/NetTestSupport.h"

#include "net/NetThread.h"
#include "panels/WingColourConfirm.h"

using nlohmann::json;
using qz::NetEvent;

namespace {

// Runs a game against the shared fake service with a character already in the map. Network events
// gather in collector_ and reach the game when a test hands them over through pumpUntil, so a test
// decides when a reply arrives.
class HubEndToEndTest : public qz::test::HubFixture {
protected:
    std::string serverUrl() override { return qz::test::sharedService().baseUrl(); }

    void SetUp() override {
        ASSERT_TRUE(qz::test::sharedService().running()) << qz::test::sharedService().error();
        // The service outlives a single test, and the tests compare absolute call counts, so its
        // state is reset before the game starts talking to it.
        qz::test::control(R"([{"op": "reset"}, {"op": "game-reset"}])");
        HubFixture::SetUp();
        // The page must exist before a test opens the panel. The ids are what the tests look up,
        // and data-id "7" is the value expected later as the second argument of the claim.
        write("testclaim.rml",
              "<rml><body><div id=\"win\"><div id=\"btn\" data-act=\"claim\" data-id=\"7\">resgatar</div>"
              "<div id=\"shut\" data-act=\"close\">x</div><div id=\"out\"></div></div></body></rml>");
        // Built after the base SetUp because it needs game_->net, and before the login whose
        // events it waits for.
        collector_ = std::make_unique<qz::test::EventCollector>(*game_->net);
        // Each request depends on the answer to the one before, so the event is awaited at every
        // step: worlds, then characters, then entry into the game.
        game_->net->login("ana", "segredo1", false);
        collector_->until("qz:worlds");
        game_->net->chooseWorld(1);
        collector_->until("qz:characters");
        game_->net->playCharacter(101);
        collector_->until("qz:entered");
        // The login events were not handed to the game, so its screen is set by hand.
        game_->screenState = qz::kScreenMap;
    }
    void TearDown() override {
        // The collector was built on game_->net, so it goes before the base class tears the game
        // down.
        collector_.reset();
        HubFixture::TearDown();
    }

    // Hands the game every remote-call event up to the awaited one, the way
    // the frame's event drain does.
    void pumpUntil(const std::string& name, const std::string& method) {
        // The limit of 50 rounds ends the test with a failure instead of looping for ever when
        // other calls keep answering.
        for (int guard = 0; guard < 50; ++guard) {
            for (const NetEvent& e : collector_->untilAny({"qz:rpcResult", "qz:rpcNetFail", "qz:rpcError"})) {
                // A batch can hold events besides the awaited ones; names that do not start with
                // "qz:rpc" are skipped.
                if (e.name.rfind("qz:rpc", 0) != 0) continue;
                // Handled before the name is compared, so the panel has already seen the result
                // when pumpUntil returns.
                game_->handleEvent(e);
                if (e.name == name && e.data.value("method", "") == method) return;
            }
        }
        ADD_FAILURE() << "no " << name << " for " << method;
    }
    // Counts what the service received, which shows repeats that the panel's own state would not.
    int callsOf(const std::string& method) {
        int n = 0;
        const json log = qz::test::control(R"({"op": "game-log"})");
        for (const json& entry : log["log"])
            if (entry.value("path", "") == "/api/rpc" && entry["body"].value("method", "") == method) ++n;
        return n;
    }
    qz::test::ClaimPanel* claim() {
        return dynamic_cast<qz::test::ClaimPanel*>(game_->sysPanels.at("test-claim").get());
    }

    std::unique_ptr<qz::test::EventCollector> collector_;
};

TEST_F(HubEndToEndTest, ClickSendsOnceResultIsRoutedAndMarkupRebuilt) {
    ASSERT_TRUE(game_->openSysPanel("test-claim"));
    auto* panel = claim();
    ASSERT_NE(panel, nullptr);
    game_->syncSysPanels();
    EXPECT_TRUE(panel->document->IsVisible(false));
    // The request for the claim's info goes out without a click. Its reply is taken in first, so
    // that both replies are there for the rebuild checked below.
    pumpUntil("qz:rpcResult", "getClaimInfo");

    Rml::Element* button = panel->document->GetElementById("btn");
    button->Click();
    button->Click();  // a double click must not claim twice
    // The first click marks the method as pending, and this is what swallows the second one.
    EXPECT_TRUE(panel->rpcPending("claimTestReward"));
    pumpUntil("qz:rpcResult", "claimTestReward");
    // The result removes the cooldown entry as well, which is why the last claim of this test
    // needs no wait.
    EXPECT_FALSE(panel->rpcCooldown.count("claimTestReward"));
    // The reply echoes the call: the arguments start with null, followed by the element's data-id
    // as a string, not a number.
    EXPECT_EQ(panel->replies["claimTestReward"], (json{{"method", "claimTestReward"}, {"args", json::array({nullptr, "7"})}}));
    EXPECT_EQ(callsOf("claimTestReward"), 1);

    // The count is taken after the reply but before the frame: a reply marks the panel for
    // rebuilding, and the markup changes at the next sync.
    const int builds = panel->builds;
    game_->syncSysPanels();
    EXPECT_EQ(panel->builds, builds + 1);
    const std::string out = panel->document->GetElementById("out")->GetInnerRML();
    EXPECT_NE(out.find("claimTestReward"), std::string::npos) << out;
    EXPECT_NE(out.find("getClaimInfo"), std::string::npos) << out;
    game_->syncSysPanels();
    EXPECT_EQ(panel->builds, builds + 1) << "a clean panel does not rebuild";

    // With the result in, the next claim goes out at once.
    button->Click();
    pumpUntil("qz:rpcResult", "claimTestReward");
    // Two in total, so the swallowed click was dropped and not sent later.
    EXPECT_EQ(callsOf("claimTestReward"), 2);

    // The panel closes itself; the next frame hides it.
    panel->document->GetElementById("shut")->Click();
    game_->syncSysPanels();
    EXPECT_FALSE(panel->open);
    EXPECT_FALSE(panel->document->IsVisible(false));
}

TEST_F(HubEndToEndTest, TransportFailureLetsThePlayerRetryAtOnce) {
    // With "times": 1 the service closes the connection on the first claim and answers the next
    // one normally.
    qz::test::control(R"({"op": "game-rpc", "method": "claimTestReward", "reply": {"action": "close", "times": 1}})");
    ASSERT_TRUE(game_->openSysPanel("test-claim"));
    auto* panel = claim();
    panel->document->GetElementById("btn")->Click();
    EXPECT_TRUE(panel->rpcPending("claimTestReward"));
    pumpUntil("qz:rpcNetFail", "claimTestReward");
    // A failed transport clears the pending mark just as a result does; otherwise the second click
    // below would be swallowed and pumpUntil would run out.
    EXPECT_FALSE(panel->rpcPending("claimTestReward"));
    panel->document->GetElementById("btn")->Click();
    pumpUntil("qz:rpcResult", "claimTestReward");
    EXPECT_EQ(panel->replies["claimTestReward"]["args"], json::array({nullptr, "7"}));
}

TEST(WingColourConfirm, MessageAndArguments) {
    // In this form the first element is the cost shown in the message and the second is passed on
    // as the arguments, whatever its JSON type. Without a second element they are null.
    const qz::WingColourConfirm plain = qz::readWingColourConfirm(json::parse(R"([500, {"c": 3}])"), false);
    EXPECT_EQ(plain.message,
              "Asas para manchas precisa Consumo500Cinco Choi Yu, OK continue É isso?(Não altere AsasOperação durante "
              "este Quarto)");
    EXPECT_EQ(plain.args, (json{{"c", 3}}));
    EXPECT_EQ(qz::readWingColourConfirm(json::parse("[500]"), false).args, json());
    // A cost that is not a number reads as 0, and a fractional one is cut, so 12.9 shows as 12.
    EXPECT_NE(qz::readWingColourConfirm(json::parse(R"(["x"])"), false).message.find("Consumo0Cinco"),
              std::string::npos);
    EXPECT_NE(qz::readWingColourConfirm(json::parse("[12.9]"), false).message.find("Consumo12Cinco"), std::string::npos);
    // With the flag set the layout differs: the first element is itself the argument, and the
    // message has a fixed text without a cost.
    const qz::WingColourConfirm rmb = qz::readWingColourConfirm(json::parse(R"(["X"])"), true);
    EXPECT_EQ(rmb.args, "X");
    EXPECT_EQ(rmb.message.rfind("Asas para manchas Requer Consumo 1a Ares Wings Dyeing Voucher", 0), 0u);
    EXPECT_EQ(qz::readWingColourConfirm(json::object(), true).args, json());
}

TEST_F(HubEndToEndTest, WingColourConfirmationSendsTheChangeOnOk) {
    game_->sysPanelsEvent(NetEvent{"sureChangeWingColor", json::parse("[500, 7]")}, json::parse("[500, 7]"));
    EXPECT_TRUE(game_->isModalOpen());
    // The handler is built here from the same data and called directly, in place of clicks on the
    // open modal.
    auto handler = qz::wingColourHandler(game_.get(), qz::readWingColourConfirm(json::parse("[500, 7]"), false));
    handler("other", "");
    EXPECT_TRUE(game_->isModalOpen()) << "unknown actions do nothing";
    handler("go", "");
    EXPECT_FALSE(game_->isModalOpen());
    auto rmb = qz::wingColourHandler(game_.get(), qz::readWingColourConfirm(json::parse(R"(["X"])"), true));
    // The "go" above closed the modal, so another is opened to give "outside" something to close.
    // Its own callback does nothing.
    game_->confirmModal("", "?", "SIM", "NÃO", [](const std::string&, const std::string&) {}, "");
    rmb("outside", "");
    EXPECT_FALSE(game_->isModalOpen());
    // The handler still sends after its modal is closed. Together with the count of two below,
    // this shows that "other" and "outside" sent nothing.
    rmb("go", "");
    // Both calls reach the service, in order, with [null, args].
    pumpUntil("qz:rpcResult", "changeRMBWingColor");
    std::vector<json> sent;
    const json log = qz::test::control(R"({"op": "game-log"})");
    for (const json& entry : log["log"])
        if (entry.value("path", "") == "/api/rpc") sent.push_back(entry["body"]);
    // Fatal, because the lines below index both entries. No panel is opened in this test, so the
    // two confirmations account for all the remote calls in the log.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["method"], "changeWingColor");
    EXPECT_EQ(sent[0]["args"], json::parse("[null, 7]"));
    EXPECT_EQ(sent[1]["method"], "changeRMBWingColor");
    EXPECT_EQ(sent[1]["args"], json::parse(R"([null, "X"])"));
}

}  // namespace

namespace {

TEST_F(HubEndToEndTest, EveryTaggedRequestGoesOutAndComesBackAsItsEvent) {
    ASSERT_TRUE(game_->openSysPanel("test-claim"));
    qz::SysPanel* panel = claim();
    ASSERT_NE(panel, nullptr);
    // Counts by path, since these requests do not go through /api/rpc, where callsOf looks. The
    // comparison adds 1 or 0.
    auto requestsOf = [](const std::string& path) {
        int n = 0;
        const json log = qz::test::control(R"({"op": "game-log"})");
        for (const json& entry : log["log"]) n += entry.value("path", "") == path;
        return n;
    };
    // Earlier requests to this path may already be in the log, so the check at the end uses the
    // difference.
    const int equipmentBefore = requestsOf("/api/bootstrap/equipment");
    // Two in the same frame: no repeat suppression.
    panel->refreshEquipment();
    panel->refreshEquipment();
    // The caller names the event under which the answer comes back.
    panel->requestApi("/api/bootstrap/inventory", "qz:inventario-teste");
    int equipment = 0, inventory = 0;
    // Answers may arrive in either order and several in one batch, so both kinds are counted until
    // two and one have been seen, or 50 rounds have passed.
    for (int guard = 0; guard < 50 && (equipment < 2 || inventory < 1); ++guard)
        for (const NetEvent& e : collector_->untilAny({"qz:equipment", "qz:inventario-teste"})) {
            equipment += e.name == "qz:equipment";
            inventory += e.name == "qz:inventario-teste";
        }
    EXPECT_EQ(equipment, 2);
    EXPECT_EQ(inventory, 1);
    EXPECT_EQ(requestsOf("/api/bootstrap/equipment") - equipmentBefore, 2);
}

}  // namespace
