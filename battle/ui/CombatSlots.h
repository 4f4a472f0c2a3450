#pragma once
// The ten slots of the auto-combat window: code (column x 10 + row; column
// 0 the character, 1 the pet; row 0 the attack skill, 1-4 the rules), the
// settings keys of the id, the kind and the threshold (empty for none), the
// kinds accepted ("skill", "item" or "skillitem") and the rule row's title.
#include <array>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qz {

struct CombatSlot {
    int code;
    const char* idKey;
    const char* kindKey;
    const char* thresholdKey;
    const char* accepts;
    const char* title;
};

extern const std::array<CombatSlot, 10> combatSlots;
// The slot of a code; null for an unknown code.
const CombatSlot* combatSlotOf(int code);
// The kind the slot holds: its kind key's value (default "skill") when it
// has one, else "item" for an item-only slot and "skill" for the rest.
std::string combatSlotKind(const nlohmann::json& settings, const CombatSlot& slot);

}  // namespace qz
