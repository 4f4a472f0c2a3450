#pragma once
// Log lines of the document layer go through SDL_Log with the "UI: " prefix.
namespace Rml {
void logLine(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
// Lines this thread has asked logLine for so far, written or dropped: a
// reader that saw the count unchanged over its work made no complaint.
unsigned long logLinesAsked();
}
