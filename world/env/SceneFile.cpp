// A copy of each entered map's scene description in the cache directory,
// one file per map id, for whoever wants to see what the service sent.
// Nothing reads it back, so a failed write changes nothing else.
#include <string>

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "util/PrivateFile.h"
#include "world/WorldState.h"

namespace qz {

void Game::saveSceneJson(const json& scene) {
    if (cacheDir.empty()) return;
    json out = json::object();
    out["mapId"] = world->mapId;
    out["name"] = world->mapName;
    out["width"] = static_cast<double>(world->mapWidth);
    out["height"] = static_cast<double>(world->mapHeight);
    // The objects exactly as received, whatever their type.
    const bool has = scene.is_object() && scene.contains("sceneObjects");
    out["sceneObjects"] = has ? scene["sceneObjects"] : json::array();
    // Texts of the service that are not UTF-8 are written with U+FFFD in
    // place of the bad bytes rather than failing the whole file.
    const std::string text = out.dump(1, ' ', false, json::error_handler_t::replace);
    replacePrivateFile(cacheDir + "scene-" + std::to_string(world->mapId) + ".json", text);
}

}  // namespace qz
