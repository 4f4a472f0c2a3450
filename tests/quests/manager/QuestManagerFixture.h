#pragma once
// A game in map 1001 of the fake service with the quest manager panel, fed
// the way the service feeds it (pushes and call results through
// handleEvent), drawn by the panel framework's per-frame view and clicked
// through its document.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "quests/QuestsState.h"
#include "quests/manager/QuestManager.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "support/ModalClicks.h"
#include "tests/game/GameFixture.h"
#include "net/NetThread.h"
#include "tests/game/ServiceCalls.h"
#include "world/WorldState.h"

namespace qz::test {

class QuestMgrPanelTest : public GameTest {
protected:
    using json = nlohmann::json;

    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        makeGame(service.baseUrl());
        game->handleEvent({"qz:entered", json{{"characterId", 101},
                                              {"character", {{"name", "Ana"}, {"level", 30}}},
                                              {"state", {{"posX", 500}, {"posY", 400}}},
                                              {"scene", {{"mapId", 1001}, {"name", "Teste"}}}}});
        game->setScreenState(kScreenMap);
    }

    Quests* panel() {
        auto it = game->sysPanels.find("quests");
        return it == game->sysPanels.end() ? nullptr : dynamic_cast<Quests*>(it->second.get());
    }
    Quests& open() {
        EXPECT_TRUE(game->openSysPanel("quests"));
        Quests* p = panel();
        if (!p) throw std::runtime_error("no quests panel");
        view();
        return *p;
    }
    // The framework's per-frame pass over the panels.
    void view() { game->syncSysPanels(); }

    void push(const json& object, const char* name = "onQuestGuideSync") {
        game->handleEvent({name, json::array({object})});
        view();
    }
    void result(const std::string& method, bool ok, const json& value) {
        game->handleEvent({"qz:rpcResult", json{{"method", method}, {"ok", ok}, {"result", value}}});
        view();
    }

    Rml::Element* byId(const std::string& id) { return panel()->document->GetElementById(id); }
    std::string inner(const std::string& id) {
        Rml::Element* e = byId(id);
        return e ? e->GetInnerRML() : std::string("<sem elemento>");
    }
    std::string display(const std::string& id) {
        Rml::Element* e = byId(id);
        return e ? e->GetProperty("display") : std::string("<sem elemento>");
    }
    // A click on the first element matching the selector, through the document.
    void click(const std::string& selector) {
        Rml::Element* e = panel()->document->QuerySelector(selector);
        ASSERT_NE(e, nullptr) << selector;
        e->DispatchEvent("click", {});
        view();
    }

    // The arguments of every call of the method the service received so far.
    std::vector<json> calls(const std::string& method) { return rpcArgsOf(*game, service, method); }

    FakeService service;

};

}  // namespace qz::test
