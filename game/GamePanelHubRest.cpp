// Panel-hub operations that this build of the panel framework does not
// define yet: panel pointer and wheel input, the enabled-keys push, the
// game-level remote call and the item tooltip view.
#include "game/Game.h"

#include "net/NetThread.h"

namespace qz {


void Game::sendRpc(const std::string& method, json args) {
    if (net) net->rpc(method, std::move(args));
}

}  // namespace qz
