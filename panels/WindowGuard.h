#pragma once
// The guard at a window's edge: the shell and the panel framework run a
// window's code through it, so that what one window throws closes that
// window and the game goes on. Allocation failure is not a window's fault
// and stays fatal.
#include <exception>
#include <new>
#include <string>

#include "game/Game.h"

namespace qz {

class SysPanel;

// The key a created panel is held under; empty for none.
std::string panelKey(const Game& game, const SysPanel* panel);

// Runs `call`, code of the window under `key`; false when it threw and the
// failure went to Game::windowFailed.
template <class Call>
bool guardWindow(Game& game, const std::string& key, Call&& call) {
    try {
        call();
        return true;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& failure) {
        game.windowFailed(key, failure);
        return false;
    }
}

}  // namespace qz
