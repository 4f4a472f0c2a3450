// Using an item of the bag.
#include "game/Game.h"

namespace qz {

void Game::bagUse(std::int64_t instanceId, bool flag) {
    // The smallest use until the item-use rules land: the use call itself,
    // aimed at the pet when asked.
    json extra = json::object();
    if (flag) extra["recoverTarget"] = "pet";
    useBagItem(instanceId, std::move(extra));
}

}  // namespace qz
