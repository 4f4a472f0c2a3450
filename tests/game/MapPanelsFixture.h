#pragma once
// A game against the fake service, its character entered in map 1001, with
// system panels fed the way the service feeds them (pushes and call results
// through handleEvent) and drawn by the framework's per-frame view after
// every step. No frame runs between a call and a made-up result, so the
// service's own answers never cross the test's.
//
// InMapTest is what every such fixture shares; MapPanelsTest adds the
// several-panel form: panels opened by key and clicked through the
// document of the one opened last.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/HudState.h"
#include "panels/SysPanel.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ServiceCalls.h"
#include "world/WorldState.h"

namespace qz::test {

// Whether the panel under the key was made and is open now.
inline bool panelIsOpen(const Game& game, const std::string& key) {
    auto it = game.sysPanels.find(key);
    return it != game.sysPanels.end() && it->second && it->second->open;
}

class InMapTest : public GameTest {
protected:
    using json = nlohmann::json;

    SDL_Point windowSize() const override { return {1280, 720}; }

    void SetUp() override {
        GameTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(service.running()) << service.error();
        // The panels' checks read their state and markup: at quality 1 the
        // map's pictures are neither made vivid nor doubled in size, which
        // was most of what entering the map cost.
        writePlainImageSettings();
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

    // Steps until the map's loading screen, which lies over everything while
    // the map gets ready, has come and gone, then the map drawn once and the
    // pictures that frame asked for taken in; false when it never goes. No
    // check reads the loading screen, so its frames are stepped undrawn.
    bool mapDrawn() {
        auto loading = [&] {
            Rml::ElementDocument* d = game->world->panels.loading.document;
            return d && ui.isDocumentVisible(d);
        };
        auto step = [&] {
            stepUndrawn();
            SDL_Delay(3);
        };
        for (int i = 0; i < 200 && !loading(); ++i) step();
        for (int i = 0; i < 3000 && loading(); ++i) step();  // hang guard only
        if (loading()) return false;
        frame();
        awaitDownloads();
        return true;
    }

    // The panel made under the key, null before it is.
    SysPanel* panel(const std::string& key) {
        auto it = game->sysPanels.find(key);
        return it == game->sysPanels.end() ? nullptr : it->second.get();
    }
    template <class T>
    T* panelAs(const std::string& key) {
        return dynamic_cast<T*>(panel(key));
    }
    bool isOpen(const std::string& key) { return panelIsOpen(*game, key); }

    void view() { game->syncSysPanels(); }
    void push(const std::string& name, const json& args) {
        game->handleEvent({name, args});
        view();
    }
    void result(const std::string& method, bool ok, const json& value) {
        game->handleEvent({"qz:rpcResult", json{{"method", method}, {"ok", ok}, {"result", value}}});
        view();
    }
    std::string toast() { return game->hud->toastText; }
    // The arguments of every call of the method the service received.
    std::vector<json> calls(const std::string& method) { return rpcArgsOf(*game, service, method); }

    FakeService service;
};

class MapPanelsTest : public InMapTest {
protected:
    // The panel opened under the key and drawn once; the document helpers
    // below read it from then on.
    template <class T>
    T& open(const std::string& key) {
        EXPECT_TRUE(game->openSysPanel(key)) << key;
        T* p = panelAs<T>(key);
        if (!p) throw std::runtime_error("no panel " + key);
        view();
        current = key;
        return *p;
    }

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

    std::string current;
};

}  // namespace qz::test
