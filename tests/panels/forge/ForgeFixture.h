#pragma once
// A game in map 1001 of the fake service with the Forge, fed the way the
// service feeds it (call results through handleEvent), drawn by the panel
// framework's per-frame view; every call and document request checked as
// the fake service received it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/HudState.h"
#include "net/NetThread.h"
#include "panels/forge/Forge.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ServiceCalls.h"

namespace qz::test {

class ForgeTest : public GameTest {
protected:
    using json = nlohmann::json;

    SDL_Point windowSize() const override { return {1280, 720}; }

    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        makeGame(service.baseUrl());
        game->handleEvent({"qz:entered", json{{"characterId", 101},
                                              {"character", {{"name", "Ana"}, {"level", 61}}},
                                              {"state", {{"posX", 500}, {"posY", 400}}},
                                              {"scene", {{"mapId", 1001}, {"name", "Teste"}}}}});
        game->setScreenState(kScreenMap);
    }

    Forge* panel() {
        auto it = game->sysPanels.find("forge");
        return it == game->sysPanels.end() ? nullptr : dynamic_cast<Forge*>(it->second.get());
    }
    Forge& open() {
        EXPECT_TRUE(game->openSysPanel("forge"));
        Forge* p = panel();
        if (!p) throw std::runtime_error("no forge panel");
        view();
        return *p;
    }
    void view() { game->syncSysPanels(); }
    void result(const std::string& method, bool ok, const json& value) {
        game->handleEvent({"qz:rpcResult", json{{"method", method}, {"ok", ok}, {"result", value}}});
        view();
    }
    std::string toast() { return game->hud->toastText; }

    // Every log entry the service received up to a fresh marker call.
    std::vector<json> log() {
        rpcsUpToMarker(*game, service);
        const json l = json::parse(service.control(R"({"op": "game-log"})"), nullptr, false);
        return l.is_object() && l["log"].is_array() ? l["log"].get<std::vector<json>>() : std::vector<json>{};
    }
    std::vector<json> calls(const std::string& method) { return rpcArgsOf(*game, service, method); }
    // How many requests of the API path the service received.
    int asked(const std::string& path) {
        int n = 0;
        for (const json& e : log()) n += e.value("path", "") == path ? 1 : 0;
        return n;
    }

    FakeService service;
};

}  // namespace qz::test
