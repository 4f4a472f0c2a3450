#pragma once
// Rules of the travel to NPCs that do not need the game object.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace qz {

class Game;

// Maze maps, where the game gives no travel help: 69, 500-514, 517-520,
// 2003 and 2004.
bool isMazeMap(int mapId);
// Cuts `by` units of walking off the end of a route: whole last segments
// shorter than what is left go, the next one is shortened. A route that
// ends up with fewer than two points is left that way.
void shortenRoute(std::vector<std::pair<float, float>>& route, float by);

// The service's acceptance of a trip's transport starts the trip's time
// over: the wait for the map counts from the answer, however long the
// answer took to come.
void npcTravelRpcResult(Game& game, const std::string& method, bool ok, const nlohmann::json& result);

}  // namespace qz
