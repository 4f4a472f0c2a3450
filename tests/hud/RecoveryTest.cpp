// The HUD's recover buttons: the calls the service receives, the bag request
// when the bag was never loaded, and the toasts.
#include <gtest/gtest.h>
#include <SDL.h>

#include <string>
#include <vector>

#include "net/NetThread.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"
#include "hud/HudState.h"
#include "hud/Hud.h"

namespace qz::test {
namespace {

using json = nlohmann::json;

// Calls recoverByItems directly and reads back from the service's log what arrived there. Remote
// calls and bag requests travel separately, so each has a helper that sends a marker down the same
// way and polls the log until it shows up; that tells a call that was never made from one that is
// merely late. The cases set the inventory and player properties first, because the arguments are
// built from them.
class RecoveryTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        makeGame(service.baseUrl());
    }

    // Requests the service logged (path and body), up to a marker call; the
    // network worker sends in order, so everything queued before it arrived.
    std::vector<json> requestsUpToMarker() {
        game->net->rpc("marcador", json::array({nullptr}));
        for (int i = 0; i < 1000; ++i) {  // hang guard only
            // With exceptions turned off, an unreadable reply parses to a discarded value, which
            // is_object rejects, so the loop just polls again.
            const json log = json::parse(service.control(R"({"op": "game-log"})"), nullptr, false);
            // Each reply holds the log from its start, so the list is rebuilt on every poll;
            // keeping it would count entries twice.
            std::vector<json> out;
            bool marker = false;
            if (log.is_object() && log["log"].is_array())
                for (const json& entry : log["log"]) {
                    const json body = entry.value("body", json());
                    if (body.is_object() && body.value("method", "") == "marcador") marker = true;
                    else out.push_back(entry);
                }
            if (marker) return out;
            SDL_Delay(10);
        }
        // ASSERT macros need a void function, so the failure is recorded here and an empty list
        // returned.
        ADD_FAILURE() << "the marker call never arrived";
        return {};
    }

    std::vector<json> recoverCalls() {
        std::vector<json> calls;
        for (const json& entry : requestsUpToMarker()) {
            const json body = entry.value("body", json());
            if (entry.value("path", "") == "/api/rpc" && body.is_object()) calls.push_back(body);
        }
        return calls;
    }

    // Bag requests travel on the network thread's job queue, apart from the
    // remote calls; a marked bag request of our own closes that queue in
    // order, so the count seen once the marker arrived is final.
    int inventoryRequests() {
        // The extra key in the body is what tells this request from the game's own, which goes to
        // the same path.
        game->net->apiRequest("/api/bootstrap/inventory", "", json{{"marcador", true}});
        for (int i = 0; i < 1000; ++i) {  // hang guard only
            const json log = json::parse(service.control(R"({"op": "game-log"})"), nullptr, false);
            int n = 0;
            bool marker = false;
            if (log.is_object() && log["log"].is_array())
                for (const json& entry : log["log"]) {
                    if (entry.value("path", "") != "/api/bootstrap/inventory") continue;
                    const json body = entry.value("body", json());
                    if (body.is_object() && body.contains("marcador")) marker = true;
                    else ++n;
                }
            if (marker) return n;
            SDL_Delay(10);
        }
        ADD_FAILURE() << "the marked bag request never arrived";
        // No real count is negative, so a timeout cannot pass for an expected 0 or 1.
        return -1;
    }

    FakeService service;
};

