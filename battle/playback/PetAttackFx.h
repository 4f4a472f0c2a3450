#pragma once
// The special pet's attack animations: its ten frame sequences, one running
// animation, and the step tests the attack detection uses.
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace qz {

// One animation of the pet; the anchor is the point of a frame image placed
// on the animation's anchor, in half source pixels from the top-left corner.
struct PetFxSheet {
    const char* name;
    int frames;
    float anchorX, anchorY;
};

// One running animation.
struct PetFx {
    const PetFxSheet* sheet = nullptr;
    int layer = 0;    // 0 behind the combatants, 1 in front
    int actor = -1;   // combatant it is attached to
    int target = -1;  // where a flying animation travels; -1 standing
    std::vector<int> targets;  // when not empty: stands at their average
    float dx = 0.0f, dy = 0.0f;
    double start = 0.0;
    double flight = 0.0;
    bool mirror = false;
    bool prefetched = false;
};

// The resource code of the one pet that attacks with these animations.
inline constexpr const char* kPetFxResource = "2060100994101";
inline constexpr int kPetFxSheetCount = 10;
// The ten sheets in prefetch order.
extern const PetFxSheet kPetFxSheets[kPetFxSheetCount];
// The sheet of that name; null when none.
const PetFxSheet* petFxSheet(std::string_view name);

// A step that casts: "bid" 3 or 7, or a 10110 preparation naming a skill
// without a pet switch and without a magic step of its own.
bool isMagicStep(const nlohmann::json& step);
// The member as a number (numbers, booleans, numeric strings), else the default.
double fxNumOr(const nlohmann::json& obj, std::string_view key, double fallback);
// The special pet's resource code.
bool isPetFxResource(const std::string& resCode);
// "/pet-fx/<code>/<group>_m/<name>/<frame>.png?v=1".
std::string petFxFrameUrl(const PetFxSheet& sheet, int frame);

}  // namespace qz
