#pragma once
// A game in the map of the fake service's first scene with the bag's test
// inventory, the other player 555 "Outro" beside the player, and helpers that
// drive the trade the way the program receives it: pushes and results
// through handleEvent, clicks through the trade's action handler, frames
// through the real frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ui/UiHelpers.h"
#include "hud/HudState.h"
#include "inventory/InventoryState.h"
#include "market/MarketState.h"
#include "social/SocialState.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ServiceCalls.h"
#include "tests/inventory/bag/BagFixture.h"

namespace qz::test {

class TradeTest : public GameTest {
protected:
    using json = nlohmann::json;

    SDL_Point windowSize() const override { return {800, 600}; }

    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(service.running()) << service.error();
        makeGame(serverUrl());
        game->handleEvent({"qz:map", {{"scene", {{"mapId", 1001}, {"name", "Teste"}}},
                                      {"state", {{"posX", 500}, {"posY", 400}}}}});
        game->setScreenState(kScreenMap);
        game->handleEvent({"qz:inventory", json{{"inventory", bagTestInventory()}}});
        placeOther(555, "Outro", 520, 410);
    }

    // The service that hears the calls. A test that runs frames between a
    // call and the result it makes up takes a closed port instead, so that no
    // real answer crosses the made-up one.
    virtual std::string serverUrl() { return service.baseUrl(); }

    // The other players of the map, as the presence poll brings them.
    void placeOther(std::int64_t id, const std::string& name, float x, float y) {
        others[id] = {{"id", id}, {"name", name}, {"posX", x}, {"posY", y}};
        json list = json::array();
        for (const auto& [key, record] : others) list.push_back(record);
        game->handleEvent({"qz:presence", list});
    }

    void push(const std::string& name, json args = json::array()) { game->handleEvent({name, std::move(args)}); }
    void result(const std::string& method, bool ok, json value) {
        game->handleEvent({"qz:rpcResult", json{{"method", method}, {"ok", ok}, {"result", std::move(value)}}});
    }
    void act(const std::string& a, const std::string& id = "") { game->tradeAction(a, id); }
    // The partner accepted: the trade opens on both sides.
    void openTrade() { push("onTradeAccept", json::array({555, "Outro"})); }
    // Types into a field of the trade window, as the player would.
    void type(const std::string& id, const std::string& text) { setValueById(trade().tradeDoc, id, text); }
    void lockBoth() {
        act("lock");
        result("tradeLock", true, {{"flag", true}});
        push("onTargetLock", json::array({json{{"itemList", json::array()}, {"money", 300}}}));
    }
    // Pets as the pet list push brings them.
    void loadPets(const json& list) { push("onInitViewPetMngP", json::array({json{{"list", list}}})); }

    TradeState& trade() { return *game->marketState; }
    const std::string& toast() { return game->hud->toastText; }
    std::vector<std::string> chatTexts() {
        std::vector<std::string> out;
        for (const auto& line : game->hud->chat.chatLog) out.push_back(line.text);
        return out;
    }
    bool chatHas(const std::string& text) {
        for (const std::string& line : chatTexts())
            if (line == text) return true;
        return false;
    }
    std::vector<json> calls(const std::string& method) {
        std::vector<json> out;
        for (const json& b : rpcsUpToMarker(*game, service))
            if (b.value("method", "") == method) out.push_back(b.value("args", json()));
        return out;
    }

    std::map<std::int64_t, json> others;
    FakeService service;
};

}  // namespace qz::test
