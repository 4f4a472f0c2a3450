#pragma once
// A game whose battle is driven through the program's own entries: server
// events through the event dispatch, the clock through the game update, the
// per-frame step through the battle driver.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "battle/Battle.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "tests/game/GameFixture.h"

namespace qz::test {

// A plain attack command on that position.
inline nlohmann::json attack(int tid) { return {{"tid", tid}, {"action", -10}, {"id", 0}, {"level", 0}}; }

class BattleTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        makeGame(serverUrl());
    }
    virtual std::string serverUrl() const { return "http://127.0.0.1:9"; }

public:
    using json = nlohmann::json;

    Game& g() { return *game; }

    void event(const std::string& name, const json& payload) { game->handleEvent({name, payload}); }

    // A battle with the given fighters ("cList" by position); extra members
    // of the start body may be given.
    void startBattle(const json& fighters, json extra = json::object()) {
        extra["battleFieldId"] = "b-1";
        extra["cList"] = fighters;
        event("onBattleStart", json::array({extra}));
    }
    // The usual fight: two opponents, the player and its pet.
    static json usualFighters() {
        return {{"0", {{"type", 1}, {"name", "Lobo"}, {"hp", 60}, {"hpMax", 60}}},
                {"1", {{"type", 1}, {"name", "Slime"}, {"hp", 50}, {"hpMax", 50}}},
                {"10", {{"type", 2}, {"id", 101}, {"cid", 101}, {"name", "Heroi"}, {"hp", 500}, {"hpMax", 500},
                        {"sp", 70}, {"spMax", 0}, {"frontLine", 0}}},
                {"15", {{"type", 39}, {"id", 7001}, {"name", "Lobinho"}, {"hp", 100}, {"mp", 20}, {"mpMax", 100}}}};
    }
    void cmdReady(int turn, int mask = -1) { event("onCmdReady", json::array({turn, mask, json::array()})); }
    void playList(const json& groups) { event("onBattlePlayList", json::array({groups})); }

    // Moves the game clock on (the whole game update runs).
    void advance(double seconds) {
        while (seconds > 0.0) {
            const double step = seconds < 0.25 ? seconds : 0.25;
            game->update(step);
            seconds -= step;
        }
    }
    // One battle frame: the scene is drawn (its first frame starts the
    // intro), then the driver runs. No check reads these frames' pixels (a
    // test that reads the screen draws a frame of its own), so they are
    // never rasterised: the scene and the interface documents do what they
    // do for a shown frame, in the window's view as the frame's end gives
    // them, and the next frame's start drops their quads.
    void battleFrame() {
        if (renderer.beginFrame()) {
            game->drawBattle();
            renderer.setScreenView();
            renderer.clearClipRect();
            ui.render();
        }
        game->syncBattle();
    }
    // Frames until the intro has played and the player may act.
    void passIntro() {
        battleFrame();
        advance(1.2);
        battleFrame();
    }

    // A skill definition as the service sends it into the skill table.
    void skillDef(std::int64_t id, const json& inst) {
        event("onNewDataPackage", json::array({{{"type", 52}, {"index", id}, {"inst", inst}}}));
    }
    // The map entered with the given hotbar entries ([{"i", "t", "id"}]).
    void enterWithHotbar(const json& slots) {
        event("qz:entered", json{{"characterId", 101},
                                 {"character", {{"name", "Heroi"}, {"lv", 12}, {"classId", 1}}},
                                 {"chosen", {{"interfaceData", {{"hotbarSlots", slots}}}}},
                                 {"state", {{"posX", 500}, {"posY", 400}}},
                                 {"scene", {{"mapId", 1001}, {"name", "Orvel"}, {"width", 800}, {"height", 600}}}});
    }

    BattleMembers& b() { return *game->battle; }
};

}  // namespace qz::test
