#pragma once
// What the chat links call before its owner's form exists: the achievement
// tooltip.
#include <cstdint>
#include <string>

namespace qz {

class Game;

// The tooltip of an achievement the achievements window knows; empty otherwise.
std::string achievementTipMarkup(std::int64_t achievementId);

}  // namespace qz
