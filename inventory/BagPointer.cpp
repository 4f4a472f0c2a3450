// The bag pointer: every press, move and release while the bag is open.
// The grid, tabs and pet places are hit-tested here against the window
// geometry; a press becomes a drag after 10 dp (tool modes none and split)
// or a tap at release, and a dropped item goes to another cell, another
// tab, the bank, the shop, the trade window, the automatic-combat window,
// the hotbar, the pet or character window, or out of the bag (discard).
#include "game/Game.h"
#include "battle/BattleState.h"
#include "character/CharacterState.h"
#include "game/StartState.h"
#include "hud/HudState.h"
#include "inventory/Bank.h"
#include "inventory/InventoryState.h"
#include "market/MarketState.h"
#include "panels/SysPanel.h"
#include "panels/pets/PetsState.h"
#include "world/WorldState.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "app/render/Renderer.h"
#include "app/ui/DragPicture.h"
#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/WindowDrag.h"
#include "game/GameHelpers.h"
#include "hud/chat/LinkTokens.h"
#include "inventory/BagCommands.h"
#include "inventory/BagGeometry.h"
#include "inventory/BagPointerRoute.h"
#include "inventory/Items.h"
#include "net/NetThread.h"
#include "panels/ItemTipText.h"
#include "rml/Rml.h"
#include "util/Format.h"
#include "util/Json.h"
#include "util/Numeric.h"

