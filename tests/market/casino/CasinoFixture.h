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
        // The casino's checks read its state and markup, never the map: at
        // quality 1 the map's pictures are neither made vivid nor doubled in
        // size, which was most of what signing in cost here.
        writePlainImageSettings();
        makeGame(service.baseUrl());
        ASSERT_TRUE(pumpUntil([&] { return game->screenState == kScreenMap; }));
    }

    // Frames of `dt` game seconds (the casino view plays the spin's steps)
    // until `done` holds; false when it never did.
    // While a reply (the room's or a spin's) is on its way the game clock nearly stands still,
    // so a slow machine's delay never runs the 20 s spin watchdog. Drawing is
    // what costs here, and the casino's view and steps run in the update,
    // so the steps are not drawn: the checks read state and markup.
    // Frames spent waiting for a reply do not count against `maxFrames` (a
    // loaded machine's service may take seconds to answer); a wall-clock
    // limit guards against a reply that never comes.
    bool pumpUntil(const std::function<bool()>& done, int maxFrames = 1500, double dt = 1.0 / 30.0) {
        const Uint64 giveUpAt = SDL_GetTicks64() + 180000;
        for (int i = 0, played = 0; played < maxFrames && SDL_GetTicks64() < giveUpAt; ++i) {  // hang guards only
            const bool waiting = state() && (state()->awaitingSpin || !state()->info.contains("symbols"));
            if (!waiting) ++played;
            stepUndrawn(waiting ? 0.0005 : dt);
            if (done()) return true;
            // While a reply is on its way each pass is a whole game update
            // for nothing: they are spaced out then.
            SDL_Delay(waiting ? 15 : 1);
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
