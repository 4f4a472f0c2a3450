#pragma once
// Following the party captain: movement input is refused while the player
// follows one. Minimal until the party list lands: nobody follows.

namespace qz {

class Game;

// The player follows a party captain: movement input is refused.
bool followsTeamCaptain(Game& game);
// Tells the player, at most every 4 s, that the captain leads.
void teamFollowHint(Game& game);

}  // namespace qz
