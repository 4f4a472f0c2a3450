// The look of an actor: body motion sets, decorations and frame prefetching.
#include "game/Game.h"

#include <SDL.h>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/GameHelpers.h"
#include "net/NetThread.h"

namespace qz {

void Game::applyDecoShow(Actor& actor, const json& record) {
    // Decorations are not drawn on actors yet; nothing to keep.
    (void)actor, (void)record;
}

const MotionSet* Game::bodyMotionFor(const Actor& actor) const {
    const std::string base = std::to_string(actor.classId) + ":";
    const char* own = actor.gender == 1 ? "f" : "m";
    const char* other = actor.gender == 1 ? "m" : "f";
    auto it = motionSets.find(base + own);
    if (it == motionSets.end()) it = motionSets.find(base + other);
    return it == motionSets.end() ? nullptr : &it->second;
}

void Game::prefetchMotionSet(const MotionSet& set, const std::string& code) {
    // Weapon frame downloads are queued by the bundle code once it exists.
    (void)set, (void)code;
}

}  // namespace qz
