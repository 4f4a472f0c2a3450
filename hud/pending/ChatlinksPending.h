#pragma once
// What the chat links call before its owners' forms exist: the replay
// request and the achievement tooltip.
#include <cstdint>
#include <string>

namespace qz {

class Game;

// Asks to watch a battle replay.
void watchReplay(Game& game, std::int64_t replayId);
// The tooltip of an achievement the achievements window knows; empty otherwise.
std::string achievementTipMarkup(std::int64_t achievementId);

}  // namespace qz
