// items: smallest bodies of calls into work that is not here yet.
#include "inventory/pending/ItemsPending.h"

#include <cmath>
#include <cstdint>
#include <string>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "game/Game.h"
#include "util/Json.h"

namespace qz {

namespace {

const PetQuality kPetQualities[] = {
    {0, "white", "Branco", "#ffffff", 255, 255, 255},  {1, "green", "Verde", "#1aff1a", 26, 255, 26},
    {2, "blue", "Azul", "#1f6bff", 31, 107, 255},      {3, "purple", "Roxo", "#c03bff", 192, 59, 255},
    {5, "orange", "Laranja", "#ff6a00", 255, 106, 0},
};

}  // namespace

// Only the pet's own quality code; the creature record and growth come later.
const PetQuality& petQualityOf(const nlohmann::json& pet) {
    const double v = jsonDouble(pet, "quality", 0.0, kJsonDecimalText);
    const long r = std::isfinite(v) ? std::lround(std::fmax(std::fmin(v, 1e6), -1e6)) : 0;
    if (r < 0) return kPetQualities[2];
    if (r == 4 || r > 5) return kPetQualities[4];
    return kPetQualities[r == 5 ? 4 : r];
}

void Game::useExpansionBag(std::int64_t instanceId) {
    SDL_Log("[bolsa] bolsa de expansao %lld: a mochila magica ainda nao a recebe", static_cast<long long>(instanceId));
}

std::string Game::supportBagName() { return {}; }

bool Game::tradeOfferHasPet(std::int64_t petId) {
    (void)petId;
    return false;
}

}  // namespace qz
