// The game's side of the application shell's interface: the factory and the
// few calls that read or set the game's own members for the shell.
#include "app/shell/ShellGame.h"
#include "game/Game.h"

namespace qz {

std::unique_ptr<ShellGame> makeGame(Renderer& renderer, Ui& ui, std::string serverUrl, std::string cacheDir,
                                    std::string platform, std::string launcherSecret) {
    return std::make_unique<Game>(renderer, ui, std::move(serverUrl), std::move(cacheDir), std::move(platform),
                                  std::move(launcherSecret));
}

int Game::frameRateCap() const { return fpsCap; }

bool Game::takeUpdateCheckRequest() {
    const bool requested = updateCheckRequested;
    updateCheckRequested = false;
    return requested;
}

bool Game::takesConsumedEvents() const { return screenState == kScreenMap || screenState == kScreenBenchmark || !loginDoc; }

void Game::keyPressed(SDL_Keycode key, bool repeat) {
    keyRepeat = repeat;
    onKeyDown(key);
    keyRepeat = false;
}

void Game::mouseButtonPressed(int button, int clicks, bool shift) {
    lastMouseButton = button;
    lastMouseClicks = clicks;
    lastMouseShift = shift;
}

}  // namespace qz
