// Cursors: the hovered element's cursor name picks a system cursor, and a
// custom cursor set by the game replaces all of them except the text beam.
#include <string>

#include "app/ui/Ui.h"

namespace qz {

namespace {

SDL_Cursor* gCustomCursor = nullptr;
// The cursor updateCursor() last gave to SDL, kept so that an unchanged hover makes no call.
SDL_Cursor* gApplied = nullptr;
SDL_Cursor* gSystem[SDL_NUM_SYSTEM_CURSORS] = {};

SDL_Cursor* systemCursor(SDL_SystemCursor id) {
    // Made on first use and kept until releaseSystemCursors(). A failed creation leaves null and
    // is tried again on the next request.
    if (!gSystem[id]) gSystem[id] = SDL_CreateSystemCursor(id);
    return gSystem[id];
}

SDL_SystemCursor systemCursorFor(const std::string& name) {
    if (name == "text") return SDL_SYSTEM_CURSOR_IBEAM;
    if (name == "pointer") return SDL_SYSTEM_CURSOR_HAND;
    if (name == "move") return SDL_SYSTEM_CURSOR_SIZEALL;
    if (name == "wait" || name == "progress") return SDL_SYSTEM_CURSOR_WAIT;
    if (name == "crosshair") return SDL_SYSTEM_CURSOR_CROSSHAIR;
    if (name == "not-allowed") return SDL_SYSTEM_CURSOR_NO;
    // Also the answer for an empty name, which is what hovering nothing gives.
    return SDL_SYSTEM_CURSOR_ARROW;
}

} // namespace

// Only the pointer is kept: the caller still owns the cursor, and it shows at the next
// updateCursor().
void setCustomCursor(SDL_Cursor* cursor) { gCustomCursor = cursor; }
SDL_Cursor* customCursor() { return gCustomCursor; }

SDL_Cursor* uiCursorFor(const std::string& name) {
    if (gCustomCursor && name != "text") return gCustomCursor;
    return systemCursor(systemCursorFor(name));
}

std::string Ui::hoverCursorName() const {
    Rml::Element* hover = hoverElement();
    return hover ? hover->GetProperty("cursor") : std::string();
}

void Ui::updateCursor() {
    SDL_Cursor* want = uiCursorFor(hoverCursorName());
    if (want && want != gApplied) {
        SDL_SetCursor(want);
        gApplied = want;
    }
}

void releaseSystemCursors() {
    for (SDL_Cursor*& c : gSystem) {
        // Forgotten before it is freed; otherwise a later cursor created at the same address would
        // seem already applied and would not be set.
        if (c && c == gApplied) gApplied = nullptr;
        if (c) SDL_FreeCursor(c);
        c = nullptr;
    }
}

} // namespace qz
