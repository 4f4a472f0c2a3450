/*
 * Searches the game's pet list for an id and reads the id of a record; the pointer found refers
 * into that list and holds only while the list is unchanged.
 */
#include "panels/pets/PetLookup.h"

#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "panels/pets/PetsState.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {

const nlohmann::json* findPet(const Game& game, std::int64_t petId) {
    if (!game.petsState || !game.petsState->pets.is_array()) return nullptr;
    for (const nlohmann::json& pet : game.petsState->pets) {
        if (!pet.is_object()) continue;
        const nlohmann::json& id = jsonMember(pet, "id");
        if (id.is_number_integer() && id.get<std::int64_t>() == petId) return &pet;
        // A text id must match the exact decimal form: "7" matches 7, "07" does not.
        if (id.is_string() && id.get<std::string>() == std::to_string(petId)) return &pet;
    }
    return nullptr;
}

std::int64_t petIdOf(const nlohmann::json& pet) {
    const char* key = jsonHas(pet, "id") ? "id" : "petId";
    return clampToInt<std::int64_t>(jsonNumOr(pet, key, 0.0));
}

}  // namespace qz
