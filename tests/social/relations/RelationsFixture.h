#pragma once
// A game in map 1001 with the relations panel opened by its key through the
// panel framework, fed the way the service feeds it (call results and pushes
// through handleEvent, the scene's players through the presence poll's
// event), drawn by the framework's per-frame view and clicked through its
// document. The calls the panel sends are read back from the fake service.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "character/CharacterState.h"
#include "hud/HudState.h"
#include "panels/SysPanel.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "support/ModalClicks.h"
#include "tests/game/GameFixture.h"
#include "net/NetThread.h"
#include "tests/game/ServiceCalls.h"

namespace qz::test {

// One drawn row of the list: its top in the list (dp) and its texts in
// markup order (name, class, level, status, intimacy, then button labels).
struct RelationsRowView {
    float top = 0.0f;
    std::vector<std::string> texts;
};

class RelationsTest : public GameTest {
protected:
    using json = nlohmann::json;

    SDL_Point windowSize() const override { return {800, 600}; }

    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        makeGame(service.baseUrl());
        game->handleEvent({"qz:entered", json{{"characterId", 101},
                                              {"character", {{"name", "Heroi"}, {"level", 12}}},
                                              {"state", {{"posX", 500}, {"posY", 400}}},
                                              {"scene", {{"mapId", 1001}, {"name", "Teste"}}}}});
        game->setScreenState(kScreenMap);
    }

    SysPanel* panel() {
        auto it = game->sysPanels.find("social");
        return it == game->sysPanels.end() ? nullptr : it->second.get();
    }
    void open() {
        ASSERT_TRUE(game->openSysPanel("social"));
        ASSERT_NE(panel(), nullptr);
        view();
    }
    // The framework's per-frame pass over the panels.
    void view() { game->syncSysPanels(); }

    // The lists as the service answers "initViewImC".
    void lists(const json& value) { result("initViewImC", true, value); }
    void result(const std::string& method, bool ok, const json& value) {
        game->handleEvent({"qz:rpcResult", json{{"method", method}, {"ok", ok}, {"result", value}}});
        view();
    }
    void push(const std::string& name, const json& args) {
        game->handleEvent({name, args});
        view();
    }
    // The other players of the map, as the presence poll brings them.
    void scene(const json& players) {
        game->handleEvent({"qz:presence", players});
        view();
    }

    Rml::Element* byId(const std::string& id) { return panel()->document->GetElementById(id); }
    std::string inner(const std::string& id) {
        Rml::Element* e = byId(id);
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    // Clicks the element with that action (and id) through the document.
    bool click(const std::string& act, const std::string& id = "") {
        std::string selector = "[data-act=\"" + act + "\"]";
        if (!id.empty()) selector += "[data-id=\"" + id + "\"]";
        Rml::Element* e = panel()->document->QuerySelector(selector);
        if (!e) return false;
        e->DispatchEvent("click", {});
        view();
        return true;
    }
    // The hits of the list with that action, by data-id.
    std::vector<std::string> hits(const std::string& act) {
        std::vector<Rml::Element*> found;
        byId("inner")->QuerySelectorAll(found, "[data-act=\"" + act + "\"]");
        std::vector<std::string> ids;
        for (Rml::Element* e : found) ids.push_back(e->GetAttribute("data-id"));
        return ids;
    }
    // The rows of the list as drawn, grouped by their top.
    std::vector<RelationsRowView> rowsShown() {
        std::vector<RelationsRowView> rows;
        Rml::Element* list = byId("inner");
        static const std::regex top(R"(top:(-?[0-9.]+)dp)");
        for (int i = 0; i < list->GetNumChildren(); ++i) {
            Rml::Element* e = list->GetChild(i);
            if (!e || !e->IsClassSet("tx")) continue;
            std::smatch m;
            const std::string style = e->GetAttribute("style");
            if (!std::regex_search(style, m, top)) continue;
            // Button labels sit 1.8 dp below their row's top.
            const float y = std::strtof(m[1].str().c_str(), nullptr);
            if (rows.empty() || y - rows.back().top > 5.0f) rows.push_back({y, {}});
            rows.back().texts.push_back(e->GetInnerRML());
        }
        return rows;
    }
    // The arguments of every call of the method the service received so far.
    std::vector<json> calls(const std::string& method) { return rpcArgsOf(*game, service, method); }
    // Answers the shared text-entry dialog with a name.
    void enterName(const std::string& name) {
        setValueById(game->characterState->modalDoc, "m-in", name);
        ASSERT_TRUE(clickModal(*game, "go"));
        view();
    }
    const std::string& toast() { return game->hud->toastText; }

    FakeService service;

};

}  // namespace qz::test
