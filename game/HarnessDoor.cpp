/*
 * Holds a single function pointer, replaced by each registration and tested before every call.
 */
#include "game/HarnessDoor.h"

namespace qz {
namespace {

HarnessCall registered = nullptr;

}  // namespace

void registerHarness(HarnessCall call) { registered = call; }

bool callHarness(Game& game, HarnessPoint point) {
    return registered && registered(game, point);
}

}  // namespace qz
