// The world map against the fake service, with the mouse as the shell hands
// it on: a pin shows the name and monsters the service's manifest gives its
// map, and a click on it takes the player there.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>

#include "game/Game.h"
#include "rml/Rml.h"
#include "support/FakeService.h"
#include "support/ScreenText.h"
#include "support/ShellMouse.h"
#include "support/SignedInMap.h"
#include "tests/game/GameFixture.h"
#include "world/WorldState.h"
#include "world/env/MapPanel.h"

namespace qz::test {
namespace {

class WorldMapTravelTest : public SignedInMapTest {
protected:
    MapPanel* panel() {
        auto it = game->sysPanels.find("map");
        return it == game->sysPanels.end() ? nullptr : dynamic_cast<MapPanel*>(it->second.get());
    }
    Rml::Element* pin(int mapId) {
        return panel()->document->QuerySelector("[data-act=\"travel\"][data-id=\"" + std::to_string(mapId) + "\"]");
    }
    std::string tip() {
        Rml::Element* e = panel()->document->GetElementById("wtip");
        return e ? e->GetInnerRML() : std::string();
    }
};

TEST_F(WorldMapTravelTest, APinIsNamedByTheManifestAndAClickTakesThePlayerThere) {
    ASSERT_EQ(game->world->mapId, 1001);
    game->keyPressed(SDLK_m, false);  // the world tab
    ASSERT_NE(panel(), nullptr);
    ASSERT_TRUE(panel()->open);
    stepUndrawn();
    // The manifest is in once the pin's tooltip stops saying it is loading.
    Rml::Element* bridge = pin(24);
    ASSERT_NE(bridge, nullptr);
    const ScreenBox box = screenBox(bridge);
    const float x = (box.left + box.right) / 2.0f, y = (box.top + box.bottom) / 2.0f;
    shellMouse(ui, *game, SDL_MOUSEMOTION, x, y);
    ASSERT_TRUE(pumpUntil([&] { return tip().find("Carregando") == std::string::npos && !tip().empty(); })) << tip();
    const std::string shown = tip();
    EXPECT_NE(shown.find("Ponte de Pedra"), std::string::npos) << shown;
    EXPECT_NE(shown.find("sugerido: 13"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Mapa 24"), std::string::npos) << shown;

    shellClick(ui, *game, x, y);
    EXPECT_FALSE(panel()->open) << "the travel click closes the map";
    ASSERT_TRUE(pumpUntil([&] { return game->world->mapId == 24 && !game->world->panels.loading.active; }))
        << "map " << game->world->mapId;
    EXPECT_EQ(game->world->mapName, "Ponte de Pedra");

    // Open again, the map marks the pin of the map the player is on now.
    game->keyPressed(SDLK_m, false);
    ASSERT_TRUE(panel()->open);
    stepUndrawn();
    Rml::Element* current = panel()->document->QuerySelector("img[src=\"web/map-node-cur.png\"]");
    ASSERT_NE(current, nullptr);
    const ScreenBox mark = screenBox(current);
    EXPECT_NEAR((mark.left + mark.right) / 2.0f, x, 3.0f);
    EXPECT_NEAR((mark.top + mark.bottom) / 2.0f, y, 3.0f);
}

}  // namespace
}  // namespace qz::test
