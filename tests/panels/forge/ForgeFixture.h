#pragma once
// A game in map 1001 of the fake service with the Forge, fed the way the
// service feeds it (call results through handleEvent), drawn by the panel
// framework's per-frame view; every call and document request checked as
// the fake service received it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/HudState.h"
#include "net/NetThread.h"
#include "panels/forge/Forge.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"
#include "tests/game/MapPanelsFixture.h"
#include "tests/game/ServiceCalls.h"

namespace qz::test {

class ForgeTest : public InMapTest {
protected:
    void SetUp() override {
        InMapTest::SetUp();
        if (HasFatalFailure()) return;
        enterMap(101, "Ana", 61);
    }

    Forge* panel() { return panelAs<Forge>("forge"); }
    Forge& open() {
        EXPECT_TRUE(game->openSysPanel("forge"));
        Forge* p = panel();
        if (!p) throw std::runtime_error("no forge panel");
        view();
        return *p;
    }

    // Every log entry the service received up to a fresh marker call.
    std::vector<json> log() {
        rpcsUpToMarker(*game, service);
        const json l = json::parse(service.control(R"({"op": "game-log"})"), nullptr, false);
        return l.is_object() && l["log"].is_array() ? l["log"].get<std::vector<json>>() : std::vector<json>{};
    }
    // How many requests of the API path the service received.
    int asked(const std::string& path) {
        int n = 0;
        for (const json& e : log()) n += e.value("path", "") == path ? 1 : 0;
        return n;
    }
};

inline int hits(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class ForgeViewTest : public ForgeTest {
protected:
    // Frames until the condition holds (the service answers on its own thread).
    // They are not drawn: the waits are for state, and a check that reads
    // pixels draws the frames it reads itself.
    bool until(const std::function<bool()>& done) {
        for (int i = 0; i < 200 && !done(); ++i) {
            stepUndrawn(0.05);
            if (!done()) SDL_Delay(5);
        }
        return done();
    }
    // The Forge shown with forge data of three recipes (a sword for classes 1
    // and 2, a staff for class 3, a helmet for classes 1 to 4), the replies of
    // its own requests drained, and past the first quarter second.
    Forge& loaded() {
        Forge& p = open();
        EXPECT_TRUE(until([&] { return !p.dataPending; })) << "the forge data request never ended";
        result("getForgeData", true,
               {{"recipes", json::array({{{"id", 7001}, {"type", 103}, {"reqClassIds", {1, 2}}},
                                         {{"id", 7002}, {"type", 101}, {"reqClassIds", {3}}},
                                         {{"id", 7003}, {"type", 300}, {"reqClassIds", {1, 2, 3, 4}}}})}});
        for (int i = 0; i < 4; ++i) stepUndrawn(0.1);
        EXPECT_TRUE(p.dataLoaded);
        return p;
    }
    void inventory(const json& inv) {
        game->handleEvent({"qz:inventory", json{{"inventory", inv}}});
        view();
    }
    void act(Forge& p, const std::string& a, const std::string& id = "") {
        p.action(a, id);
        view();
    }
    // A side-list pick: the same cell twice in a row.
    void pick(Forge& p, const std::string& a, const std::string& id) {
        act(p, a, id);
        act(p, a, id);
    }
    const std::string& markup(Forge& p) { return p.lastMarkup; }
    // `steps` frames for a page to settle before its pixels are read, the
    // last of them drawn. The two first are drawn too, each followed by
    // steps until the pictures it asked for have landed; the rest are not
    // drawn, as no check reads them.
    void settleDrawn(int steps = 12) {
        for (int i = 0; i < 2; ++i) {
            frame();
            awaitDownloads();
        }
        for (int i = 5; i < steps; ++i) stepUndrawn();
        frame();
    }
};

}  // namespace qz::test
