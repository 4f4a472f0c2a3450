#pragma once
// A game against the fake service with one system panel under test, fed the
// way the service feeds it (pushes and call results through handleEvent) and
// drawn by the framework's per-frame view after every step.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/HudState.h"
#include "panels/SysPanel.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ServiceCalls.h"

namespace qz::test {

template <class Panel>
class PanelFixture : public GameTest {
protected:
    using json = nlohmann::json;

    explicit PanelFixture(std::string key) : key_(std::move(key)) {}

    SDL_Point windowSize() const override { return {1280, 720}; }

    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        makeGame(service.baseUrl());
    }

    // The character enters map 1001, as the service's entry reply has it.
    void enterMap(long long characterId, const std::string& name, int level) {
        game->handleEvent({"qz:entered", json{{"characterId", characterId},
                                              {"character", {{"name", name}, {"level", level}}},
                                              {"state", {{"posX", 500}, {"posY", 400}}},
                                              {"scene", {{"mapId", 1001}, {"name", "Teste"}}}}});
        game->setScreenState(kScreenMap);
    }

    Panel* panel() {
        auto it = game->sysPanels.find(key_);
        return it == game->sysPanels.end() ? nullptr : dynamic_cast<Panel*>(it->second.get());
    }
    void view() { game->syncSysPanels(); }
    void push(const std::string& name, const json& args) {
        game->handleEvent({name, args});
        view();
    }
    void result(const std::string& method, bool ok, const json& value) {
        game->handleEvent({"qz:rpcResult", json{{"method", method}, {"ok", ok}, {"result", value}}});
        view();
    }
    // An action as the framework hands a click on data-act / data-id.
    void act(const std::string& a, const std::string& id = "") {
        panel()->action(a, id);
        view();
    }
    std::string toast() { return game->hud->toastText; }
    // The arguments of every call of the method the service received.
    std::vector<json> calls(const std::string& method) { return rpcArgsOf(*game, service, method); }

    FakeService service;

private:
    std::string key_;
};

}  // namespace qz::test
