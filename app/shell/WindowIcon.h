#pragma once
#include <SDL.h>

#include <string>

namespace qz {

// Sets the window icon from a PNG or JPEG file; false (logged) when the file
// is missing or cannot be decoded.
bool setWindowIconFromFile(SDL_Window* window, const std::string& path);

}  // namespace qz
