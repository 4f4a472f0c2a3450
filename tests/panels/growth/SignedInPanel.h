#pragma once
// A game signed in to the fake service as the bot and in its first map,
// with one system panel under test: its calls reach the service, whose
// answers are scripted per call where a test needs its own, pushes arrive
// through handleEvent, and game time passes in frames of the real update.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "hud/HudState.h"
#include "panels/SysPanel.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ServiceCalls.h"

namespace qz::test {

// A game signed in to the fake service and in its first map. The window's
// calls reach the service, whose answers to them are scripted per call when
// a test needs an answer of its own; pushes arrive through handleEvent.
template <class Panel>
class SignedInPanelTest : public GameTest {
protected:
    using json = nlohmann::json;

    explicit SignedInPanelTest(std::string key) : key_(std::move(key)) {}

    SDL_Point windowSize() const override { return {1280, 720}; }

    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        service.control(R"({"op": "growth-reset"})");
        setEnv("QZ_BOT_USER", "ana");
        setEnv("QZ_BOT_PASS", "segredo1");
        makeGame(service.baseUrl());
        ASSERT_TRUE(pumpUntil([&] { return game->screenState == kScreenMap; }));
        // Entering the map asks for the bag on the request thread: a test
        // that counts the bag reloads a reply starts must not meet that one
        // arriving late and take it for the reply's.
        ASSERT_TRUE(pumpUntil([&] { return requestsOf("/api/bootstrap/inventory") >= 1; }));
    }

    // Frames of `dt` game seconds until `done` holds; the wall-clock limit
    // only guards a reply that never comes.
    bool pumpUntil(const std::function<bool()>& done, double dt = 0.0) {
        const Uint64 giveUpAt = SDL_GetTicks64() + 60000;
        while (SDL_GetTicks64() < giveUpAt) {
            frame(dt);
            if (done()) return true;
            SDL_Delay(2);
        }
        return done();
    }
    void frame(double dt) {
        game->update(dt);
        game->syncSysPanels();
    }
    // Game time passes in frames of at most `step` seconds.
    void wait(double seconds, double step = 0.1) {
        for (; seconds > 1e-9; seconds -= step) frame(std::min(seconds, step));
    }
    // The service's next answer to the method.
    void script(const std::string& method, const json& reply) {
        service.control(json{{"op", "game-rpc"}, {"method", method}, {"reply", reply}}.dump());
    }
    void answerNext(const std::string& method, const json& result) {
        script(method, {{"ok", true}, {"result", result}, {"times", 1}});
    }
    Panel* panel() {
        auto it = game->sysPanels.find(key_);
        return it == game->sysPanels.end() ? nullptr : dynamic_cast<Panel*>(it->second.get());
    }
    // Until the panel's calls of the method have their answers.
    void settle(const std::string& method) {
        ASSERT_TRUE(pumpUntil([&] { return !panel()->callsAwaiting.count(method); })) << method;
    }
    // The panel opened, its first call (`load`) answered.
    Panel& openPanel(const std::string& load) {
        game->openSysPanel(key_);
        Panel* p = panel();
        if (!p) throw std::runtime_error("no panel " + key_);
        settle(load);
        return *p;
    }
    // The element's inner markup.
    std::string inner(const char* id) {
        Rml::Element* e = panel()->document ? panel()->document->GetElementById(id) : nullptr;
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    void act(const std::string& a, const std::string& id = "") {
        panel()->action(a, id);
        frame(0);
    }
    void push(const std::string& name, const json& args) {
        game->handleEvent({name, args});
        frame(0);
    }
    // A reply nobody waited for, as the hub routes it to every panel.
    void result(const std::string& method, bool ok, const json& value) {
        game->handleEvent({"qz:rpcResult", json{{"method", method}, {"ok", ok}, {"result", value}}});
        frame(0);
    }
    std::string toast() { return game->hud->toastText; }
    std::vector<json> calls(const std::string& method) { return rpcArgsOf(*game, service, method); }
    std::string dyn() { return inner("dyn"); }
    bool shows(const std::string& text) { return dyn().find(text) != std::string::npos; }
    // How often the service was asked for a path (its log keeps every request).
    // The marker orders the request worker's calls only: a count of bag
    // requests expected to grow is read with bagRequestsReaching.
    int requestsOf(const std::string& path) {
        (void)calls("marcador");  // every earlier call has arrived
        const json log = json::parse(service.control(R"({"op": "game-log"})"), nullptr, false);
        int n = 0;
        if (log.is_object() && log["log"].is_array())
            for (const json& entry : log["log"]) n += entry.value("path", "") == path ? 1 : 0;
        return n;
    }
    int bagRequestsReaching(int n) { return requestsLoggedOnceAtLeast(service, "/api/bootstrap/inventory", n); }

    FakeService service;

private:
    std::string key_;
};

}  // namespace qz::test
