#pragma once
// A game in the map of the fake service's first scene with the brotherhood
// panel opened by its key. Results and pushes reach it through handleEvent,
// clicks through the buttons of its own document, frames through the real
// frame. The service is a closed port unless a fixture brings one that
// records the calls (BondCallsTest).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "character/CharacterState.h"
#include "rml/Rml.h"
#include "social/bond/Brotherhood.h"
#include "support/FakeService.h"
#include "support/ModalClicks.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ServiceCalls.h"

namespace qz::test {

class BondTest : public GameTest {
protected:
    using json = nlohmann::json;

    SDL_Point windowSize() const override { return {800, 600}; }
    virtual std::string serverUrl() { return "http://127.0.0.1:9"; }

    void SetUp() override {
        GameTest::SetUp();
        makeGame(serverUrl());
        game->handleEvent({"qz:map", {{"scene", {{"mapId", 1001}, {"name", "Teste"}}},
                                      {"state", {{"posX", 500}, {"posY", 400}}}}});
        game->setScreenState(kScreenMap);
    }

    // Opens the panel by its key, as the HUD and the NPC tap do.
    Brotherhood* open() {
        EXPECT_TRUE(game->openSysPanel("brotherhood"));
        auto it = game->sysPanels.find("brotherhood");
        panel = it == game->sysPanels.end() ? nullptr : dynamic_cast<Brotherhood*>(it->second.get());
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    void step() {
        frame();
        game->syncSysPanels();
    }

    void push(const std::string& name, json args) { game->handleEvent({name, std::move(args)}); }
    void result(const std::string& method, bool ok, json value) {
        game->handleEvent({"qz:rpcResult", json{{"method", method}, {"ok", ok}, {"result", std::move(value)}}});
    }
    void inventory(const json& items, const json& questItems = json::array()) {
        game->handleEvent({"qz:inventory", json{{"inventory", {{"items", items}, {"questItems", questItems}}}}});
    }
    // New panel data as the service's init result brings it, then a frame.
    void show(const json& data) {
        result("initBrotherhood", true, data);
        step();
    }

    // The player's level, as the character record of the enter brings it;
    // entering closes the windows, so the map comes back and the panel
    // opens again.
    void enterAtLevel(int lv) {
        game->handleEvent({"qz:entered", json{{"character", {{"name", "Ana"}, {"level", lv}}}}});
        game->handleEvent({"qz:map", {{"scene", {{"mapId", 1001}, {"name", "Teste"}}},
                                      {"state", {{"posX", 500}, {"posY", 400}}}}});
        game->setScreenState(kScreenMap);
        if (panel) open();
    }
    // A click on an element carrying that act and id, whatever the panel
    // shows: a stand-in element in the window, clicked through the
    // document's listener, then removed.
    void clickAct(const std::string& act, const std::string& id) {
        Rml::Element* win = panel && panel->document ? panel->document->GetElementById("win") : nullptr;
        ASSERT_NE(win, nullptr);
        Rml::Element* probe = win->AppendChild(panel->document->CreateElement("div"));
        probe->SetAttribute("data-act", act);
        probe->SetAttribute("data-id", id);
        probe->DispatchEvent("click", {});
        win->RemoveChild(probe);
    }

    std::string dyn() {
        Rml::Element* e = panel && panel->document ? panel->document->GetElementById("dyn") : nullptr;
        return e ? e->GetInnerRML() : std::string("<sem dyn>");
    }
    bool has(const std::string& part) { return dyn().find(part) != std::string::npos; }

    // A click on the panel's element with that act (and id), through the
    // document's own listener; false when no such element is shown.
    bool click(const std::string& act, const std::string& id = "") {
        Rml::ElementDocument* doc = panel ? panel->document : nullptr;
        if (!doc) return false;
        std::string selector = "[data-act=\"" + act + "\"]";
        if (!id.empty()) selector += "[data-id=\"" + id + "\"]";
        Rml::Element* target = doc->QuerySelector(selector);
        if (!target) return false;
        target->DispatchEvent("click", {});
        return true;
    }

    Brotherhood* panel = nullptr;
};

// The same with a service that records every call.
class BondCallsTest : public BondTest {
protected:
    std::string serverUrl() override { return service.baseUrl(); }
    void SetUp() override {
        ASSERT_TRUE(service.running()) << service.error();
        BondTest::SetUp();
    }
    // Every call the service received before a new marker call; the wait
    // counts the markers, so that an earlier marker does not end it.
    std::vector<json> bodies() {
        game->net->rpc("marcador", json::array({nullptr}));
        ++markers;
        for (int i = 0; i < 1000; ++i) {  // hang guard only
            std::vector<json> all = rpcBodies(service);
            int seen = 0;
            for (const json& b : all) seen += b.value("method", "") == "marcador";
            if (seen >= markers) return all;
            SDL_Delay(10);
        }
        ADD_FAILURE() << "the marker call never arrived";
        return {};
    }
    // The arguments of every call of that method the service received so far.
    std::vector<json> calls(const std::string& method) {
        std::vector<json> out;
        for (const json& b : bodies())
            if (b.value("method", "") == method) out.push_back(b.value("args", json()));
        return out;
    }
    // The inventory documents asked for so far (the marker call first, so
    // that every earlier request has arrived).
    int inventoryRequests() {
        bodies();
        const json log = json::parse(service.control(R"({"op": "game-log"})"), nullptr, false);
        int n = 0;
        if (log.is_object() && log["log"].is_array())
            for (const json& entry : log["log"])
                if (entry.value("path", "") == "/api/bootstrap/inventory") ++n;
        return n;
    }

    FakeService service;
    int markers = 0;
};

}  // namespace qz::test
