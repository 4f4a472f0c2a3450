#pragma once
// The quest tip popup as other parts open it.
#include <nlohmann/json_fwd.hpp>

namespace qz {

class Game;

// Opens the quest tip for a quest object at a pixel position; nothing for a
// value that is not an object. Until the popup's view lands the quest and
// the position are only kept.
void questTipOpen(Game& game, const nlohmann::json& quest, float x, float y);

}  // namespace qz
