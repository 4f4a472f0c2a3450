#include "panels/pets/PetLookup.h"

#include <nlohmann/json.hpp>

#include "game/Game.h"

namespace qz {

const nlohmann::json* findPet(const Game& game, std::int64_t petId) { return game.findPet(petId); }

}  // namespace qz
