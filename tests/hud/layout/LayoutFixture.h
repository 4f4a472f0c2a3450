#pragma once
// A game in the map screen with the HUD document, at a chosen window size,
// the HUD layout editor's acts, and its own pointer functions called
// directly to select and move blocks (the player's mouse through the
// shell's routing is tests/hud/layout/HudShellDragTest.cpp).
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "hud/Hud.h"
#include "hud/HudGeometry.h"
#include "hud/HudLayout.h"
#include "hud/HudState.h"
#include "tests/game/GameFixture.h"
#include "world/WorldState.h"
#include "world/scene/HudEditing.h"

namespace qz::test {

// A window size the layout is checked at.
struct WindowSize {
    int width, height;
};

class LayoutTest : public GameTest {
protected:
    using json = nlohmann::json;

    void enterMap(int width = 800, int height = 600) {
        makeGame();
        game->handleEvent({"qz:entered", json{{"characterId", 101}, {"state", {{"posX", 500}, {"posY", 400}}}}});
        ASSERT_EQ(game->screenState, kScreenMap);
        resize(width, height);
    }
    // The window at a new size; the renderer and the interface take it at the next frame.
    void resize(int width, int height) {
        SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), width, height);
        frame();
        ASSERT_EQ(renderer.windowWidth, width);
        ASSERT_EQ(renderer.windowHeight, height);
    }
    // The map's loading screen covers the HUD until it is done (at the
    // latest 15 s of game clock) and has faded out.
    void passLoading() {
        for (int i = 0; i < 20; ++i) frame(1.0);
    }
    float dp() const { return std::max(ui.dpRatio(), 0.5f); }
    float W() const { return static_cast<float>(renderer.windowWidth) / dp(); }
    float H() const { return static_cast<float>(renderer.windowHeight) / dp(); }
    // Stored layouts the way the settings file gives them.
    void layouts(const json& list, int active) { game->applySettingsJson({{"hudLayouts", list}, {"hudActive", active}}); }

    // The editor's pointer, in pixels: the block's centre or, where another
    // block of the edited set lies over it (the battle blocks may cover the
    // chat and the hotbar), the point nearest the centre that no other block
    // reaches, as a player presses the part of a block they can see.
    std::pair<float, float> centreOf(int id) {
        const HudBox r = hudSlotRect(*game, id, true);
        const float margin = 6.0f;  // wider than the editor's hit margin
        const auto free = [&](float x, float y) {
            for (int other : hudBlockIds(hudEditSet(*game))) {
                if (other == id) continue;
                const HudBox o = hudSlotRect(*game, other, true);
                if (x >= o.x - margin && x <= o.x + o.width + margin && y >= o.y - margin &&
                    y <= o.y + o.height + margin)
                    return false;
            }
            return true;
        };
        float bestX = r.x + r.width / 2.0f, bestY = r.y + r.height / 2.0f, bestDistance = -1.0f;
        for (int i = 1; i < 20; ++i)
            for (int j = 1; j < 20; ++j) {
                const float x = r.x + r.width * static_cast<float>(i) / 20.0f;
                const float y = r.y + r.height * static_cast<float>(j) / 20.0f;
                const float d = std::hypot(x - (r.x + r.width / 2.0f), y - (r.y + r.height / 2.0f));
                if (free(x, y) && (bestDistance < 0.0f || d < bestDistance)) {
                    bestX = x, bestY = y, bestDistance = d;
                }
            }
        return {bestX * dp(), bestY * dp()};
    }
    // Through the editor's pointer functions: a press and a release on the block.
    void select(int id) {
        const auto [x, y] = centreOf(id);
        hudEditorMouseDown(*game, x, y);
        hudEditorMouseUp(*game, x, y);
        ASSERT_EQ(game->hud->hudEditSelected, id);
    }
    // Through the editor's pointer functions: presses the block and moves
    // the pointer by (dx, dy) pixels in steps.
    void drag(int id, float dx, float dy, int steps = 20) {
        const auto [x, y] = centreOf(id);
        hudEditorMouseDown(*game, x, y);
        ASSERT_EQ(game->hud->hudEditSelected, id);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            hudEditorMouseMove(*game, x + dx * t, y + dy * t);
        }
        hudEditorMouseUp(*game, x + dx, y + dy);
    }
    HudBox rect(int id) { return hudSlotRect(*game, id, true); }
    const std::string& toast() const { return game->hud->toastText; }
};

}  // namespace qz::test
