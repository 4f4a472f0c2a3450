#pragma once
// A window whose document takes the pointer, so that the map beneath never
// sees a press on it: the interface therefore keeps those presses, moves and
// releases from the game's pointer chain, and the document hands them to
// the window's own handler. While a press that began on the window is held
// (an item or skill dragged, a list scrolled by hand) the whole document
// takes the pointer, so that the moves and the release past the window's
// edge, over another window or over the map, still come back to it; a
// release that a window above kept ends the press, on the next frame, where
// the pointer was let go. Main thread only.
#include <functional>
#include <memory>

namespace Rml {
class Context;
class ElementDocument;
}  // namespace Rml

namespace qz {

struct HeldPointer {
    // One event of the left button: phase 0 press, 1 move, 2 release; window pixels.
    std::function<void(int phase, float x, float y)> handle;
    // Whether a press of the window is in progress after the handler ran.
    std::function<bool()> held;
    bool pressFromWindow = false;  // the press held now came from the document
    // Where the handler last saw the pointer (window pixels): a move over a
    // window above goes to that window, and reaches the handler a frame later.
    float seenX = 0.0f, seenY = 0.0f;
};

// Hands the document's presses, moves and releases to the route, once per
// document (a later call for the same document does nothing).
void routeHeldPointer(Rml::ElementDocument* document, std::shared_ptr<HeldPointer> route);
// Once per frame while the window is up (and when it goes): while a press of
// the window is held, a move that a window above kept reaches the handler
// where the pointer is now, and the held press a window above kept ends where
// the pointer was let go (after a move there); the document takes the whole
// pointer exactly while a press is held.
void keepHeldPointer(Rml::Context* context, Rml::ElementDocument* document, HeldPointer& route);

}  // namespace qz
