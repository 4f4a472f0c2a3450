// Smallest forms of what the character window calls in the constellation,
// titles, magic-weapon, actor-effect and inventory code, until those land.
#include <string>

#include "character/CharacterSheet.h"
#include "character/CharacterState.h"
#include "game/Game.h"
#include "util/Escape.h"
#include "util/Json.h"

namespace qz {

using json = nlohmann::json;




int auraGradeOf(const json& item) { return jsonInt(item, "auraGrade", 0, kJsonDecimalText); }
std::string auraBadgeRml(int grade) {
    return grade > 0 ? "<div class=\"vaura\">" + std::to_string(grade) + "</div>" : std::string();
}

}  // namespace qz
