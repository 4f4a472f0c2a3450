#pragma once
// The bag window's state: what the bag's actions, pointer, item use, view
// and the auxiliary bag share between frames. All of it lives on the main
// thread. Ids are item instance ids (0 = none).
//
// A few values the bag reads are kept by their owners and not repeated
// here: the inventory document (Game::inventory), the pets shown in the pet
// places with their count and price (PetsState::pets, petSlotCount,
// petSlotCost), the hotbar lock and the currency choice (HudLayoutState::hbLocked,
// bagSilverPaper, bagGoldPaper), the chat link
// waiting to go into the chat (ChatState::pendingChatLink, pendingChatLinkAt),
// the last mouse press (StartState::lastMouseButton, lastMouseClicks,
// lastMouseShift) and the trade window flag (MarketState::tradeOpen).
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace Rml {
class ElementDocument;
}

namespace qz {

// Kinds of the bag's operation dialog (BagState::bagDialog).
enum BagDialogKind : int {
    kBagDialogNone = 0,
    kBagDialogDiscard = 1,
    kBagDialogSplit = 2,
    kBagDialogDiscardPassword = 3,
    kBagDialogUnlockMoney = 4,
    kBagDialogBuyPetPlace = 5,
    kBagDialogUnlockSupport = 6,
    kBagDialogMultiUse = 7,
    kBagDialogSell = 8,
    kBagDialogSellPassword = 9,
    kBagDialogDismantle = 10,
    kBagDialogPlaceSupport = 11,
    kBagDialogReplaceSupport = 12,
    kBagDialogChooseSupportBag = 13,
    kBagDialogOpenAllHearts = 14,
};

// Tool modes of the bag (BagState::bagToolMode).
enum BagToolMode : int {
    kBagToolNone = 0,
    kBagToolDiscard = 1,
    kBagToolSplit = 2,
    kBagToolBind = 3,
    kBagToolRepair = 4,
    kBagToolDismantle = 5,
};

struct BagState {
    using json = nlohmann::json;

    bool bagUseMode = false;       // the next click on an item uses it
    bool useCursorShown = false;   // last display written to "usecur"
    bool bagUseOnPet = false;      // the use mode uses items on the pet
    Rml::ElementDocument* bagDocument = nullptr;  // "bag.rml", loaded once, owned by the interface context
    bool bagOpen = false;
    bool bagDirty = true;          // rebuild the window on the next frame
    bool bagPressed = false;       // a press on the bag is in progress
    bool bagPressFromWindow = false;  // that press came through the bag window's document
    bool bagDragging = false;      // an item or a pet place is being dragged
    bool bagLongPressed = false;   // the long press of the current press fired (mobile)
    bool moneyUnlocked = false;    // the server waived the security password for money
    int bagTab = 0;                // 0..5 bag pages, 6 quest items, 7 pet items
    int bagPetPage = 0;            // 0..5, 21 pet places a page
    int bagToolMode = kBagToolNone;
    int bagDialog = kBagDialogNone;
    int bagDialogQty = 1;          // the quantity chosen, or a price shown
    int bagDialogMax = 1;
    int bagPressSlot = 0;          // slot id of the pressed cell
    std::int64_t bagTipItem = 0;   // item whose tooltip shows (hovered; tapped on mobile)
    std::int64_t bagMenuItem = 0;  // item whose operation menu is open
    std::int64_t bagDialogItem = 0;
    std::int64_t bagPressItem = 0; // item under the current press
    bool recoverOnPet = false;     // the last use targets the pet
    int useCount = 1;              // quantity of the next use call
    int bagQtyShown = 0;           // last quantity written to "m-qin" (0: dialog closed)
    int bagPassFocused = 0;        // dialog kind whose password input was last focused
    float bagPressX = 0.0f;        // pixels
    float bagPressY = 0.0f;
    double bagPressTime = 0.0;     // game seconds
    int bagHoverCell = -1;
    int bagHoverPet = -1;
    std::string petTipKey;
    std::string petTipPreview;
    bool petTipTall = false;
    float bagAppliedScale = 0.0f;
    std::string bagTipKey;
    std::int64_t splitItem = 0;    // item held for splitting
    int splitTab = 0;
    int splitTarget = 0;           // slot id the split goes to (0 on tabs 6 and 7)
    double bagLastRelease = -10.0; // when the last press ended a drag or a tap
    std::int64_t lastTapItem = 0;
    double lastTapTime = -10.0;
    std::int64_t dropItemId = 0;   // discard in flight
    int dropStage = 0;             // 0 none, 1 first call sent, 2 second call sent
    std::int64_t lastPetTap = 0;
    double lastPetTapTime = -100.0;
    double lastArrangeTime = -100.0;
    std::int64_t sellItemId = 0;
    int resultPending = 0;         // 1 after a repair, 2 after a dismantle request
    json auxTip;                   // auxiliary-bag item under the pointer (null: none)
    bool auxOpen = false;
    float auxHoverX = 0.0f;        // pixels
    float auxHoverY = 0.0f;
    std::string auxHoverKey;
    int bagDragPet = -1;           // pet place being dragged
    double equipmentReloadAt = 0.0;  // when the character window asks for the equipment again; 0 none
    // The delayed inventory reload (see Game::scheduleInventoryReload).
    bool inventoryReloadPending = false;
    double inventoryReloadAt = 0.0;
};

}  // namespace qz
