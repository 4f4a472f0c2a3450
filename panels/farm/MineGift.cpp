// The mine's gift popup, queued while another is shown.
#include "game/Game.h"

namespace qz {

void Game::mineGiftPopupPush(const json& gift) { (void)gift; }

}  // namespace qz
