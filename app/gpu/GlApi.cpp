/*
 * Looks up the listed GL functions by name and stores their pointers.
 */
#include "app/gpu/GlApi.h"

#include <SDL2/SDL.h>

namespace qz::gpu {

bool GlApi::load(const char*& missing) {
    missing = nullptr;
// A miss doesn't stop the later lookups; the first name is kept.
#define QZ_GL_LOAD(type, name)                                                   \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));            \
    if (!name && !missing) missing = "gl" #name;
    QZ_GL_FUNCTIONS(QZ_GL_LOAD)
#undef QZ_GL_LOAD
    return missing == nullptr;
}

} // namespace qz::gpu
