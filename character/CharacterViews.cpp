// Smallest forms until the character window lands: nothing to draw, no effect.
#include "character/CharacterViews.h"

#include "character/CharacterState.h"
#include "game/Game.h"

namespace qz {

void syncCharacter(Game& game) {
    if (game.characterState->characterOpen && game.screenState == kScreenMap) game.characterTick();
}
void syncTitles(Game&) {}
void syncExpBar(Game&) {}
void tryLevelUp(Game&) {}
void detectLevelUpFx(Game&, float, float, float, float) {}

}  // namespace qz
