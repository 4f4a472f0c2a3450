// The way into the player-information panel from menus and lists.
#include "panels/records/PlayerInfo.h"

#include "game/Game.h"

namespace qz {

int pinfoStartTab = 0;
std::int64_t pinfoTargetId = 0;
std::string pinfoTargetName;

void openPlayerInfo(Game& game, std::int64_t playerId, const std::string& name, int mode) {
    if (playerId < 1) return;
    pinfoStartTab = mode == 1 ? 1 : 0;
    pinfoTargetId = playerId;
    pinfoTargetName = name;
    game.openSysPanel("pinfo");
}

}  // namespace qz
