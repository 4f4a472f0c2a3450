#pragma once
// Rules of the travel to NPCs that do not need the game object.
#include <utility>
#include <vector>

namespace qz {

// Maze maps, where the game gives no travel help: 69, 500-514, 517-520,
// 2003 and 2004.
bool isMazeMap(int mapId);
// Cuts `by` units of walking off the end of a route: whole last segments
// shorter than what is left go, the next one is shortened. A route that
// ends up with fewer than two points is left that way.
void shortenRoute(std::vector<std::pair<float, float>>& route, float by);

}  // namespace qz
