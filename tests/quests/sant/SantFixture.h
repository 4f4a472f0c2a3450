/*
 * Starts a game against a local fake service, enters it into map 1001 and waits for the popup
 * window's document, so each test body begins with the window ready. Tests feed events through
 * push, advance game time by frames, then read either the state behind sant() or the document's
 * markup and styles.
 */
#pragma once
// A game in the map (entered the way the service's entry event brings it
// there) with the Santidade document loaded by its own step, the pushes sent
// through the event dispatch, and the calls the fake service received.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "game/Game.h"
#include "quests/QuestsState.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ServiceCalls.h"
#include "util/Json.h"

namespace qz::test {

class SantGameTest : public GameTest {
protected:
    using json = nlohmann::json;
    static constexpr int kMap = 1001;

    // The service must be running before its base URL goes to the game, and the entry event must
    // bring the map up before frames can be spent waiting for the document.
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        makeGame(service.baseUrl());
        game->handleEvent({"qz:entered", json{{"characterId", 101},
                                               {"scene", {{"mapId", kMap}, {"name", "Teste"}}},
                                               {"state", {{"posX", 500}, {"posY", 400}}}}});
        ASSERT_EQ(game->screenState, kScreenMap);
        ASSERT_TRUE(framesUntil([&] { return sant().santDoc != nullptr; })) << "santidade.rml never loaded";
    }

    SantState& sant() { return *game->questsState; }

    // Tests the condition before each frame and once after the last, so one met by the final frame
    // still counts. The defaults allow 300 frames of 1/30 s, ten seconds of game time.
    template <typename F>
    bool framesUntil(F done, int limit = 300, double dt = 1.0 / 30.0) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frame(dt);
        }
        return done();
    }
    // Frames covering `seconds` of game time.
    void run(double seconds, double dt = 0.25) {
        // The 1e-9 keeps rounding in the sum from adding a frame: run(1.0) is four frames of 0.25
        // s.
        for (double t = 0; t < seconds - 1e-9; t += dt) frame(dt);
    }

    void push(const std::string& name, const json& arg) { game->handleEvent({name, json::array({arg})}); }
    void pushPopup(const json& popup) { push("onSantidadePopup", popup); }
    // A "kind" already in extra is overwritten.
    static json popup(const std::string& kind, json extra = json::object()) {
        extra["kind"] = kind;
        return extra;
    }
    std::string shownKind() { return jsonString(sant().santPopup, "kind"); }

    Rml::Element* element(const std::string& id) {
        return sant().santDoc ? sant().santDoc->GetElementById(id) : nullptr;
    }
    std::string inner(const std::string& id) {
        Rml::Element* e = element(id);
        return e ? e->GetInnerRML() : std::string("<missing>");
    }
    std::string style(const std::string& id, const std::string& name) {
        Rml::Element* e = element(id);
        return e ? e->GetLocalProperty(name) : std::string("<missing>");
    }
    bool windowShown() { return style("win", "display") == "block" && style("ov", "display") == "block"; }
    // A click on the window's button of that act, as the player makes it.
    bool click(const std::string& act) {
        Rml::Element* win = element("win");
        Rml::Element* b = win ? win->QuerySelector("[data-act=\"" + act + "\"]") : nullptr;
        if (!b) return false;
        b->DispatchEvent("click", {});
        return true;
    }

    // The list is cumulative, so tests compare growing counts.
    std::vector<json> calls(const std::string& method) {
        std::vector<json> out;
        for (const json& b : rpcsUpToMarker(*game, service))
            if (b.value("method", "") == method) out.push_back(b.value("args", json()));
        return out;
    }

    void startBattle() { push("onSetCharState", json{{"state", 5}}); }
    // Names character 101, while startBattle leaves "cid" out; both reach the own player.
    void endBattle() { push("onSetCharState", json{{"cid", 101}, {"state", 1}}); }

    FakeService service;
};

}  // namespace qz::test
