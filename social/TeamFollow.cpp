/*
 * Reports that nobody follows a captain, and shows the captain hint at most once per 4 s of game
 * time.
 */
#include "social/TeamFollow.h"

#include <string>

#include "game/Game.h"

namespace qz {

bool followsTeamCaptain(Game&) { return false; }

void teamFollowHint(Game& game) {
    static double shownAt = -10.0;
    if (game.gameTime - shownAt < 4.0) return;
    shownAt = game.gameTime;
    game.showToast("O capitão do grupo está guiando. Use \"Ausentar\" para andar livremente.");
}

}  // namespace qz
