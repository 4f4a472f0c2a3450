#pragma once
// A game in the map against the fake service, with the HUD built from
// ui/hud.rml: the HUD's acts go through the handler the HUD document stored,
// and the remote calls that reached the service can be read back in order.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "hud/HudState.h"
#include "net/NetThread.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"

namespace qz::test {

class HudCoreTest : public GameTest {
protected:
    using json = nlohmann::json;

    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
    }

    // A fresh game in the map (the entering event the service sends), with
    // these hotbar slots and an empty service log.
    void enterMap(const json& hotbarSlots = json::array(), const json& character = json::object()) {
        game.reset();
        service.control(R"({"op": "game-reset"})");
        makeGame(service.baseUrl());
        json cdata = {{"name", "Heroi"}, {"lv", 12}, {"classId", 1}};
        cdata.update(character);
        game->handleEvent({"qz:entered",
                           {{"characterId", "101"},
                            {"character", cdata},
                            {"chosen", {{"cData", {{"name", "Heroi"}}}, {"interfaceData", {{"hotbarSlots", hotbarSlots}}}}},
                            {"state", {{"posX", 500}, {"posY", 400}}},
                            {"scene", {{"mapId", 1001}, {"name", "Orvel"}, {"width", 3000}, {"height", 2000}}}}});
        ASSERT_EQ(game->screenState, kScreenMap);
        seenCalls = 0;
        markersSent = 0;
        rpcCalls();  // what entering the map asked for is not the test's business
    }

    // The HUD asks for the inventory at its first visible frame (then every
    // 30 s); this waits until the service has handled that request and the
    // game has taken whatever came back, so that an inventory the test hands
    // in later is not replaced by it.
    void settleInventory() {
        game->refreshHud();
        bool asked = false;
        for (int i = 0; i < 1000 && !asked; ++i) {  // hang guard only
            const json log = json::parse(service.control(R"({"op": "game-log"})"), nullptr, false);
            if (log.is_object() && log["log"].is_array())
                for (const json& entry : log["log"]) asked = asked || entry.value("path", "") == "/api/bootstrap/inventory";
            if (!asked) SDL_Delay(10);
        }
        ASSERT_TRUE(asked) << "the HUD did not ask for the inventory";
        for (int i = 0; i < 20; ++i) {
            SDL_Delay(10);
            game->update(0.0);
        }
    }

    void act(const std::string& a, const std::string& id = "") {
        ASSERT_TRUE(game->hudAction) << "the HUD did not store its action handler";
        game->hudAction(a, id);
    }

    // Remote calls the service received (method and arguments) since the
    // last look, up to a marker call.
    std::vector<json> rpcCalls() {
        game->net->rpc("marcador", json::array({nullptr}));
        ++markersSent;
        for (int i = 0; i < 1000; ++i) {  // hang guard only
            int markers = 0;
            const json log = json::parse(service.control(R"({"op": "game-log"})"), nullptr, false);
            std::vector<json> out;
            bool marker = false;
            if (log.is_object() && log["log"].is_array())
                for (const json& entry : log["log"]) {
                    const json body = entry.value("body", json());
                    if (entry.value("path", "") != "/api/rpc" || !body.is_object()) continue;
                    if (body.value("method", "") == "marcador") {
                        if (++markers == markersSent) marker = true;
                        continue;
                    }
                    out.push_back(json{{"method", body.value("method", "")}, {"args", body.value("args", json())}});
                }
            if (marker) {
                const std::size_t all = out.size();
                out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(std::min(seenCalls, all)));
                seenCalls = all;
                return out;
            }
            SDL_Delay(10);
        }
        ADD_FAILURE() << "the marker call never arrived";
        return {};
    }

    FakeService service;
    std::size_t seenCalls = 0;
    int markersSent = 0;
};

}  // namespace qz::test
