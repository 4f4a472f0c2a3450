// The game's side of the application shell's interface: the factory and the
// few calls that read or set the game's own members for the shell.
#include "app/shell/ShellGame.h"
#include "game/Game.h"
#include "game/StartState.h"

namespace qz {

std::unique_ptr<ShellGame> makeGame(Renderer& renderer, Ui& ui, std::string serverUrl, std::string cacheDir,
                                    std::string platform, std::string launcherSecret) {
    return std::make_unique<Game>(renderer, ui, std::move(serverUrl), std::move(cacheDir), std::move(platform),
                                  std::move(launcherSecret));
}

int Game::frameRateCap() const { return fpsCap; }

bool Game::takeUpdateCheckRequest() {
    const bool requested = start->updateCheckRequested;
    start->updateCheckRequested = false;
    return requested;
}

bool Game::takesConsumedEvents() const { return screenState == kScreenMap || screenState == kScreenBenchmark || !loginDoc; }

void Game::keyPressed(SDL_Keycode key, bool repeat) {
    start->keyRepeat = repeat;
    onKeyDown(key);
    start->keyRepeat = false;
}

void Game::mouseButtonPressed(int button, int clicks, bool shift) {
    start->lastMouseButton = button;
    start->lastMouseClicks = clicks;
    start->lastMouseShift = shift;
}

}  // namespace qz
