#pragma once
// A game in map 1001 of the fake service with the fairy list panel, fed the
// way the service feeds it (pushes and call results through handleEvent)
// and drawn by the framework's per-frame view.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/HudState.h"
#include "net/NetThread.h"
#include "panels/fairies/ElfPanel.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "support/ModalClicks.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ServiceCalls.h"

namespace qz::test {

class ElfPanelTest : public GameTest {
protected:
    using json = nlohmann::json;

    SDL_Point windowSize() const override { return {1280, 720}; }

    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        makeGame(service.baseUrl());
        game->handleEvent({"qz:entered", json{{"characterId", 101},
                                              {"character", {{"name", "Ana"}, {"level", 130}}},
                                              {"state", {{"posX", 500}, {"posY", 400}}},
                                              {"scene", {{"mapId", 1001}, {"name", "Teste"}}}}});
        game->setScreenState(kScreenMap);
        for (int i = 0; i < 4; ++i) frame(0.25);
    }

    ElfPanel* panel() {
        auto it = game->sysPanels.find("elfo");
        return it == game->sysPanels.end() ? nullptr : dynamic_cast<ElfPanel*>(it->second.get());
    }
    ElfPanel& open() {
        EXPECT_TRUE(game->openSysPanel("elfo"));
        ElfPanel* p = panel();
        if (!p) throw std::runtime_error("no fairy list panel");
        view();
        return *p;
    }
    ElfPanel& openWith(const json& list, long long activeId = 0) {
        ElfPanel& p = open();
        result("initCharFairy", true, json{{"list", list}, {"activeId", activeId}});
        return p;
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
    void act(const std::string& a, const std::string& id = "") {
        panel()->action(a, id);
        view();
    }
    std::string toast() { return game->hud->toastText; }
    Rml::Element* find(const std::string& selector) { return panel()->document->QuerySelector(selector); }
    std::string inner(const char* id) {
        Rml::Element* e = panel()->document->GetElementById(id);
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }

    // The arguments of every call of the method the service received, read
    // once a fresh marker call has arrived after everything sent before it.
    std::vector<json> calls(const std::string& method) { return rpcArgsOf(*game, service, method); }

    FakeService service;
};

inline nlohmann::json fairy(long long id, double tid, double quality, const char* name, int state = 0, int bound = 0) {
    return {{"id", id}, {"tid", tid}, {"quality", quality}, {"name", name}, {"state", state}, {"binded", bound},
            {"exp", 100}};
}

}  // namespace qz::test
