#pragma once
// Log lines of the document layer go through SDL_Log with the "UI: " prefix.
namespace Rml {
void logLine(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
}
