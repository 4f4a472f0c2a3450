// Automatic battle turns.
#include "game/Game.h"

#include <SDL.h>
#include <algorithm>
#include <string>

#include "app/render/BitmapFont.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/KeyboardKeys.h"
#include "battle/Battle.h"

namespace qz {

void autoBattleTick(Game&) {}

}  // namespace qz
