#pragma once
// What the combat windows call in code that other work provides (smallest
// forms in CombatuiPending.cpp until those land).
namespace Rml {
class Element;
}

namespace qz {

// owner: skillsui. The element is visible and the pixel point lies in its box.
bool pointInElement(Rml::Element* element, float x, float y);
class Game;
// owner: skillsui. The skills window is open.
bool skillsWindowOpen(const Game& game);

}  // namespace qz
