#pragma once
// Start-up synchronisation of the interface documents, with its own splash.
#include <string>

struct SDL_Window;

namespace qz {

class Renderer;

// Brings the interface cache up to date against the update server's manifest
// (see UiSyncFiles.h). The download runs on a worker thread while this
// function keeps drawing a splash with a progress bar on the calling (main)
// thread. On success `uiDir` is the interface directory (ending with '/').
// False when no complete interface directory could be produced or the window
// was closed meanwhile.
bool syncInterfaceDocuments(SDL_Window* window, Renderer& renderer, const std::string& cacheDir,
                            std::string& uiDir);

} // namespace qz
