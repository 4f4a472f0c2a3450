// Smallest forms until the titles window and the actor effects land.
#include "character/CharacterViews.h"

#include "character/CharacterState.h"
#include "game/Game.h"

namespace qz {

void syncTitles(Game&) {}
void detectLevelUpFx(Game&, float, float, float, float) {}

}  // namespace qz
