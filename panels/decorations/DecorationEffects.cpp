#include "panels/decorations/DecorationEffects.h"

#include "game/Game.h"

namespace qz {

void drawDecorationEffects(Game&, const Actor&, bool, float, float) {}

}  // namespace qz
