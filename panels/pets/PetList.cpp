// The order of the pet list.
#include "game/Game.h"
#include "panels/pets/PetsState.h"

#include <algorithm>
#include <vector>

namespace qz {

void Game::sortPets() {
    // Favourites first; otherwise the order the service gave.
    if (!petsState->pets.is_array()) return;
    std::vector<json> list(petsState->pets.begin(), petsState->pets.end());
    std::stable_partition(list.begin(), list.end(), [](const json& p) {
        if (!p.is_object()) return false;
        auto it = p.find("favorite");
        return it != p.end() && ((it->is_boolean() && it->get<bool>()) || (it->is_number() && it->get<double>() != 0));
    });
    petsState->pets = json(list);
}

}  // namespace qz
