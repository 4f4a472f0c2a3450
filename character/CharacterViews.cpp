// Smallest forms until the character window lands: nothing to draw, no effect.
#include "character/CharacterViews.h"

namespace qz {

void syncCharacter(Game&) {}
void syncTitles(Game&) {}
void syncExpBar(Game&) {}
void tryLevelUp(Game&) {}
void detectLevelUpFx(Game&, float, float, float, float) {}

}  // namespace qz
