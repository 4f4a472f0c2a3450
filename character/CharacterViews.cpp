// Smallest forms until the character window lands: nothing to draw, no effect.
#include "character/CharacterViews.h"

namespace qz {

void syncCharacter(Game&) {}
void syncExpBar(Game&) {}
void tryLevelUp(Game&) {}

}  // namespace qz
