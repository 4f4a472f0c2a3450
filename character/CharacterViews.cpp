// Smallest forms until the titles window and the actor effects land.
#include "character/CharacterViews.h"

namespace qz {

void syncTitles(Game&) {}
void detectLevelUpFx(Game&, float, float, float, float) {}

}  // namespace qz
