#include "rml/core/Log.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>

namespace Rml {

void logLine(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    SDL_Log("UI: %s", buffer);
}

} // namespace Rml
