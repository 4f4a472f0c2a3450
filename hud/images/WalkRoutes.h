#pragma once
// What the game service learns of the player's walking: a route about to be
// walked, or the place and facing where the player stands. Both go out as
// the "udcr" move arguments [null, move object].
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace qz {

class Game;

// The move arguments [null, {"id", "x", "y", "dir", "route", "persist",
// "skipPersist", "clientOnly": true}] for the own actor; coordinates are
// truncated toward zero.
nlohmann::json moveArgs(const Game& game, float x, float y, int dir, nlohmann::json route, bool persist,
                        bool skipPersist);
// Sends the way points of a route about to be walked (ignored when empty).
void sendWalkRoute(Game& game, const std::vector<std::pair<float, float>>& points);
// Sends the player's own place and facing with an empty route.
void sendStandPosition(Game& game);

}  // namespace qz
