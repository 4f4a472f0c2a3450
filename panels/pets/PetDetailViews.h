#pragma once
// The pet window's detail views, appended to the markup the view rebuilds.
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace qz {

class Game;

// What the player has chosen in the attribute view.
struct PetAttributeChoice {
    bool scrolled = false;          // the list shows its lower part
    std::array<int, 5> added{};     // points given to strength .. energy
    bool stepTen = false;           // a click gives ten points
};

// Free points, combat stats and second-level stats of the pet.
void petAttributeView(std::string& out, const nlohmann::json& pet, const PetAttributeChoice& choice);
// Stars, growth, aptitudes and the radar chart drawn into `cacheDir`.
void petInformationUpper(std::string& out, const nlohmann::json& pet, const std::string& cacheDir);

// The pet's skill rows of the shown page (their ids noted for the skill
// drag) and its equipment (noted for the item tooltip).
void petInformationLower(Game& game, std::string& out, const nlohmann::json& pet);

// "current/maximum" of two key lists, a missing one taking the other's
// value, negatives as 0; "0/0" when the pet has neither.
std::string petPairText(const nlohmann::json& pet, std::initializer_list<std::string_view> current,
                        std::initializer_list<std::string_view> maximum);
// A whole value (or one below 1e-9 off it, except the fractions below 1) as
// an integer, anything else with at most two decimals.
std::string shortNumText(double value);
// One row of the growth and aptitude table: base, added and final columns.
void petAptRow(std::string& out, int row, const std::string& base, const std::string& added, const std::string& final,
               const char* colour);

}  // namespace qz
