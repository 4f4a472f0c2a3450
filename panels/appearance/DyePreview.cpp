#include "panels/appearance/DyePreview.h"

#include "game/Game.h"

namespace qz {

bool dyePreviewActive(const Game&) { return false; }

}  // namespace qz
