// Automatic battle turns.
#include "game/Game.h"

#include <SDL.h>
#include <algorithm>
#include <string>

#include "app/render/BitmapFont.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/KeyboardKeys.h"

namespace qz {

void Game::autoBattleTick() {}

}  // namespace qz
