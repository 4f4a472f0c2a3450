#pragma once
// A game on a hidden window, pointed at the fake service (which records the
// remote calls), entered with a constellation state; results and pushes
// arrive through the game's event door as the network thread hands them
// over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "character/CharacterState.h"
#include "game/Game.h"
#include "hud/HudState.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ServiceCalls.h"

namespace qz::test {
namespace stars_fixture {

using json = nlohmann::json;

// The shared dialog's callback as the window holds it.
template <class S>
std::function<void(const std::string&, const std::string&)> dialogHandler(S& s) {
    return s.modalAction;
}

inline std::string elementRml(Rml::ElementDocument* doc, const char* id) {
    if (!doc) return {};
    Rml::Element* e = doc->GetElementById(id);
    return e ? e->GetInnerRML() : std::string();
}

template <class S>
std::string dialogMessage(S& s) {
    return elementRml(s.modalDoc, "msg");
}

class StarsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        makeGame(service.baseUrl());
    }

    CharacterState& cs() { return *game->characterState; }

    void enter(const json& stars, int level = 120, double silver = 1e9) {
        const json reply = {{"ok", true},
                            {"characterId", 101},
                            {"character", {{"name", "Heroi"}, {"level", level}}},
                            {"chosen",
                             {{"cData", {{"name", "Heroi"}}}, {"cProp", {{"money", silver}}}, {"starsData", stars}}},
                            {"state", {{"posX", 500}, {"posY", 400}}}};
        game->handleEvent({"qz:entered", reply});
    }
    void result(const std::string& method, const json& value, bool ok = true) {
        game->handleEvent({"qz:rpcResult", {{"method", method}, {"ok", ok}, {"result", value}}});
    }
    void push(const std::string& name, const json& data) { game->handleEvent({name, data}); }
    void items(const json& list) { push("qz:inventory", {{"inventory", {{"items", list}}}, {"rev", "r1"}}); }
    void act(const std::string& a, const std::string& id = "") { game->characterAction(a, id); }
    void answer(const std::string& a, const std::string& id = "") {
        auto handler = dialogHandler(cs());
        ASSERT_TRUE(handler) << "no dialog is waiting for an answer";
        handler(a, id);
    }
    std::string message() { return dialogMessage(cs()); }
    std::string body() { return elementRml(cs().modalDoc, "body"); }
    std::string footer() { return elementRml(cs().modalDoc, "foot"); }
    std::string toast() { return game->hud->toastText; }

    // The calls of `method` the service received so far.
    std::vector<json> calls(const std::string& method) {
        std::vector<json> out;
        for (const json& b : rpcsUpToMarker(*game, service))
            if (b.value("method", "") == method) out.push_back(b["args"]);
        return out;
    }
    static double future() { return 4.0e12; }  // far past any test run
    static double past() { return 1.0e12; }

    FakeService service;
};

}  // namespace stars_fixture
}  // namespace qz::test
