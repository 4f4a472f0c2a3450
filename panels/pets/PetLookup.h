#pragma once
// Finding one pet of the player's pet list by its id, and the id of a pet
// record.
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

namespace qz {

class Game;

// The pet's record in the player's pet list, or null when the list is not an
// array or holds no pet with that id.
const nlohmann::json* findPet(const Game& game, std::int64_t petId);

// A pet record's id: "id", else "petId" (when "id" is absent or null), read as
// a number and cut to an integer; 0 when neither holds one.
std::int64_t petIdOf(const nlohmann::json& pet);

}  // namespace qz
