#pragma once
// The NPC shop window: its document, drag and scroll of the item list, the
// bag it opened or moved, and the quantity the player typed.
#include <memory>
#include <string>

namespace Rml {
class ElementDocument;
}

namespace qz {

struct HeldPointer;

struct NpcShopState {
    Rml::ElementDocument* npcShopWindow = nullptr;  // loaded by the first open, kept
    bool npcShopDirty = false;
    // A press landed inside the item list; moves may scroll it.
    bool npcShopDragArmed = false;
    // The press moved more than 6 dp: card and buy clicks are ignored until
    // the next press.
    bool npcShopDragging = false;
    bool npcShopOpenedBag = false;  // closes the bag again when the shop closes
    bool npcShopPlacedBag = false;  // the bag and the shop sit side by side
    float npcShopScroll = 0.0f;     // dp, 0 .. npcShopScrollMax
    float npcShopScrollMax = 0.0f;
    float npcShopDragStartY = 0.0f;
    float npcShopDragStartScroll = 0.0f;
    // The scale applied to the window's frame; 0 until the document's first
    // frame, so that a (re)loaded document is always scaled.
    float npcShopZoom = 0.0f;
    std::string npcShopTitle;
    int npcShopQty = 1;  // 1 .. 99999
    // The window's document hands its presses, moves and releases to
    // Game::npcShopPointer, and holds the pointer while a press in the list lasts.
    std::shared_ptr<HeldPointer> pointerRoute;
};

}  // namespace qz
