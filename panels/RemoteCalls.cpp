// The game-level remote call: one call through the network thread, without
// the repeat suppression the panels add.
#include "game/Game.h"

#include "net/NetThread.h"

namespace qz {

void Game::sendRpc(const std::string& method, json args) {
    if (net) net->rpc(method, std::move(args));
}

}  // namespace qz
