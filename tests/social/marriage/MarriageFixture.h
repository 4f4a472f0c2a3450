#pragma once
// A game in map 1001 of the fake service with the marriage panel, fed the
// way the service feeds it (pushes and call results through handleEvent),
// drawn by the panel framework's per-frame view and clicked through its
// document. No frame is run between a call and a made-up result, so the
// service's own answers (which it does send) never cross the test's.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "rml/Rml.h"
#include "social/marriage/Marriage.h"
#include "support/FakeService.h"
#include "support/ModalClicks.h"
#include "tests/game/GameFixture.h"
#include "net/NetThread.h"
#include "tests/game/ServiceCalls.h"

namespace qz::test {

class MarriageTest : public GameTest {
protected:
    using json = nlohmann::json;

    SDL_Point windowSize() const override { return {1024, 700}; }

    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        makeGame(service.baseUrl());
        game->handleEvent({"qz:entered", json{{"characterId", 101},
                                              {"character", {{"name", "Ana"}, {"level", 41}}},
                                              {"state", {{"posX", 500}, {"posY", 400}}},
                                              {"scene", {{"mapId", 1001}, {"name", "Teste"}}}}});
        game->setScreenState(kScreenMap);
    }

    Marriage* panel() {
        auto it = game->sysPanels.find("marriage");
        return it == game->sysPanels.end() ? nullptr : dynamic_cast<Marriage*>(it->second.get());
    }
    Marriage& open() {
        EXPECT_TRUE(game->openSysPanel("marriage"));
        Marriage* p = panel();
        if (!p) throw std::runtime_error("no marriage panel");
        view();
        return *p;
    }
    // Opened with the service's document replaced by `doc`, as its reply brings it.
    Marriage& openWith(const json& doc) {
        Marriage& p = open();
        result("initMarriage", true, json{{"_result", doc}});
        return p;
    }
    // The framework's per-frame pass over the panels.
    void view() { game->syncSysPanels(); }

    void push(const std::string& name, const json& args) {
        game->handleEvent({name, args});
        view();
    }
    void result(const std::string& method, bool ok, const json& value) {
        game->handleEvent({"qz:rpcResult", json{{"method", method}, {"ok", ok}, {"result", value}}});
        view();
    }
    void bag(const json& items) {
        game->handleEvent({"qz:inventory", json{{"inventory", {{"items", items}}}}});
        view();
    }

    std::string dyn() {
        Rml::Element* e = panel()->document->GetElementById("dyn");
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    Rml::Element* find(const std::string& selector) { return panel()->document->QuerySelector(selector); }
    // A click on the first element matching the selector, through the document.
    void click(const std::string& selector) {
        Rml::Element* e = find(selector);
        ASSERT_NE(e, nullptr) << selector << "\n" << dyn();
        e->DispatchEvent("click", {});
        view();
    }

    // The arguments of every call of the method the service received, read
    // once a fresh marker call has arrived after everything sent before it
    // (a test asks many times, so an earlier marker does not count).
    std::vector<json> calls(const std::string& method) { return rpcArgsOf(*game, service, method); }

    FakeService service;
};

}  // namespace qz::test
