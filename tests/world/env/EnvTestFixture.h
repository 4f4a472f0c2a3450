#pragma once
// A game on a hidden window for the environment tests: maps entered through
// the scene loader, pictures handed in through the background upload, RPC
// answers through the event door and time through the game's own update.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/render/Renderer.h"
#include "assets/AssetResult.h"
#include "game/Game.h"
#include "tests/game/GameFixture.h"
#include "world/WorldState.h"

namespace qz::test {

class EnvTest : public GameTest {
protected:
    using json = nlohmann::json;

    void enterMap(int mapId, float width, float height, json objects = json::array()) {
        if (!game) {
            writePlainImageSettings();
            makeGame();
        }
        game->loadMapScene(json{{"mapId", mapId}, {"name", "Teste"}, {"width", width}, {"height", height},
                                {"sceneObjects", std::move(objects)}});
    }

    // The map picture: `cell(c, r)` gives the RGB of each 24 x 24 cell of a
    // picture of one pixel per world unit.
    template <typename F>
    void givePicture(F&& cell) {
        const int w = static_cast<int>(game->world->mapWidth), h = static_cast<int>(game->world->mapHeight);
        AssetResult r;
        r.ok = r.image = true;
        r.width = w, r.height = h;
        r.data.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t rgb = cell(x / 24, y / 24);
                std::uint8_t* p = &r.data[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4u];
                p[0] = rgb & 0xff, p[1] = (rgb >> 8) & 0xff, p[2] = (rgb >> 16) & 0xff, p[3] = 255;
            }
        game->uploadBackground(r);
    }

    void rpcResult(const std::string& method, bool ok, const json& result) {
        game->handleEvent(NetEvent{"qz:rpcResult", json{{"method", method}, {"ok", ok}, {"result", result}}});
    }

    // Advances the game clock through the game's own update, in small steps.
    void advance(double seconds, double step = 0.1) {
        for (double t = 0.0; t < seconds - 1e-9; t += step) game->update(step);
    }
};

constexpr std::uint32_t rgbCell(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }

}  // namespace qz::test
