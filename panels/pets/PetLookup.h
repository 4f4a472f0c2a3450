#pragma once
// Finding one pet of the player's pet list by its id.
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

namespace qz {

class Game;

// The pet's record in the player's pet list, or null when the list is not an
// array or holds no pet with that id.
const nlohmann::json* findPet(const Game& game, std::int64_t petId);

}  // namespace qz
