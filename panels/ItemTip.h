#pragma once
// Pieces of the item tooltip that follows the mouse over any element that
// carries "data-tip" (a key into its owner's tooltip table) or an item link
// in "data-link". The per-frame routine is qz::Game::syncItemTip.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>

namespace Rml {
class Element;
}

namespace qz {

class Game;

// The element carries a "data-link" that reads as an item link.
bool linkIsItem(Rml::Element* element);
// The element's border box in interface pixels, scaled by the zoom factor
// about the centre of the zoom element's box when that element exists and
// the factor is above 0 and not within 0.001 of 1.
void zoomedBox(Rml::Element* element, Rml::Element* zoomElement, float zoom, float& x, float& y, float& width,
               float& height);
// The equipment entry with that instance id (or its "item" object); null for
// an id <= 0, a non-object or a missing "slots" list.
const nlohmann::json* findSlotItem(const nlohmann::json& value, std::int64_t instanceId);
// "instanceId", "itemInstanceId" or "instance_id" (strings, integers or
// truncated floats); 0 when none qualifies.
std::int64_t itemInstanceId(const nlohmann::json& item);
// QZ_ITEMTIP_AT's "x,y"; false when it does not give two numbers.
bool parseItemTipAt(const char* text, float& x, float& y);

// One frame of the tooltip for a pointer at (px, py) interface pixels.
// testPoint: the point came from QZ_ITEMTIP_AT (shows on mobile too and,
// with offlineTest, outside the map).
void itemTipStep(Game& game, float px, float py, bool leftHeld, bool testPoint, bool offlineTest);

}  // namespace qz
