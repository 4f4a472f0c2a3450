// Smallest bodies of the hotbar calls the skills window makes, until the
// hotbar code lands.
#include <cstdint>

#include "game/Game.h"

namespace qz {

void Game::placeSkillOnHotbar(int slot, std::int64_t skillId) { (void)slot, (void)skillId; }

}  // namespace qz
