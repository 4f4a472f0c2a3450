// Small shared helpers of the game core: value readers, facing, motion
// directions, the world list and the scene file kept for inspection.
#include "game/Game.h"
#include "game/StartState.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/render/Renderer.h"
#include "app/render/TextureAtlas.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/GameHelpers.h"
#include "game/GameServices.h"
#include "world/WorldState.h"
#include "util/Json.h"

namespace qz {

int facingFromDelta(float dx, float dy, int current) {
    if (dx == 0.0f && dy == 0.0f) return current;
    // 0 = down, counting clockwise in steps of 45 degrees.
    const double angle = std::atan2(static_cast<double>(dx), static_cast<double>(dy));
    int sector = static_cast<int>(std::lround(angle / (M_PI / 4.0)));
    return ((sector % 8) + 8) % 8;
}

void readMotionDirections(const nlohmann::json& entry, const std::string& stateName,
                          std::array<std::vector<std::string>, 8>& state) {
    if (!entry.is_object()) return;
    auto it = entry.find(stateName);
    if (it == entry.end() || !it->is_object()) return;
    for (int d = 0; d < 8; ++d) {
        auto dir = it->find(std::to_string(d));
        if (dir == it->end() || !dir->is_array()) continue;
        for (const auto& frame : *dir)
            if (frame.is_string()) state[static_cast<std::size_t>(d)].push_back(frame.get<std::string>());
    }
}

void resetHiddenZoom() {}

void Game::saveSceneJson(const json& scene) {
    if (!scene.is_object()) return;
    json out = json::object();
    for (const char* key : {"mapId", "name", "width", "height", "sceneObjects"})
        if (scene.contains(key)) out[key] = scene[key];
    const std::string text = out.dump(-1, ' ', false, json::error_handler_t::replace);
    SDL_RWops* f = SDL_RWFromFile((cacheDir + "scene-" + std::to_string(world->mapId) + ".json").c_str(), "wb");
    if (!f) return;
    SDL_RWwrite(f, text.data(), 1, text.size());
    SDL_RWclose(f);
}

}  // namespace qz
