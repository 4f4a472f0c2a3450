#include "panels/pets/PetLookup.h"

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {

const nlohmann::json* findPet(const Game& game, std::int64_t petId) { return game.findPet(petId); }

std::int64_t petIdOf(const nlohmann::json& pet) {
    const char* key = jsonHas(pet, "id") ? "id" : "petId";
    return clampToInt<std::int64_t>(jsonNumOr(pet, key, 0.0));
}

}  // namespace qz
