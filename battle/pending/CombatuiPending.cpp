// Smallest forms of what the combat windows call in code that other work
// provides: the skills window's element helpers and its open flag.
#include "battle/pending/CombatuiPending.h"

#include "game/Game.h"
#include "rml/Rml.h"

#include <string>

namespace qz {

bool pointInElement(Rml::Element* element, float x, float y) {
    if (!element || !element->IsVisible()) return false;
    const Rml::Vector2f at = element->GetAbsoluteOffset();
    return element->IsPointWithinElement(Rml::Vector2f(x, y)) && x >= at.x && y >= at.y &&
           x <= at.x + element->GetOffsetWidth() && y <= at.y + element->GetOffsetHeight();
}

bool skillsWindowOpen(const Game&) { return false; }

void Game::hotbarSlotCentre(int slot, float& x, float& y) {
    x = 5.0f;
    y = 5.0f;
    if (!hudDoc) return;
    Rml::Element* element = hudDoc->GetElementById("hs-" + std::to_string(slot));
    if (!element || !element->IsVisible()) return;
    const Rml::Vector2f at = element->GetAbsoluteOffset();
    x = at.x + element->GetOffsetWidth() / 2.0f;
    y = at.y + element->GetOffsetHeight() / 2.0f;
}

}  // namespace qz
