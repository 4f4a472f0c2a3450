#include "panels/pets/PetLookup.h"

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "panels/pets/PetsState.h"
#include "util/Json.h"

namespace qz {

const nlohmann::json* findPet(const Game& game, std::int64_t petId) {
    if (!game.petsState || !game.petsState->pets.is_array()) return nullptr;
    for (const nlohmann::json& pet : game.petsState->pets) {
        if (!pet.is_object()) continue;
        const nlohmann::json& id = jsonMember(pet, "id");
        if (id.is_number_integer() && id.get<std::int64_t>() == petId) return &pet;
        if (id.is_string() && id.get<std::string>() == std::to_string(petId)) return &pet;
    }
    return nullptr;
}

}  // namespace qz
