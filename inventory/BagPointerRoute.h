#pragma once
// How pointer events on the bag window reach the bag's pointer handler.
// The window takes the pointer so that the map beneath never sees a press on
// it; the interface therefore keeps those events from the game's pointer
// chain, and the bag document hands them to Game::bagPointer itself.
namespace Rml {
class ElementDocument;
}

namespace qz {

class Game;

// Hands the document's presses, moves and releases (pixels) to Game::bagPointer.
void routeBagPointer(Game& game, Rml::ElementDocument* document);
// While a press that began on the bag is held, the whole bag document takes
// the pointer, so that a drag leaving the window still comes back with its
// moves and its release; otherwise only the window does.
void holdBagPointer(Game& game);

}  // namespace qz
