// Smallest form of the quest detail card until it lands.
#include "game/Game.h"

namespace qz {

std::string Game::questDetailMarkup(const json& quest, float originX, float originY, bool pickable,
                                    std::int64_t selectedReward, std::map<std::string, json>& itemTips) {
    return (void)quest, (void)originX, (void)originY, (void)pickable, (void)selectedReward, (void)itemTips,
           std::string();
}

}  // namespace qz
