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

}  // namespace qz
