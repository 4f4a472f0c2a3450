#pragma once
// Opening the player-information panel ("pinfo") on another player: the
// target the panel asks the service about when it opens. Main thread only.
#include <cstdint>
#include <string>

namespace qz {

class Game;

extern int pinfoStartTab;  // 0 the equipment card, 1 the second tab
extern std::int64_t pinfoTargetId;
extern std::string pinfoTargetName;

// Shows the panel for the player; an id below 1 does nothing. Mode 1 starts
// on the second tab, any other mode on the first. Opening an open panel
// again asks for the new target.
void openPlayerInfo(Game& game, std::int64_t playerId, const std::string& name, int mode);

}  // namespace qz
