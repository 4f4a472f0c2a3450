// Smallest forms of what the skill-effect queues call in other parts of the
// client: skills have no sounds yet.
#include "game/Game.h"

namespace qz {

void Game::playSkillSfx(int skillId) { (void)skillId; }

}  // namespace qz
