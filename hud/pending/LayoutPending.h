#pragma once
// Calls the quest guide makes into the chat link previews before their own
// bodies exist.
#include <cstdint>

namespace qz {

class Game;

// Opens a monster card: asks the service with "getMonsterCard" [null, id];
// 0 or a negative id sends nothing.
void requestMonsterCard(Game& game, std::int64_t creatureId);

}  // namespace qz
