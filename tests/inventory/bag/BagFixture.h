#pragma once
// A game in the map with the bag's test inventory loaded through the
// inventory event, the bag document open, and helpers that press, move and
// release the pointer over cells of the bag window.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/HudState.h"
#include "inventory/BagGeometry.h"
#include "inventory/InventoryState.h"
#include "net/NetThread.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "tests/game/GameFixture.h"
#include "tests/game/ServiceCalls.h"

namespace qz::test {

// Items at slots 2101 (stack of 12, usable), 2102 (sword), 2104 (bound gems),
// 2105 (package), 2110 (egg); a quest item and a pet item.
inline nlohmann::json bagTestInventory() {
    using json = nlohmann::json;
    return json::parse(R"({
        "items": [
            {"instanceId": 5001, "templateId": 21001, "slotId": 2101, "name": "Poção de Vida", "itemType": 501,
             "useType": "1", "stackNum": 12, "color": 1, "iconPath": "img/potion.png"},
            {"instanceId": 5002, "templateId": 21002, "slotId": 2102, "name": "Espada Curta", "templateType": "18",
             "stackNum": 1, "color": 3, "upgradeNum": 2, "starLevel": 5},
            {"instanceId": 5003, "templateId": 21003, "slotId": 2104, "name": "Gema Azul", "stackNum": 3, "binded": 1},
            {"instanceId": 5004, "templateId": 21004, "slotId": 2105, "name": "Pacote de Ouro", "stackNum": 2},
            {"instanceId": 5005, "templateId": 21005, "slotId": 2110, "name": "Ovo", "stackNum": 1}
        ],
        "questItems": [{"instanceId": 5101, "templateId": 21006, "slotId": 0, "name": "Carta", "stackNum": 1}],
        "petItems": [{"instanceId": 5201, "templateId": 21007, "slotId": 0, "name": "Ração", "stackNum": 7},
                     {"instanceId": 5001, "templateId": 21001, "slotId": 0, "name": "Cópia", "stackNum": 1}],
        "slotCapacity": 294, "openSlotCapacity": 120
    })");
}

class BagTest : public GameTest {
protected:
    SDL_Point windowSize() const override { return {800, 800}; }

    void SetUp() override {
        GameTest::SetUp();
        makeGame(serverUrl());
        game->setScreenState(kScreenMap);
        // In the map no start screen stands over the open map beside the bag.
        if (game->loginDoc) ui.hideDocument(game->loginDoc);
        loadInventory(bagTestInventory());
        game->gameTime = 20.0;
    }

    virtual std::string serverUrl() { return "http://127.0.0.1:9"; }

    void loadInventory(const nlohmann::json& inventory) {
        game->handleEvent({"qz:inventory", nlohmann::json{{"inventory", inventory}}});
    }

    void openBag() {
        game->openBag();
        ui.update();
    }

    BagState& bag() { return *game->inventoryState; }
    const std::string& toast() { return game->hud->toastText; }

    // The pixel point of a window point (unscaled bag dp).
    SDL_FPoint windowPoint(float wx, float wy) {
        const float d = std::max(ui.dpRatio(), 0.5f);
        const float s = game->bagScale();
        float ox = 0.0f, oy = 0.0f;
        game->bagWindowOrigin(ox, oy);
        return {(ox + wx * s) * d, (oy + wy * s) * d};
    }
    SDL_FPoint cellCentre(int cell) {
        return windowPoint(kBagGridLeft + 25.0f + kBagCellPitch * static_cast<float>(cell % 7),
                           kBagGridTop + 25.0f + kBagCellPitch * static_cast<float>(cell / 7));
    }

    void pointer(int phase, SDL_FPoint p) { game->bagPointer(phase, p.x, p.y); }
    // A left click (press and release) as the shell reports it.
    void click(SDL_FPoint p, int button = 1, int clicks = 1, bool shift = false) {
        game->mouseButtonPressed(button, clicks, shift);
        pointer(0, p);
        pointer(2, p);
    }
    void drag(SDL_FPoint from, SDL_FPoint to) {
        game->mouseButtonPressed(1, 1, false);
        pointer(0, from);
        pointer(1, {(from.x + to.x) / 2.0f, (from.y + to.y) / 2.0f});
        pointer(1, to);
        pointer(2, to);
    }

    int slotOf(std::int64_t id) {
        const nlohmann::json* item = game->findBagItem(id);
        return item ? item->value("slotId", 0) : -1;
    }
};

// The same with the fake service behind the game, to see the calls it gets.
class BagCallsTest : public BagTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.running()) << service.error();
        BagTest::SetUp();
    }
    std::string serverUrl() override { return service.baseUrl(); }

    std::vector<nlohmann::json> calls(const std::string& method) {
        std::vector<nlohmann::json> out;
        for (const nlohmann::json& b : rpcsUpToMarker(*game, service))
            if (b.value("method", "") == method) out.push_back(b["args"]);
        return out;
    }

    FakeService service;
};

}  // namespace qz::test
