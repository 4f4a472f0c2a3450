// Walk routes and stand positions as the game service takes them. The
// service moves the player's presence along a route and takes a stand
// position as a correction; "persist" false with "skipPersist" and
// "clientOnly" true tells it neither is to be saved.
#include "hud/images/WalkRoutes.h"

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "util/Numeric.h"
#include "world/WorldState.h"
#include "world/World.h"
#include "world/scene/Movement.h"

namespace qz {

using json = nlohmann::json;

namespace {

// A world coordinate as the service takes it: truncated toward zero.
int truncatedUnit(float v) { return clampToInt<int>(v); }

}  // namespace

json moveArgs(const Game& game, float x, float y, int dir, json route, bool persist, bool skipPersist) {
    json move = json::object();
    move["id"] = game.player.id;
    move["x"] = truncatedUnit(x);
    move["y"] = truncatedUnit(y);
    move["dir"] = dir;
    move["route"] = route.is_array() ? std::move(route) : json::array();
    move["persist"] = persist;
    move["skipPersist"] = skipPersist;
    move["clientOnly"] = true;
    return json::array({nullptr, std::move(move)});
}

void sendWalkRoute(Game& game, const std::vector<std::pair<float, float>>& points) {
    if (points.empty()) return;
    json route = json::array();
    for (const auto& [x, y] : points) route.push_back(json::array({truncatedUnit(x), truncatedUnit(y)}));
    const auto& [ex, ey] = points.back();
    int dir = game.player.facing;
    if (points.size() > 1) {
        const auto& [bx, by] = points[points.size() - 2];
        dir = facingFromDelta(ex - bx, ey - by, dir);
    }
    sendMoveArgs(game, moveArgs(game, ex, ey, dir, std::move(route), false, true));
    game.world->playerIdleTime = 0.0;
}

void sendStandPosition(Game& game) {
    const Actor& a = game.player;
    sendMoveArgs(game, moveArgs(game, a.x, a.y, a.facing, json::array(), false, true));
    game.world->playerIdleTime = 0.0;
}

}  // namespace qz
