// The look of an actor: body motion sets, decorations and frame prefetching.
#include "game/Game.h"

#include <SDL.h>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/GameHelpers.h"
#include "net/NetThread.h"
#include "world/World.h"

namespace qz {

using json = nlohmann::json;

void applyDecoShow(Game&, Actor& actor, const json& record) {
    // Decorations are not drawn on actors yet; nothing to keep.
    (void)actor, (void)record;
}

const MotionSet* bodyMotionFor(const Game& game, const Actor& actor) {
    const std::string base = std::to_string(actor.classId) + ":";
    const char* own = actor.gender == 1 ? "f" : "m";
    const char* other = actor.gender == 1 ? "m" : "f";
    auto it = game.motionSets.find(base + own);
    if (it == game.motionSets.end()) it = game.motionSets.find(base + other);
    return it == game.motionSets.end() ? nullptr : &it->second;
}

}  // namespace qz
