#pragma once
// The presentation of one good spin reply as a queue of timed steps.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace qz {

class Game;

// Queues the steps of a good "casinoSlotSpin" reply (`data`, unwrapped) at
// the back of the casino's queue: the reels (or the bonus feature's respins)
// toward `grid`, the result and the automatic-spin step. `turbo` is the
// switch at the time the reply came.
void queueCasinoSpinSteps(Game& game, const nlohmann::json& data, const std::vector<std::string>& grid, bool turbo);

}  // namespace qz
