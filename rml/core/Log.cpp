#include "rml/core/Log.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>

namespace Rml {

namespace {
thread_local unsigned long linesAsked = 0;
} // namespace

unsigned long logLinesAsked() { return linesAsked; }

void logLine(const char* format, ...) {
    ++linesAsked;
    // A line SDL would drop is not formatted either (a program that silences
    // the interface's lines may meet thousands of repairs in one document).
    if (SDL_LogGetPriority(SDL_LOG_CATEGORY_APPLICATION) > SDL_LOG_PRIORITY_INFO) return;
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    SDL_Log("UI: %s", buffer);
}

} // namespace Rml
