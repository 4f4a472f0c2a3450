#pragma once
// The battle code as the rest of the game calls it.
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qz {

class Game;
struct NetEvent;

// An item that may be used in battle (a restorative potion).
bool potionKind(const nlohmann::json& item);
// What the game core and the panels ask of the battle: its pushes, the
// answers to its calls, its windows, its pointer, its effect textures and
// its test hooks.
// A battle HUD is in use.
bool battleLayoutActive(Game& game);

}  // namespace qz
