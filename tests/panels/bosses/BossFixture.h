#pragma once
// A game in map 1001 of the fake service with the boss panels, fed the way
// the service feeds them (call results and pushes through handleEvent),
// drawn by the framework's per-frame view and clicked through their
// documents. No frame runs between a call and a made-up result, so the
// service's own answers never cross the test's.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/HudState.h"
#include "net/NetThread.h"
#include "panels/SysPanel.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "support/ModalClicks.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ServiceCalls.h"

namespace qz::test {

class BossTest : public GameTest {
protected:
    using json = nlohmann::json;

    SDL_Point windowSize() const override { return {1280, 720}; }

    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        makeGame(service.baseUrl());
        enter(0);  // level 0: the first filter row keeps every boss
    }

    // The character enters the map at the level (the player's level the
    // filters and labels read).
    void enter(int level) {
        game->handleEvent({"qz:entered", json{{"characterId", 101},
                                              {"character", {{"name", "Ana"}, {"level", level}}},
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
    void push(const std::string& name, const json& payload) {
        game->handleEvent({name, payload});
        view();
    }
    std::string toast() { return game->hud->toastText; }
    Rml::ElementDocument* doc() { return panel(current)->document; }
    std::string dyn() {
        Rml::Element* e = doc()->GetElementById("dyn");
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    bool has(const std::string& text) { return dyn().find(text) != std::string::npos; }
    Rml::Element* find(const std::string& selector) { return doc()->QuerySelector(selector); }
    int count(const std::string& selector) {
        std::vector<Rml::Element*> found;
        doc()->QuerySelectorAll(found, selector);
        return static_cast<int>(found.size());
    }
    std::string attr(const std::string& selector, const std::string& name) {
        Rml::Element* e = find(selector);
        return e ? e->GetAttribute(name, std::string()) : std::string("<sem elemento>");
    }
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
    std::vector<json> calls(const std::string& method) { return rpcArgsOf(*game, service, method); }

    FakeService service;
    std::string current;
};

}  // namespace qz::test
