#pragma once
// Games with the casino window: one offline (replies are handed to the game
// as the network would deliver them) and one signed in to the fake service,
// whose spins play outcomes the test queues.
#include <gtest/gtest.h>
#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "market/MarketState.h"
#include "market/casino/CasinoState.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ServiceCalls.h"
#include "util/Json.h"

namespace qz::test {

class CasinoGameTest : public GameTest {
protected:
    using json = nlohmann::json;

    CasinoState* state() { return game->marketState->casinoState.get(); }
    CasinoState& casino() {
        CasinoState* cs = state();
        EXPECT_NE(cs, nullptr);
        static CasinoState none;
        return cs ? *cs : none;
    }
    Rml::ElementDocument* doc() { return game->marketState->casinoDoc; }
    std::string inner(const std::string& id) {
        Rml::Element* e = doc() ? doc()->GetElementById(id) : nullptr;
        return e ? e->GetInnerRML() : std::string("<missing>");
    }

    // A result of a remote call, as the network thread delivers it.
    void deliver(const std::string& method, bool ok, const json& result) {
        game->handleEvent({"qz:rpcResult", {{"method", method}, {"ok", ok}, {"result", result}}});
    }
    // The service's way of wrapping a payload.
    static json wrapped(const json& payload) { return json{{"_result", json::array({payload})}}; }

    static json symbolTable() {
        return json::array({{{"key", "s1"}, {"name", "Coelho"}, {"iconUrl", "web/casino/s1.png"}},
                            {{"key", "s2"}, {"name", "Raposa"}, {"iconUrl", ""}, {"iconCode", 4030010000123LL}},
                            {{"key", "s3"}, {"name", "Dragão"}, {"iconUrl", "web/casino/a\"b<c.png"}},
                            {{"key", "s7"}, {"name", "Tigre"}, {"iconUrl", "web/casino/s7.png"}},
                            {{"key", "J"}, {"name", "Joia"}, {"wild", 1}, {"iconUrl", "web/casino/j.png"}},
                            {{"key", "W"}, {"name", "Curinga"}, {"wild", 0}}});
    }
    static json infoReply(double gold, const json& bets) {
        return wrapped({{"gold", gold}, {"bets", bets}, {"symbols", symbolTable()}});
    }

    // The casino view's step loop: every step that is due runs, in order,
    // and the next waits for what the step returned.
    void runDueSteps() {
        while (state() && !state()->steps.empty() && game->gameTime >= state()->nextStepAt) {
            std::function<double()> step = state()->steps.front();
            state()->steps.pop_front();
            const double now = game->gameTime;
            const double wait = step();
            if (state()) state()->nextStepAt = now + wait;
        }
    }
};

// Signed in as the bot, in the map of the fake service.
class CasinoServiceTest : public CasinoGameTest {
protected:
    void SetUp() override {
        CasinoGameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        service.control(R"({"op": "casino-reset"})");
        setEnv("QZ_BOT_USER", "ana");
        setEnv("QZ_BOT_PASS", "segredo1");
        makeGame(service.baseUrl());
        ASSERT_TRUE(pumpUntil([&] { return game->screenState == kScreenMap; }));
    }

    // Frames of `dt` game seconds (the casino's steps run after each) until
    // `done` holds; false when it never did.
    bool pumpUntil(const std::function<bool()>& done, int maxFrames = 1500, double dt = 1.0 / 30.0) {
        for (int i = 0; i < maxFrames; ++i) {  // hang guard only
            frame(dt);
            runDueSteps();
            if (done()) return true;
            SDL_Delay(2);
        }
        return done();
    }

    void queueOutcomes(const std::vector<std::string>& kinds) {
        service.control(json{{"op", "casino-next"}, {"kinds", kinds}}.dump());
    }
    json casinoLog() { return json::parse(service.control(R"({"op": "casino-log"})"), nullptr, false); }
    std::vector<json> callsOf(const std::string& method) {
        std::vector<json> out;
        const json log = casinoLog();
        if (log.is_object() && log["calls"].is_array())
            for (const json& c : log["calls"])
                if (c.value("method", "") == method) out.push_back(c["args"]);
        return out;
    }

    // Opens a room and waits for its info reply.
    void openRoom(bool silver) {
        game->openCasino(silver);
        ASSERT_NE(state(), nullptr);
        ASSERT_TRUE(pumpUntil([&] { return state() && state()->info.contains("symbols"); })) << "no info reply";
    }

    bool idle() { return state() && !state()->busy && state()->steps.empty(); }

    FakeService service;
};

}  // namespace qz::test
