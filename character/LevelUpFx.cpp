/*
 * Satisfies callers of the level-up effect with an empty function.
 */
#include "character/LevelUpFx.h"

#include "game/Game.h"

namespace qz {

void drawLevelUpFx(Game&, std::int64_t, float, float, float, float) {}

}  // namespace qz