TEST_F(RecoveryTest, ButtonsSendTheWholeBagWithTheRightArguments) {
    // Only positive numeric ids are kept, in bag order: 7, the text "123" as 123, and 9.0 as 9.
    // Zero, negative, missing and boolean ids are dropped, as is the entry that is no object.
    game->inventory = {{"items",
                        {{{"instanceId", 7}}, {{"instanceId", "123"}}, {{"instanceId", 0}}, {{"instanceId", -4}},
                         {{"name", "sem id"}}, {{"instanceId", true}}, {{"instanceId", 9.0}}, "texto"}}};
    // The hp of 12.5 goes out as the whole number 13, and the mp given as text goes out as 40.
    game->playerProps = {{"hp", 12.5}, {"mp", "40"}};
    for (const char* action : {"rec-hp", "rec-mp", "rec-php", "rec-pmp", "outra"}) recoverByItems(*game, action);
    const json list = json::array({{{"sid", 7}}, {{"sid", 123}}, {{"sid", 9}}});
    const std::vector<json> calls = recoverCalls();
    // The loop below indexes expected by the call number, so a sixth call would read past its five
    // entries.
    ASSERT_EQ(calls.size(), 5u);
    struct Expected {
        const char* method;
        json args;
    };
    // The first argument is 1 for the player and 2 for the pet; the pet's calls carry -1 in place
    // of a current value.
    const Expected expected[] = {
        {"fullHpRecoverByItem", json::array({1, 13.0, list})},
        {"fullMpRecoverByItem", json::array({1, 40.0, list})},
        {"fullHpRecoverByItem", json::array({2, -1.0, list})},
        {"fullMpRecoverByItem", json::array({2, -1.0, list})},
        {"fullHpRecoverByItem", json::array({1, 13.0, list})},  // any other text counts as "rec-hp"
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].value("method", ""), expected[i].method) << i;
        const json args = calls[i].value("args", json());
        ASSERT_TRUE(args.is_array()) << calls[i].dump();
        // The network layer may add its own trailing values; the first three are ours.
        ASSERT_GE(args.size(), 3u) << args.dump();
        // The JSON library compares whole and floating numbers by value, so 13 and 13.0 count as
        // equal here.
        EXPECT_EQ(json::array({args[0], args[1], args[2]}), expected[i].args) << i;
    }
}

TEST_F(RecoveryTest, MissingOrNegativeValuesSendZeroAndThePetIgnoresThem) {
    game->inventory = {{"items", {{{"instanceId", 5}}}}};
    game->playerProps = json::object();
    recoverByItems(*game, "rec-hp");
    // A negative value is raised to 0 before it is sent, the same result as a missing one.
    game->playerProps = {{"hp", -30}};
    recoverByItems(*game, "rec-hp");
    // Properties that are no object at all must not stop the pet's call, which does not use them.
    game->playerProps = json("não é objeto");
    recoverByItems(*game, "rec-pmp");
    const std::vector<json> calls = recoverCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0]["args"][1], 0.0);
    EXPECT_EQ(calls[1]["args"][1], 0.0);
    EXPECT_EQ(calls[2]["args"][0], 2);
    EXPECT_EQ(calls[2]["args"][1], -1.0);
}

TEST_F(RecoveryTest, EmptyBagOnlyToastsAndAMissingBagIsRequested) {
    struct Case {
        json inventory;
        const char* toast;
        int requests;
    };
    // An "items" key marks the bag as loaded even when its value is no list, so those cases only
    // report it empty. Null, an array or an object without that key counts as never loaded and
    // brings one request.
    const Case cases[] = {
        {{{"items", json::array()}}, "Bolsa vazia.", 0},
        {{{"items", {{{"instanceId", 0}}, {{"instanceId", -1}}, json::object()}}}, "Bolsa vazia.", 0},
        {{{"items", "não é lista"}}, "Bolsa vazia.", 0},
        {json::object(), "Carregando a bolsa...", 1},
        {json(nullptr), "Carregando a bolsa...", 1},
        {json::array(), "Carregando a bolsa...", 1},
    };
    for (const Case& c : cases) {
        // Without the reset, the previous case's marker would still be in the log and end the
        // polling at once, with the old requests counted too.
        service.control(R"({"op": "game-reset"})");
        // Neighbouring cases expect the same toast, so a leftover text could pass for a new one.
        game->hud->toastText.clear();
        game->inventory = c.inventory;
        recoverByItems(*game, "rec-hp");
        EXPECT_EQ(game->hud->toastText, c.toast) << c.inventory.dump();
        EXPECT_EQ(inventoryRequests(), c.requests) << c.inventory.dump();
        // The marked bag request just sent is in the log as well, but recoverCalls keeps only
        // entries for the remote call path.
        EXPECT_TRUE(recoverCalls().empty()) << c.inventory.dump();
    }
}

}  // namespace
}  // namespace qz::test
