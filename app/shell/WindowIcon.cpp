#include "app/shell/WindowIcon.h"

#include <stb_image.h>

#include <cstdint>
#include <vector>

#include "util/Files.h"

namespace qz {

namespace {

// A window icon is a small picture; anything near this is not one.
constexpr std::size_t kMaxIconFileBytes = std::size_t{16} << 20;

}  // namespace

bool setWindowIconFromFile(SDL_Window* window, const std::string& path) {
    // Shipped with the interface files, which may be links in a developer's checkout.
    std::vector<std::uint8_t> bytes;
    const FileRead got =
        readRegularFile(path, bytes, {.maxBytes = kMaxIconFileBytes, .links = FileLinks::Follow});
    if (!got.ok()) {
        SDL_Log("UI: icone da janela nao carregado: %s (%s)", path.c_str(), got.reason.c_str());
        return false;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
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
