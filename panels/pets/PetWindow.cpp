// The pet window in its smallest form: opening it and its actions; the
// window's view is drawn elsewhere.
#include "game/Game.h"
#include "panels/pets/PetsState.h"

namespace qz {

void Game::openPet() { petsState->petShown = true; }

void Game::petAction(const std::string& act, const std::string& id) { (void)act, (void)id; }

void Game::petRpcResult(const std::string& method, bool ok, const json& result) {
    (void)method, (void)ok, (void)result;
}

}  // namespace qz
