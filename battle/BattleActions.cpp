// Battle actions chosen by keys, buttons and the hotbar, and whether a
// battle keeps the client busy.
#include "game/Game.h"

#include <SDL.h>
#include <algorithm>
#include <string>

#include "app/render/BitmapFont.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "game/KeyboardKeys.h"
#include "battle/BattleState.h"
#include "battle/Battle.h"

namespace qz {


}  // namespace qz
