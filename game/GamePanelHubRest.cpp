// Panel-hub operations that this build of the panel framework does not
// define yet: panel pointer and wheel input, the enabled-keys push, the
// game-level remote call and the item tooltip view.
#include "game/Game.h"

#include "net/NetThread.h"

namespace qz {

void Game::sysPanelsPointer(int phase, float x, float y) { (void)phase, (void)x, (void)y; }
void Game::sysPanelsWheel(float x, float y, float amount) { (void)x, (void)y, (void)amount; }
void Game::applyEnabledKeys(const std::string& name, const json& payload) { (void)name, (void)payload; }

void Game::sendRpc(const std::string& method, json args) {
    if (net) net->rpc(method, std::move(args));
}

void Game::syncItemTip() {}

}  // namespace qz
