#include "game/HarnessDoor.h"

namespace qz {
namespace {

HarnessCall registered = nullptr;

}  // namespace

void registerHarness(HarnessCall call) { registered = call; }

void callHarness(Game& game, HarnessPoint point) {
    if (registered) registered(game, point);
}

}  // namespace qz
