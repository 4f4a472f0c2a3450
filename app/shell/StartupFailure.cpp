/*
 * Logs the failure before trying the message box, so the text is recorded even if the box cannot
 * be shown.
 */
#include "app/shell/StartupFailure.h"

namespace qz {

void reportStartupFailure(SDL_Window* window, const std::string& text) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "INICIO: %s", text.c_str());
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Quorvane", text.c_str(), window) != 0)
        SDL_Log("INICIO: caixa de mensagem indisponivel (%s)", SDL_GetError());
}

}  // namespace qz
