#pragma once
// The player trade as other windows reach it.
#include <cstdint>
#include <string>

namespace qz {

class Game;

// Asks that player to trade (the other-player menu, the messenger).
void tradeRequest(Game& game, std::int64_t playerId, const std::string& name);
// Forgets the trade when the world is left: no call goes out.
void forgetTrade(Game& game);
// A step of the automation script that drives the trade window:
// "trade:ACT[:ID]" runs that action, "tradeset:ID=TEXT" sets a field.
// False when the step is not one of these.
bool tradeScriptStep(Game& game, const std::string& step);

}  // namespace qz
