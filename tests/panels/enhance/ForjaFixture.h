#pragma once
// A game in map 1001 of the fake service with the forging panels, fed the
// way the service feeds them (call results through handleEvent), drawn by
// the framework's per-frame view and clicked through their documents. No
// frame runs between a call and a made-up result, so the service's own
// answers never cross the test's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/HudState.h"
#include "net/NetThread.h"
#include "panels/SysPanel.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ServiceCalls.h"

namespace qz::test {

class ForjaTest : public GameTest {
protected:
    using json = nlohmann::json;

    SDL_Point windowSize() const override { return {1280, 720}; }

    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        makeGame(service.baseUrl());
        game->handleEvent({"qz:entered", json{{"characterId", 101},
                                              {"character", {{"name", "Ana"}, {"level", 80}}},
                                              {"state", {{"posX", 500}, {"posY", 400}}},
                                              {"scene", {{"mapId", 1001}, {"name", "Teste"}}}}});
        game->setScreenState(kScreenMap);
    }

    SysPanel* panel(const std::string& key) {
        auto it = game->sysPanels.find(key);
        return it == game->sysPanels.end() ? nullptr : it->second.get();
    }
    template <class T>
    T& open(const std::string& key) {
        EXPECT_TRUE(game->openSysPanel(key)) << key;
        T* p = dynamic_cast<T*>(panel(key));
        if (!p) throw std::runtime_error("no panel " + key);
        view();
        current = key;
        return *p;
    }
    void view() { game->syncSysPanels(); }
    void result(const std::string& method, bool ok, const json& value) {
        game->handleEvent({"qz:rpcResult", json{{"method", method}, {"ok", ok}, {"result", value}}});
        view();
    }
    std::string toast() { return game->hud->toastText; }
    Rml::ElementDocument* doc() { return panel(current)->document; }
    std::string dyn() {
        Rml::Element* e = doc()->GetElementById("dyn");
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    Rml::Element* find(const std::string& selector) { return doc()->QuerySelector(selector); }
    // A click on the element as the player makes it: through the document's
    // action listener, then one frame of the view.
    void click(const std::string& selector) {
        Rml::Element* e = find(selector);
        ASSERT_NE(e, nullptr) << selector << "\n" << dyn();
        e->DispatchEvent("click", {});
        view();
    }
    // A click on an element carrying the action and id, through the
    // document's own listener, also for ids the views never write.
    void act(const std::string& a, const std::string& id) {
        Rml::ElementPtr made = doc()->CreateElement("button");
        made->SetAttribute("data-act", a);
        made->SetAttribute("data-id", id);
        Rml::Element* e = doc()->AppendChild(std::move(made));
        e->DispatchEvent("click", {});
        doc()->RemoveChild(e);
        view();
    }
    std::string label(const std::string& selector) {
        Rml::Element* e = find(selector);
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    std::vector<json> calls(const std::string& method) { return rpcArgsOf(*game, service, method); }

    FakeService service;
    std::string current;
};

}  // namespace qz::test