namespace qz {

namespace {

using json = nlohmann::json;

constexpr double kPointerReloadAfterCommand = 0.35;
// In dp; movedPastSlop multiplies it by the pixel ratio, so the finger or mouse travels the same
// apparent distance on dense screens.
constexpr float kDragSlopDp = 10.0f;
constexpr float kGhostHalf = 14.5f;
// For touch, where tap compares release times itself; on desktop the click count recorded with the
// press is used.
constexpr double kDoubleTap = 0.4;
// Holds a Shift click's link back briefly, so that a second Shift click can still cancel it and
// use the item instead.
constexpr double kChatLinkDelay = 0.3;
// What a drop on the character window that equips nothing tells the player.
constexpr const char* kNotWearable = "Só equipamentos podem ser vestidos.";
constexpr const char* kPetEquipmentNotWorn = "Equipamento de mascote: solte-o na janela do Mascote.";

// 0 stands for an empty cell and for an item without an id.
std::int64_t pointedItemId(const json* item) { return item ? jsonId(*item, "instanceId") : 0; }

// The drag image of an item: its icon path with the colour-filter suffix,
// or nothing when it has no icon path.
std::string ghostSource(const json& item) {
    const std::string path = jsonFieldText(item, "iconPath");
    return path.empty() ? std::string() : path + itemIconHueSuffix(item);
}

// 50 dp at the bag's scale, a little see-through; its top-left corner
// 14.5 dp up and left of the pointer.
DragPictureLook ghostLook(Game& game) {
    // A bag scale of 0 or less falls back to 1, which keeps the picture visible.
    const float s = game.bagScale();
    const float side = 50.0f * (s > 0.0f ? s : 1.0f);
    return {side, side, 0.85f};
}

// Shows the drag image under the pointer (pixels).
void showGhost(Game& game, const std::string& src, float x, float y) {
    // The pointer is in pixels, the picture in dp: at a ratio of 2, x = 400 becomes 200 and the
    // left edge lands at 185.5.
    const float d = bagDpRatio(game);
    showDragPicture(game.ui, game.inventoryState->bagDocument, src, x / d - kGhostHalf, y / d - kGhostHalf, ghostLook(game));
}

void hideGhost(Game& game) { hideDragPicture(game.ui, game.inventoryState->bagDocument); }

// Puts the ghost under the pointer (pixels).
void placeGhost(Game& game, float x, float y) {
    const float d = bagDpRatio(game);
    moveDragPicture(game.ui, game.inventoryState->bagDocument, x / d - kGhostHalf, y / d - kGhostHalf);
}

bool movedPastSlop(const Game& game, float x, float y) {
    const BagState& bag = *game.inventoryState;
    const float limit = kDragSlopDp * bagDpRatio(game);
    const float dx = x - bag.bagPressX, dy = y - bag.bagPressY;
    // Compares squares to avoid a root. At a ratio of 1.5 the limit is 15 pixels; a move by (9,
    // 12) is exactly 15 and does not yet count as a drag.
    return dx * dx + dy * dy > limit * limit;
}

void clearAuxHover(BagState& bag) {
    bag.auxHoverKey.clear();
    // Null, not an empty object: bagPointer tests is_null to see whether a hover is left to clear.
    bag.auxTip = nullptr;
}

// A point (pixels) inside a w by h dp box centred in the game window and
// moved by a window's drag offset.
bool insideCentredBox(const Game& game, float x, float y, float w, float h, Rml::ElementDocument* window) {
    const float d = bagDpRatio(game);
    const float W = (game.renderer ? static_cast<float>(game.renderer->pixelWidth()) : 0.0f) / d;
    const float H = (game.renderer ? static_cast<float>(game.renderer->pixelHeight()) : 0.0f) / d;
    const WindowOffset drag = windowDragOffset(window);
    // In a window 1000 dp wide, a box of 510 that was not dragged starts at 245. Points on the
    // edges count as inside.
    const float left = (W - w) / 2.0f + drag.x, top = (H - h) / 2.0f + drag.y;
    const float px = x / d, py = y / d;
    return px >= left && px <= left + w && py >= top && py <= top + h;
}

Rml::Element* elementAt(const Game& game, float x, float y) {
    return game.ui && game.ui->context() ? game.ui->context()->GetElementAtPoint({x, y}) : nullptr;
}

bool npcShopOpen(const Game& game) {
    return game.marketState->npcShopMode && game.marketState->npcShop.npcShopWindow && game.ui &&
           game.ui->isDocumentVisible(game.marketState->npcShop.npcShopWindow);
}

// The first non-zero "data-slot" of the element or its ancestors; 0 when none.
int bankSlotAt(Rml::Element* element) {
    // The hit element may be an icon or label nested in the slot, so the search climbs until a
    // parent carries a usable number.
    for (Rml::Element* e = element; e; e = e->GetParentNode()) {
        const std::string text = e->GetAttribute("data-slot");
        // Text that is no number reads as 0, and the climb goes on.
        const int slot = text.empty() ? 0 : clampToInt<int>(std::strtod(text.c_str(), nullptr));
        if (slot != 0) return slot;
    }
    return 0;
}

// The press: the cell under it, and on desktop the clicks that act at once.
void press(Game& game, float x, float y) {
    BagState& bag = *game.inventoryState;
    const StartState& mouse = *game.start;
    // These shortcuts act on the press itself and return before a press is recorded, so neither a
    // drag nor a tap follows from them. An active tool or open menu takes the ordinary path.
    if (!game.mobile && bag.bagToolMode == kBagToolNone && bag.bagMenuItem == 0) {
        const int c = game.bagCellAt(x, y);
        const std::int64_t id = c >= 0 ? pointedItemId(game.bagCellItem(c)) : 0;
        if (id != 0) {
            // SDL numbers the buttons 1 for left and 3 for right; the right one uses the item
            // directly.
            if (mouse.lastMouseButton == 3) {
                game.bagUse(id, false);
                return;
            }
            if (mouse.lastMouseButton == 1) {
                if (bag.bagUseMode) {
                    // Copied before the flags are cleared, as bagUse must still know whether the
                    // pet was meant.
                    const bool onPet = bag.bagUseOnPet;
                    bag.bagUseMode = false;
                    bag.bagUseOnPet = false;
                    game.bagUse(id, onPet);
                    return;
                }
                ChatState& chat = game.hud->chat;
                if (mouse.lastMouseShift) {
                    // With Shift, clicks 1 and 3 queue a chat link while 2 and 4 use the item on
                    // the pet. During a trade they all queue the link.
                    if (mouse.lastMouseClicks < 2 || mouse.lastMouseClicks % 2 == 1 || game.marketState->tradeOpen) {
                        if (const json* item = game.findBagItem(id)) chat.pendingChatLink = itemLinkTokenFromJson(*item);
                        chat.pendingChatLinkAt = game.gameTime + kChatLinkDelay;
                    } else {
                        // Withdraws the link queued by the first click of the pair before its
                        // delay has run out.
                        chat.pendingChatLink.clear();
                        game.bagUse(id, true);
                    }
                    return;
                }
                // An even click count is a double click. The first click has already run as an
                // ordinary press and tap.
                if (mouse.lastMouseClicks >= 2 && mouse.lastMouseClicks % 2 == 0 && !game.marketState->tradeOpen) {
                    game.bagQuickAction(id, false);
                    return;
                }
            }
        }
        // On this path the other buttons start no press, over an empty cell either.
        if (mouse.lastMouseButton != 1) return;
    }
    const int c = game.bagCellAt(x, y);
    // A press off the grid leaves an open menu alone: it may be on one of the menu's buttons,
    // which still need bagMenuItem.
    if (bag.bagMenuItem != 0 && c == -1) return;
    // Remembered because closing the menu needs a redraw even if the press hit no cell.
    const bool hadMenu = bag.bagMenuItem != 0;
    bag.bagMenuItem = 0;
    bag.bagPressed = c >= 0;
    bag.bagDragging = false;
    bag.bagLongPressed = false;
    bag.bagPressX = x;
    bag.bagPressY = y;
    bag.bagPressTime = game.gameTime;
    int slot = 0;
    const json* item = c >= 0 ? game.bagCellItem(c, &slot) : nullptr;
    // The slot is kept for an empty cell as well; the split tool uses it as the target of a tap.
    bag.bagPressSlot = c >= 0 ? slot : 0;
    bag.bagPressItem = pointedItemId(item);
    if (c >= 0 || hadMenu) bag.bagDirty = true;
}

// A move with no press in progress: hovers and the split ghost (desktop).
void hover(Game& game, float x, float y) {
    BagState& bag = *game.inventoryState;
    // Does nothing unless a pile has been picked up for splitting.
    game.moveSplitGhost(x, y);
    const bool menu = bag.bagMenuItem != 0;
    // With the menu open the pointer counts as being over no cell, which also takes the tooltip
    // away.
    const int c = menu ? -1 : game.bagCellAt(x, y);
    const std::int64_t id = c >= 0 ? pointedItemId(game.bagCellItem(c)) : 0;
    const int hoverCell = id != 0 ? c : -1;
    // Moves within the same cell change neither value and cause no rebuild.
    if (id != bag.bagTipItem || hoverCell != bag.bagHoverCell) {
        bag.bagTipItem = id;
        bag.bagHoverCell = hoverCell;
        bag.bagDirty = true;
    }
    bool auxHovered = false;
    // The auxiliary bags are asked only when the pointer is off the cells and no menu is open,
    // since the tests before the call cut it short. Whenever they do not claim the pointer, their
    // old hover is cleared.
    if (c >= 0 || menu || !(auxHovered = game.auxBagHover(x, y))) clearAuxHover(bag);
    bag.bagHoverPet = (!menu && c == -1 && !auxHovered) ? game.bagPetSlotAt(x, y) : -1;
}

// Where a dragged item dropped outside the grid goes.
void dropOutside(Game& game, float x, float y) {
    BagState& bag = *game.inventoryState;
    // Targets are tried in a fixed order and the first that fits ends the drop. Tabs come first,
    // for items of the ordinary tabs that have a slot number.
    if (bag.bagTab >= 0 && bag.bagTab <= 5 && bag.bagPressSlot >= 1) {
        const int tab = game.bagTabAt(x, y);
        if (tab >= 0) {
            // The drop ends here even if the tab refuses the item; moveItemToTab tells the player
            // about a locked or full tab.
            game.moveItemToTab(bag.bagPressSlot, tab);
            return;
        }
    }
    // A reload during the drag may have removed the item; the drop is then abandoned.
    const json* k = game.findBagItem(bag.bagPressItem);
    if (!k) return;
    const std::int64_t templateId = jsonId(*k, "templateId");
    Rml::Element* under = elementAt(game, x, y);
    if (game.isBankOpen()) {
        const auto bank = game.sysPanels.find("bank");
        if (under && bank != game.sysPanels.end() && bank->second &&
            under->GetOwnerDocument() == bank->second->document) {
            // A drop on the bank window but beside its slots sends slot 0, the same value
            // bagQuickAction uses when no slot was chosen.
            game.bagToBank(bag.bagPressItem, bankSlotAt(under));
            return;
        }
    }
    // The body of the shop document is excluded, so a drop there does not ask to sell.
    if (npcShopOpen(game) && !game.marketState->tradeOpen && !game.battle->battleOpen && under &&
        under->GetOwnerDocument() == game.marketState->npcShop.npcShopWindow && under->GetTagName() != "body") {
        game.askSellItem(bag.bagPressItem);
        return;
    }
    if (game.isOverTradeWindow(x, y)) {
        game.tradeAddItem(bag.bagPressItem);
        return;
    }
    // While this window is open it receives every drop that got this far, and none of the targets
    // below are tried.
    if (game.combatWindowOpen()) {
        game.combatDrop(x, y, json{{"t", "item"}, {"id", templateId}}, -1);
        return;
    }
    if (isHotbarItem(*k)) {
        const int m = game.hotbarSlotAt(x, y);
        if (m >= 0) {
            // A locked bar still ends the drop: the player gets the reason, and the item does not
            // go on to the discard question.
            if (game.world->layout.hbLocked) {
                game.showToast("Hotbar travada. Destrave no cadeado para mover ou adicionar magias.");
            } else {
                game.setHotbarSlot(m, "item", templateId);
                game.showToast("Item posto no espaço " + std::to_string(m + 1) + " da barra.");
            }
            return;
        }
    }
    const bool petEquipment = isPetEquipmentItem(*k);
    // Only pet equipment counts here; other items dropped on the pet window go on to the tests
    // below.
    const bool onPetWindow =
        game.petsState->petShown && insideCentredBox(game, x, y, 526.0f, 410.0f, game.petsState->petDoc) && petEquipment;
    const bool overCharacter = game.characterState->charOpen &&
                               insideCentredBox(game, x, y, 510.0f, 410.0f, game.characterState->charDoc);
    // Pet equipment is kept out even if it also passes as wearable, since it belongs to the pet
    // window.
    const bool onCharacter = overCharacter && isWearableItem(*k) && !petEquipment;
    if (onPetWindow || onCharacter) {
        game.bagUse(bag.bagPressItem, false);
        return;
    }
    // The character window takes nothing else: the player is told why the
    // item stayed in the bag.
    if (overCharacter) {
        game.showToast(petEquipment ? kPetEquipmentNotWorn : kNotWearable);
        return;
    }
    // No element, a body or a document itself means the drop hit no part of a window. Over a part
    // of some other window nothing happens and the item stays where it was.
    if (!under || under->GetTagName() == "body" || under == under->GetOwnerDocument()) {
        bag.bagDialog = kBagDialogDiscard;
        bag.bagDialogItem = bag.bagPressItem;
        bag.bagTipItem = 0;
    }
}

// The release that ends a drag.
void drop(Game& game, float x, float y) {
    BagState& bag = *game.inventoryState;
    // bagPressed was already cleared by bagPointer; with this flag also down, the gesture is over
    // whichever branch is taken below.
    bag.bagDragging = false;
    hideGhost(game);
    const int c = game.bagCellAt(x, y);
    int g = 0;
    const json* h = c >= 0 ? game.bagCellItem(c, &g) : nullptr;
    const json* dragged = game.findBagItem(bag.bagPressItem);
    const bool shift = (SDL_GetModState() & KMOD_SHIFT) != 0;
    // Shift on desktop splits without the tool when an unbound pile of two or more lands on an
    // empty cell. Cells of tabs 6 and 7 are accepted without a slot number.
    const bool splitByShift = !game.mobile && bag.bagToolMode == kBagToolNone && c >= 0 && !h &&
                              (g >= 1 || bag.bagTab == 6 || bag.bagTab == 7) && shift && dragged &&
                              jsonNumberOr(*dragged, "binded", 0.0) == 0.0 && itemStackCount(*dragged) >= 2;
    if (bag.bagToolMode == kBagToolSplit || splitByShift) {
        // A drag has picked nothing up yet, so beginSplitPick runs here to check the pile and set
        // splitItem, which splitDrop reads. A drop off the grid or a refused pile cancels the
        // pick.
        if (c == -1 || !game.beginSplitPick(bag.bagPressItem)) bag.splitItem = 0;
        else game.splitDrop(g, pointedItemId(h));
        return;
    }
    // Both ends need a real slot number and must differ; a drop on the starting slot changes
    // nothing.
    if (g > 0 && bag.bagPressSlot > 0 && g != bag.bagPressSlot) {
        if (game.net) game.net->setRevision("");
        // The items change places locally at once, so the bag does not wait for the answer. The
        // reload below then brings the service's version.
        if (bag.bagTab >= 0 && bag.bagTab <= 5) swapBagSlots(game.inventory, bag.bagPressSlot, g);
        if (game.net) game.net->rpc("moveItem", json::array({nullptr, bag.bagPressSlot, g}));
        game.scheduleInventoryReload(kPointerReloadAfterCommand);
        return;
    }
    if (c == -1) dropOutside(game, x, y);
}

// The release of a press that did not drag.
void tap(Game& game) {
    BagState& bag = *game.inventoryState;
    // Stamped before the long-press test, so that the click event following a long press is
    // ignored by cellClick as well.
    bag.bagLastRelease = game.gameTime;
    if (bag.bagLongPressed) return;
    // The second tap on the same item within 0.4 runs the quick action. The first has already gone
    // through bagTapItem, and the tooltip it may have opened is closed here.
    if (game.mobile && bag.bagToolMode == kBagToolNone && !game.marketState->tradeOpen && !bag.bagUseMode &&
        bag.bagPressItem > 0 && bag.lastTapItem == bag.bagPressItem && game.gameTime - bag.lastTapTime < kDoubleTap) {
        // Cleared so that a third tap starts a new pair.
        bag.lastTapItem = 0;
        bag.bagTipItem = 0;
        game.bagQuickAction(bag.bagPressItem, false);
        return;
    }
    bag.lastTapItem = bag.bagPressItem;
    bag.lastTapTime = game.gameTime;
    // Item and slot are those of the press, not of the release point, which may differ by up to
    // the drag threshold.
    game.bagTapItem(bag.bagPressItem, bag.bagPressSlot);
}

// Dragging a pet place into the trade window.
void petDrag(Game& game, int phase, float x, float y) {
    BagState& bag = *game.inventoryState;
    // Phases are 0 for press, 1 for move and 2 for release.
    if (phase == 0) {
        bag.bagPressX = x;
        bag.bagPressY = y;
        bag.bagDragging = false;
        return;
    }
    if (phase == 1) {
        if (!bag.bagDragging && movedPastSlop(game, x, y)) {
            const json& pets = game.petsState->pets;
            // The pet list can shrink between press and move; the drag is then given up instead of
            // reading past its end.
            if (!pets.is_array() || static_cast<std::size_t>(bag.bagDragPet) >= pets.size()) {
                bag.bagDragPet = -1;
                return;
            }
            const json& pet = pets[static_cast<std::size_t>(bag.bagDragPet)];
            std::string src = jsonFieldText(pet, "iconUrl");
            // Without a ready picture address the path is built from the icon code.
            if (src.empty()) src = iconPath(jsonFieldText(pet, "iconCode"));
            bag.bagDragging = true;
            showGhost(game, src, x, y);
            bag.bagDirty = true;
        }
        if (bag.bagDragging) placeGhost(game, x, y);
        return;
    }
    // Copied before the reset, because the trade call at the end still needs the place.
    const int place = bag.bagDragPet;
    bag.bagDragPet = -1;
    // A press that did not become a drag leaves bagLastRelease alone and has no further effect
    // here; the pet's click command handles it.
    if (!bag.bagDragging) return;
    bag.bagDragging = false;
    bag.bagLastRelease = game.gameTime;
    hideGhost(game);
    bag.bagDirty = true;
    if (game.isOverTradeWindow(x, y)) game.tradeAddPet(place);
}

// Requires the bag to be open, so closing it mid-press also ends the hold.
bool pressHeld(const BagState& bag) { return bag.bagOpen && (bag.bagPressed || bag.bagDragPet >= 0); }

void setHold(Rml::ElementDocument* doc, bool hold) {
    // While a press is held the document itself takes mouse events, so moves and the release
    // outside its visible parts still reach the listeners.
    if (doc) doc->SetProperty("pointer-events", hold ? "auto" : "none");
}

// One listener per event type, owned by the document it listens on.
class BagPointerListener final : public Rml::EventListener {
public:
    BagPointerListener(Game& game, int phase) : game_(game), phase_(phase) {}
    void ProcessEvent(Rml::Event& event) override {
        const float x = event.GetParameter("mouse_x", 0.0f), y = event.GetParameter("mouse_y", 0.0f);
        Rml::ElementDocument* doc = game_.inventoryState->bagDocument;
        if (phase_ == 2 && doc) {
            // The drop looks up what lies under the point: the held document
            // must not stand in front of it.
            setHold(doc, false);
            // Applies the changed property now; the hit tests inside bagPointer would otherwise
            // still see the old one.
            doc->UpdateDocument();
        }
        game_.bagPointer(phase_, x, y);
        BagState& bag = *game_.inventoryState;
        // A press sets the flag if it left something held and a release clears it. Moves leave it
        // unchanged.
        if (phase_ != 1) bag.bagPressFromWindow = phase_ == 0 && pressHeld(bag);
        holdBagPointer(game_);
    }
    // RmlUi calls this when the listener is removed or its element destroyed. Listeners must
    // therefore be created with new, and nothing else may delete them.
    void OnDetach(Rml::Element*) override { delete this; }

private:
    Game& game_;
    int phase_;
};

}  // namespace

void routeBagPointer(Game& game, Rml::ElementDocument* document) {
    if (!document) return;
    // The numbers are the phases bagPointer expects: 0 press, 1 move, 2 release.
    document->AddEventListener("mousedown", new BagPointerListener(game, 0));
    document->AddEventListener("mousemove", new BagPointerListener(game, 1));
    document->AddEventListener("mouseup", new BagPointerListener(game, 2));
}

void holdBagPointer(Game& game) {
    BagState& bag = *game.inventoryState;
    Rml::ElementDocument* doc = bag.bagDocument;
    Rml::Context* context = game.ui ? game.ui->context() : nullptr;
    if (bag.bagPressFromWindow && pressHeld(bag) && context) {
        // Over a window above the bag the interface hands the moves to that
        // window: the held press follows the pointer here instead, so that the
        // drag starts and its picture stays under the pointer there, up to
        // the point where a release that window kept lets go.
        const Rml::Element* hover = context->GetHoverElement();
        // Over the bag's own document the mousemove listener already does this work.
        if (hover && hover->GetOwnerDocument() != doc) {
            const Rml::Vector2i at = context->GetMousePosition();
            game.bagPointer(1, static_cast<float>(at.x), static_cast<float>(at.y));
        }
    }
    if (bag.bagPressFromWindow && pressHeld(bag) && context && !context->LeftButtonHeld()) {
        // The interface saw the press end on a window above the bag, which
        // kept the release: it ends here, where the pointer was let go. The
        // button tells, not the element pressed: a cell written anew under
        // the held press (the bag's contents arriving) takes the pressed
        // icon while the button is still down.
        bag.bagPressFromWindow = false;
        // The same preparation as in the listener: the hold is lifted and applied before the drop
        // looks for what lies under the pointer.
        setHold(doc, false);
        if (doc) doc->UpdateDocument();
        const Rml::Vector2i at = context->GetMousePosition();
        game.bagPointer(2, static_cast<float>(at.x), static_cast<float>(at.y));
    }
    if (!pressHeld(bag)) bag.bagPressFromWindow = false;
    // Follows the press in both directions, so the document stops taking mouse events as soon as
    // nothing is held.
    setHold(doc, pressHeld(bag));
}

void swapBagSlots(json& inventory, int slotA, int slotB) {
    if (!inventory.is_object()) return;
    const auto found = inventory.find("items");
    if (found == inventory.end() || !found->is_array()) return;
    json* items = &*found;
    json* a = nullptr;
    json* b = nullptr;
    for (json& item : *items) {
        if (!item.is_object()) continue;
        const int slot = itemSlotId(item);
        // Both items are found before either is changed. Writing inside the loop could let an item
        // already moved to slotB pass for the one that was there.
        if (!a && slot == slotA) a = &item;
        else if (!b && slot == slotB) b = &item;
    }
    // With items in 2101 and 2105 the two numbers are exchanged; if 2105 is empty, just the first
    // item changes.
    if (a) (*a)["slotId"] = slotB;
    if (b) (*b)["slotId"] = slotA;
}

void Game::bagPointer(int phase, float x, float y) {
    BagState& bag = *inventoryState;
    // An open dialog blocks the pointer entirely, including the release of a press that began
    // before it.
    if (!bag.bagOpen || !bag.bagDocument || bag.bagDialog != kBagDialogNone) return;
    if (phase == 0)
        bag.bagDragPet = (marketState->tradeOpen && bagCellAt(x, y) < 0 && bag.bagMenuItem == 0) ? bagPetSlotAt(x, y) : -1;
    // A pet press owns the moves and the release that follow until petDrag resets bagDragPet; the
    // item code does not see them.
    if (bag.bagDragPet >= 0) {
        petDrag(*this, phase, x, y);
        return;
    }
    const bool covered = ui && ui->isCoveredAt(bag.bagDocument, x, y);
    // A window above the bag hides it from new presses and hovers, but a press already held
    // continues beneath that window, which is what lets items be dropped on it.
    if (!bag.bagPressed && phase != 2 && covered) {
        // The pointer has left for the covering window, so the hover it left behind is wiped once;
        // later moves find nothing to clear and cause no rebuild.
        if (!mobile && phase == 1 && (bag.bagTipItem != 0 || bag.bagHoverCell != -1 || bag.bagHoverPet != -1 ||
                                      !bag.auxHoverKey.empty() || !bag.auxTip.is_null())) {
            bag.bagTipItem = 0;
            bag.bagHoverCell = -1;
            bag.bagHoverPet = -1;
            clearAuxHover(bag);
            bag.bagDirty = true;
        }
        return;
    }
    if (phase == 0) {
        press(*this, x, y);
    } else if (phase == 1) {
        if (!bag.bagPressed) {
            if (!mobile) hover(*this, x, y);
            return;
        }
        // An empty cell, a long press or a tool other than split does not start a drag; the
        // release is then handled as a tap.
        if (!bag.bagDragging && !bag.bagLongPressed && bag.bagPressItem > 0 &&
            (bag.bagToolMode == kBagToolNone || bag.bagToolMode == kBagToolSplit) && movedPastSlop(*this, x, y)) {
            const json* item = findBagItem(bag.bagPressItem);
            bag.bagDragging = true;
            bag.bagTipItem = 0;
            // An item that is gone by now yields an empty picture source, while the drag itself
            // continues.
            showGhost(*this, item ? ghostSource(*item) : std::string(), x, y);
            bag.bagDirty = true;
        }
        if (bag.bagDragging) placeGhost(*this, x, y);
    } else if (phase == 2 && bag.bagPressed) {
        bag.bagDirty = true;
        // Cleared before drop or tap runs, so the state they leave behind has no press in it.
        bag.bagPressed = false;
        if (bag.bagDragging) drop(*this, x, y);
        else tap(*this);
    }
}

void Game::bagQuickAction(std::int64_t instanceId, bool onPet) {
    const bool trade = marketState->tradeOpen;
    const bool inBattle = battle->battleOpen;
    // The bank has precedence over the shop; slot 0 leaves the choice of slot open. A battle, a
    // trade or a pet target turns the action into a plain use.
    if (isBankOpen() && !inBattle && !onPet && !trade) {
        bagToBank(instanceId, 0);
    } else if (!npcShopOpen(*this) || inBattle || onPet || trade) {
        bagUse(instanceId, onPet);
    } else if ((SDL_GetModState() & (KMOD_CTRL | KMOD_GUI)) != 0 && findBagItem(instanceId)) {
        BagState& bag = *inventoryState;
        // Ctrl sells without the question, but the id is still needed: bagRpcResult puts it in the
        // password dialog if the service demands one.
        bag.sellItemId = instanceId;
        bag.bagMenuItem = 0;
        bag.bagTipItem = 0;
        if (net) net->rpc("sellItem", json::array({nullptr, instanceId}));
        scheduleInventoryReload(kPointerReloadAfterCommand);
    } else {
        askSellItem(instanceId);
    }
}

void Game::askSellItem(std::int64_t instanceId) {
    // An id that is no longer in the bag opens no dialog.
    if (!findBagItem(instanceId)) return;
    BagState& bag = *inventoryState;
    bag.sellItemId = instanceId;
    bag.bagMenuItem = 0;
    bag.bagTipItem = 0;
    bag.bagDialogItem = instanceId;
    bag.bagDialog = kBagDialogSell;
    bag.bagDirty = true;
}

void Game::bagToBank(std::int64_t instanceId, int bankSlot) {
    const json* item = findBagItem(instanceId);
    if (!item) return;
    // Read now, because the pointer may not survive the local move below.
    const int slot = itemSlotId(*item);
    if (slot <= 0) return;
    BagState& bag = *inventoryState;
    const int moved = moveBagItemToBank(inventory, slot, bankSlot);  // may invalidate `item`
    if (moved > 0) {
        if (net) net->setRevision("");
        bag.bagDirty = true;
    }
    // Sent even if the local move did not work, with the slot that was requested. If it did, the
    // slot actually taken is sent, so both sides agree.
    if (net) net->rpc("bagToBank", json::array({nullptr, slot, moved > 0 ? moved : bankSlot}));
    bag.bagTipItem = 0;
    scheduleInventoryReload(kPointerReloadAfterCommand);
}

bool Game::moveItemToTab(int slotId, int tab) {
    BagState& bag = *inventoryState;
    // Accepts the ordinary tabs 0 to 5 and refuses the current one, as the item is already there.
    if (tab < 0 || tab > 5 || tab == bag.bagTab || slotId <= 0 || !inventory.is_object()) return false;
    const auto found = inventory.find("items");
    if (found == inventory.end() || !found->is_array()) return false;
    json& items = *found;
    const int first = clampToInt<int>(std::trunc(jsonNumberOr(inventory, "firstSlotId", 2101.0)));
    const double capacity = jsonNumberOr(inventory, "slotCapacity", 270.0);
    const int open = bagOpenSlotCount();
    // A tab has 49 slots: with a first slot of 2101, tab 2 starts at offset 98 and covers 2199 to
    // 2247.
    const int base = 49 * tab;
    if (base >= open) {
        showToast("Esta aba ainda está trancada.");
        return false;
    }
    // The last tab can be shorter: with a capacity of 270, tab 5 starts at 245 and has 25 places.
    // Slots not yet opened are left out too.
    for (int i = 0; i < 49 && base + i < capacity && base + i < open; ++i) {
        const int candidate = first + base + i;
        // The lowest free slot wins; the other items are checked anew for each candidate.
        const bool taken = std::any_of(items.begin(), items.end(), [&](const json& item) {
            return item.is_object() && itemSlotId(item) == candidate;
        });
        if (taken) continue;
        if (net) net->setRevision("");
        // The local list is changed along with the call, so the item shows in its new tab before
        // the reload.
        for (json& item : items) {
            if (item.is_object() && itemSlotId(item) == slotId) {
                item["slotId"] = candidate;
                break;
            }
        }
        if (net) net->rpc("moveItem", json::array({nullptr, slotId, candidate}));
        scheduleInventoryReload(kPointerReloadAfterCommand);
        showToast("Item movido para a aba " + std::to_string(tab + 1) + ".");
        bag.bagDirty = true;
        return true;
    }
    showToast("A aba de destino está cheia.");
    return false;
}

bool Game::beginSplitPick(std::int64_t instanceId) {
    const json* item = findBagItem(instanceId);
    if (!item) return false;
    // A bound item is refused with a message; the caller must not go on to splitDrop with it.
    if (jsonNumberOr(*item, "binded", 0.0) != 0.0) {
        showToast("Item fixado não pode ser dividido.");
        return false;
    }
    if (itemStackCount(*item) < 2) {
        showToast("Só dá para dividir pilhas com 2 ou mais.");
        return false;
    }
    BagState& bag = *inventoryState;
    bag.splitItem = instanceId;
    // splitDrop compares this with the tab open at the drop, since the player may switch tabs
    // between the two taps.
    bag.splitTab = bag.bagTab;
    bag.bagDirty = true;
    return true;
}

void Game::moveSplitGhost(float x, float y) {
    // 0 means no pile is picked up, which makes the call harmless on ordinary hovers.
    if (inventoryState->splitItem == 0) return;
    const json* item = findBagItem(inventoryState->splitItem);
    showGhost(*this, item ? ghostSource(*item) : std::string(), x, y);
}

void Game::splitDrop(int slotId, std::int64_t targetId) {
    BagState& bag = *inventoryState;
    const json* source = findBagItem(bag.splitItem);
    const bool questOrPetTab = bag.bagTab == 6 || bag.bagTab == 7;
    // Tabs 0 to 5 count as one bag, so picking on tab 2 and dropping on tab 4 is allowed. Tabs 6
    // and 7 accept only piles picked on the same tab, and an ordinary target needs a slot number.
    const bool otherBag = questOrPetTab ? bag.bagTab != bag.splitTab : (bag.splitTab == 6 || bag.splitTab == 7 || slotId < 1);
    if (source && targetId != bag.splitItem && otherBag) {
        showToast("Escolha uma casa livre da mesma mochila.");
        // The pile stays picked up after the message, so the player can tap another cell.
        return;
    }
    // Copied first: the pick is cleared next, but the dialog and the comparison still need the id.
    const std::int64_t sourceId = bag.splitItem;
    bag.splitItem = 0;
    bag.bagToolMode = kBagToolNone;
    bag.bagDirty = true;
    hideGhost(*this);
    // Dropping the pile on itself cancels the split, as does a pile that has disappeared.
    if (!source || targetId == sourceId) return;
    // An occupied cell gets an ordinary move of the whole pile, with no quantity asked.
    if (targetId != 0) {
        if (net) net->rpc("moveItem", json::array({nullptr, itemSlotId(*source), slotId}));
        scheduleInventoryReload(kPointerReloadAfterCommand);
        return;
    }
    bag.bagDialog = kBagDialogSplit;
    bag.bagDialogItem = sourceId;
    // 0 names no particular slot; it is sent for tabs 6 and 7 in place of a number.
    bag.splitTarget = questOrPetTab ? 0 : slotId;
    // The whole pile is the upper limit: for 8 pieces the dialog accepts 1 to 8, and confirmDialog
    // clamps to this again.
    bag.bagDialogMax = clampToInt<int>(static_cast<double>(itemStackCount(*source)));
    bag.bagDialogQty = 1;
}

bool Game::isBankOpen() {
    const auto bank = sysPanels.find("bank");
    // The entry can exist with an empty pointer, so both are tested before reading the open flag.
    return bank != sysPanels.end() && bank->second && bank->second->open;
}

void Game::bagTapTest(int cell) {
    const int c = std::clamp(cell, 0, 48);
    const float d = bagDpRatio(*this);
    const float s = bagScale();
    float ox = 0.0f, oy = 0.0f;
    bagWindowOrigin(ox, oy);
    // Aims 25 dp into the cell on both axes. Cell 9 is column 2, row 1 of the grid of seven by
    // seven; the result is scaled and turned into pixels, as bagPointer expects.
    const float x = (ox + (kBagGridLeft + 25.0f + kBagCellPitch * static_cast<float>(c % 7)) * s) * d;
    const float y = (oy + (kBagGridTop + 25.0f + kBagCellPitch * static_cast<float>(c / 7)) * s) * d;
    // press reads the button and click count from here; a single left click keeps values from an
    // earlier real click from triggering a use or a quick action.
    start->lastMouseButton = 1;
    start->lastMouseClicks = 1;
    bagPointer(0, x, y);
    bagPointer(2, x, y);
    // Looked up after the tap, so the log line shows what the cell holds once it has run; -1
    // stands for an empty cell.
    const json* item = bagCellItem(c);
    SDL_Log("BTAP casa=%d inst=%.0f binded=%.0f modo=%d", c, static_cast<double>(pointedItemId(item)),
            item ? jsonNumberOr(*item, "binded", 0.0) : -1.0, inventoryState->bagToolMode);
}

}  // namespace qz
