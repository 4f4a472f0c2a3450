#include "app/shell/WindowIcon.h"

#include <stb_image.h>

namespace qz {

bool setWindowIconFromFile(SDL_Window* window, const std::string& path) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        SDL_Log("UI: icone da janela nao carregado: %s (%s)", path.c_str(), stbi_failure_reason());
        return false;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    bool ok = surface != nullptr;
    if (surface) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    } else {
        SDL_Log("UI: icone da janela nao carregado: %s (%s)", path.c_str(), SDL_GetError());
    }
    stbi_image_free(pixels);
    return ok;
}

}  // namespace qz
