// The look of an actor: body motion sets, decorations and frame prefetching.
#include "game/Game.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/GameHelpers.h"
#include "net/NetThread.h"
#include "util/Json.h"
#include "world/World.h"

namespace qz {

using json = nlohmann::json;

// Replaces an actor's decorations from a record's decoInfo, and finds the motion set that fits an
// actor's class and gender. decoInfo may be an object or JSON text; when it is missing, unparsable
// or no object the old list stays, while an object clears the list first, even if no slot in it
// qualifies.
void applyDecoShow(Game&, Actor& actor, const json& record) {
    const json* info = jsonFind(record, "decoInfo");
    if (!info) return;
    json parsed;
    if (info->is_string()) {
        std::string why;
        parsed = jsonParse(jsonAsString(*info), &why);
        if (parsed.is_discarded()) {
            SDL_Log("[cena] decoInfo recusado: %s", why.c_str());
            return;
        }
        info = &parsed;
    }
    if (!info->is_object()) return;
    actor.decorations.clear();
    for (const char* slotKey : {"1", "2", "3", "4"}) {
        const json* slot = jsonFind(*info, slotKey);
        if (!slot || !slot->is_object()) continue;
        int id = 0;
        for (const char* key : {"did", "decoId", "decoSid"}) {
            id = jsonInt(*slot, key, 0, kJsonIntegerText);
            if (id > 0) break;
        }
        // A slot without isShow counts as shown; a value that reads as zero hides it.
        if (id <= 0 || jsonDouble(*slot, "isShow", 1.0, kJsonDecimalText) == 0.0) continue;
        const int most = std::clamp(jsonInt(*slot, "maxShowLvl", 3, kJsonIntegerText), 1, 3);
        const json* level = jsonFind(*slot, "showLvl");
        if (!level) level = jsonFind(*slot, "showLevel");
        const int shown = level ? jsonAsInt(*level, 3, kJsonIntegerText) : 3;
        // With maxShowLvl 2, a showLvl of 5 is stored as 2 and one of 0 as 1.
        actor.decorations.push_back({id, std::clamp(shown, 1, most)});
    }
}

// Keys read like "3:f". A class that has only the other gender's set uses that one; null means it
// has neither.
const MotionSet* bodyMotionFor(const Game& game, const Actor& actor) {
    const std::string base = std::to_string(actor.classId) + ":";
    const char* own = actor.gender == 1 ? "f" : "m";
    const char* other = actor.gender == 1 ? "m" : "f";
    auto it = game.motionSets.find(base + own);
    if (it == game.motionSets.end()) it = game.motionSets.find(base + other);
    return it == game.motionSets.end() ? nullptr : &it->second;
}

}  // namespace qz
