#pragma once
// A game in map 1001 of the fake service with the pet evolution window, fed
// the way the service feeds it (pushes and call results through
// handleEvent), drawn by the framework's per-frame view and clicked through
// its document and the shared dialog. No frame runs between a call and a
// made-up result, so the service's own answers never cross the test's.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/HudState.h"
#include "net/NetThread.h"
#include "panels/petgrowth/PetEvolution.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "support/ModalClicks.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ServiceCalls.h"

namespace qz::test {

class PetEvolutionTest : public GameTest {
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
    }

    PetEvolution* panel() {
        auto it = game->sysPanels.find("pet-evolution");
        return it == game->sysPanels.end() ? nullptr : dynamic_cast<PetEvolution*>(it->second.get());
    }
    PetEvolution& open() {
        EXPECT_TRUE(game->openSysPanel("pet-evolution"));
        PetEvolution* p = panel();
        if (!p) throw std::runtime_error("no pet evolution panel");
        view();
        return *p;
    }
    // Opened, then given the two documents as the service pushes them.
    PetEvolution& openWith(const json& evo, const json& book = json::object()) {
        PetEvolution& p = open();
        push("onGetPetEvolutionData", json::array({evo}));
        push("onGetPetHandbookData", json::array({book}));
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
    // An action as the framework hands a click on data-act / data-id.
    void act(const std::string& a, const std::string& id = "") {
        panel()->action(a, id);
        view();
    }
    std::string toast() { return game->hud->toastText; }
    std::string dyn() {
        Rml::Element* e = panel()->document->GetElementById("dyn");
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    Rml::Element* find(const std::string& selector) { return panel()->document->QuerySelector(selector); }
    void click(const std::string& selector) {
        Rml::Element* e = find(selector);
        ASSERT_NE(e, nullptr) << selector << "\n" << dyn();
        e->DispatchEvent("click", {});
        view();
    }

    // The arguments of every call of the method the service received, read
    // once a fresh marker call has arrived after everything sent before it.
    std::vector<json> calls(const std::string& method) { return rpcArgsOf(*game, service, method); }

    FakeService service;
};

// A pet of the evolution document.
inline nlohmann::json evoPet(long long id, double tid, const nlohmann::json& growRate, const char* kind) {
    nlohmann::json pet = {{"id", id}, {"tid", tid}, {"growRate", growRate}, {"resCode", "pet-" + std::to_string(id)}};
    if (kind) pet[kind] = nlohmann::json::object();
    return pet;
}

}  // namespace qz::test
