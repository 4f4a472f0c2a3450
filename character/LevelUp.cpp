// The level-up windows: the push that opens them and the answers to their calls.
#include "game/Game.h"

namespace qz {

void Game::levelUpEvent(const NetEvent& event, const json& data) { actorFxEvent(event.name, data); }

void Game::levelUpRpcResult(const std::string& method, bool ok, const json& result) {
    (void)method, (void)ok, (void)result;
}

}  // namespace qz
