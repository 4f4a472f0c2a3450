// The pet list: readers of a pet record, its order and lookups.
#include "game/Game.h"
#include "panels/pets/PetData.h"
#include "panels/pets/PetsState.h"
#include "util/Json.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace qz {

namespace {

// A number of the record, or NaN when the value is not one the readers take.
double petNumberOf(const nlohmann::json& value) {
    // NaN stands for "not usable", which also covers infinities, so petValue needs a single test.
    // Booleans, null, arrays, objects and empty strings end up there too.
    if (value.is_number()) {
        const double v = jsonAsDouble(value, std::numeric_limits<double>::quiet_NaN());
        return std::isfinite(v) ? v : std::numeric_limits<double>::quiet_NaN();
    }
    if (value.is_string() && !jsonAsString(value).empty()) {
        const double v = jsonAsDouble(value, 0.0, kJsonDecimalText);
        return std::isfinite(v) ? v : std::numeric_limits<double>::quiet_NaN();
    }
    return std::numeric_limits<double>::quiet_NaN();
}

std::int64_t truncatedId(double v) {
    // Only NaN differs from itself. The fraction is cut toward zero (12.9 gives 12), and the clamp
    // comes before the cast because an out-of-range conversion is undefined.
    if (!(v == v)) return 0;
    constexpr double kMax = 9.2e18;
    return static_cast<std::int64_t>(std::clamp(std::trunc(v), -kMax, kMax));
}

}  // namespace

double petValue(const nlohmann::json& pet, std::initializer_list<std::string_view> keys, double fallback) {
    const nlohmann::json* places[3] = {&pet, jsonFind(pet, "property"), jsonFind(pet, "data")};
    for (const nlohmann::json* place : places) {
        if (!place || !place->is_object()) continue;
        // All keys are tried in one place before the next place is looked at, so a late key in the
        // pet itself beats an early key in "property". An unusable value does not end the search.
        for (std::string_view key : keys) {
            const nlohmann::json* value = jsonFind(*place, key);
            if (!value) continue;
            const double v = petNumberOf(*value);
            if (v == v) return v;
        }
    }
    return fallback;
}

std::string petText(const nlohmann::json& pet, std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) {
        const nlohmann::json* value = jsonFind(pet, key);
        if (!value) continue;
        if (value->is_string() && !jsonAsString(*value).empty()) return jsonAsString(*value);
        if (value->is_number()) return jsonText(pet, key);
    }
    return {};
}

// The id passes through a double, which is exact for whole numbers up to 2^53.
std::int64_t petListId(const nlohmann::json& pet) { return truncatedId(petValue(pet, {"id", "petId", "pid"}, 0.0)); }

// Equal ids compare false both ways, as a sort needs. Favourite 9 comes before non-favourite 3;
// among favourites, 3 comes before 9.
bool petOrderLess(const nlohmann::json& a, const nlohmann::json& b) {
    const bool favA = petValue(a, {"favorite", "isFavorite"}, 0.0) > 0.0;
    const bool favB = petValue(b, {"favorite", "isFavorite"}, 0.0) > 0.0;
    if (favA != favB) return favA;
    return petListId(a) < petListId(b);
}

int petSkillSlotCost(int slot) {
    static constexpr int kPrices[17] = {100, 150, 200, 300, 400, 500, 600, 700, 800,
                                        900, 1000, 1000, 1000, 2000, 4000, 6000, 8000};
    // Slot 4 is the first with a price (index 0, 100) and slot 20 the last (index 16, 8000); the
    // range test guards the table.
    if (slot < 4 || slot > 20) return 0;
    return kPrices[slot - 4];
}

void Game::sortPets() {
    if (!petsState->pets.is_array()) return;
    // Sorts a copy and then replaces the list, so pointers obtained earlier from findPet must not
    // be used after this call. petsState must be set.
    std::vector<json> list(petsState->pets.begin(), petsState->pets.end());
    std::stable_sort(list.begin(), list.end(), petOrderLess);
    petsState->pets = json(std::move(list));
}

const Game::json* Game::findPet(std::int64_t petId) const {
    if (!petsState || !petsState->pets.is_array()) return nullptr;
    for (const json& pet : petsState->pets)
        if (petListId(pet) == petId) return &pet;
    return nullptr;
}

// An unknown id gives 0, the same as the first pet, so callers cannot tell the two apart.
std::size_t Game::petIndexOf(std::int64_t petId) const {
    if (!petsState->pets.is_array()) return 0;
    for (std::size_t i = 0; i < petsState->pets.size(); ++i)
        if (petListId(petsState->pets[i]) == petId) return i;
    return 0;
}

}  // namespace qz
