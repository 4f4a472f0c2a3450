// Smallest forms of what the battle commands and watching need from code
// that is not here yet.
#include <string>

#include "battle/BattleState.h"
#include "battle/WorldBattleCalls.h"
#include "game/Game.h"

namespace qz {

// The actor menu keeps the name of the player last chosen in it; until it
// does, no name is known.
const std::string& actorMenuChosenName(Game&) {
    static const std::string none;
    return none;
}

}  // namespace qz
