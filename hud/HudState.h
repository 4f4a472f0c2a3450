#pragma once
// What the HUD keeps between frames: its layouts and the layout editor, the
// refresh flags, the toast line, the chat, the settings window, the mail
// button's place and the quest guide.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "hud/HudEditState.h"
#include "hud/HudLayout.h"
#include "hud/chat/ChatState.h"
#include "hud/chat/LinkState.h"
#include "hud/images/ImageCacheState.h"
#include "hud/menus/MenuState.h"
#include "hud/settings/SettingsState.h"

namespace Rml {
class ElementDocument;
}

namespace qz {

struct HeldPointer;

struct HudState {
    using Point = std::pair<float, float>;

    // Each part of the HUD keeps its own state.
    ChatState chat;
    LinkState links;
    MenuState menus;
    SettingsState settings;
    ImageCacheState images;
    HudEditState edit;

    // Layouts: the saved list and the active one; the editor works on a copy.
    // The built-in layout ("Clássico", index -1) is never stored.
    std::vector<HudLayout> hudLayouts;
    int hudActive = -1;
    std::vector<HudLayout> hudEditLayouts;
    int hudEditIndex = -1;
    int hudEditSelected = -1;  // block id, -1 for none
    bool hudEditorOpen = false;
    bool hudEditBattleSet = false;
    int hudLayoutKind = 0;
    bool hudTest = false;
    float bottomInset = 0.0f;

    // Refresh.
    bool hudDirty = true;
    bool hudLayoutDirty = false;
    int hudBadgeState = 0;  // bit 1 unread mail, bit 2 time-card hint (the document starts with no dot)
    bool uiHidden = false;
    std::string toastText;
    double toastUntil = 0.0;
    // Answers to the own character's take-off that the service sent; a
    // refusal's toast goes after a while, the count stays.
    int flightAnswers = 0;
    // Toasts brought up so far, a refusal of a take-off's among them: a
    // toast goes after a few game seconds, which one long frame can cover,
    // the count stays.
    int toastsShown = 0;
    // Of those, the ones that said the service's data was bad.
    int badDataToasts = 0;

    // HUD core: what the per-frame refresh last wrote, so that an unchanged
    // frame writes nothing. Caches start at values no real frame produces.
    bool statusDirty = true;
    double nextInventoryRefresh = 0.0;
    bool secondBattleSeen = false;
    int tempBagShown = -1;
    bool tempBagPosDirty = true;
    bool tempBagDragArmed = false;
    bool tempBagDragMoving = false;
    Point tempBagPress{0.0f, 0.0f};
    Point tempBagOrigin{0.0f, 0.0f};
    float tempBagDrawnScale = 1.0f;  // window pixels per layout pixel of the button at the press
    double tempBagDragEnd = -10.0;
    bool mailGlowWritten = false;
    bool timeCardGlowWritten = false;
    std::string locationKey;
    int chatLinesApplied = -1;
    float safeBottomApplied = -1.0f;
    std::pair<int, int> windowSeen{0, 0};
    int pingShown = -1;
    std::vector<int> pingSamples;
    int pingLastSample = 0;
    double pingUpdatedAt = -100.0;
    int fpsShown = -1;
    Rml::ElementDocument* toastDoc = nullptr;
    std::string toastShown;
    double testWorldSeenAt = -1.0;
    bool testWorldFired = false;
    // World (line) popup and world changes.
    bool worldListOpen = false;
    double lastWorldChange = -1e9;
    // Gauge tooltips: the gauge named by the last tap and when, and the text shown.
    std::string gaugeTipKey;
    double gaugeTipTime = -1e9;
    std::string gaugeTipShown;
    // Buff and title strip.
    std::string tappedBuffId;
    double tappedBuffTime = -1e9;
    std::string buffStripRml;
    std::string buffTipRml;
    float buffStripDrop = 0.0f;
    double lastDestinyPoll = -1e9;
    double lastLongBuffSync = -1e9;

    // Mail button dragging.
    Point mailPos{-1.0f, -1.0f};
    bool mailPlacePending = true;
    bool mailDragArmed = false;
    bool mailDragMoved = false;
    Point mailDragStart{0.0f, 0.0f};
    Point mailDragOrigin{0.0f, 0.0f};
    float mailDrawnScale = 1.0f;  // window pixels per layout pixel of the button at the press
    double mailDragEndTime = -10.0;
    // The HUD document hands the presses on its movable pieces (the quest
    // guide's title, the temporary bag's and the mail buttons) to their
    // drags, and holds the pointer while one is pressed.
    std::shared_ptr<HeldPointer> pointerRoute;

    // Quest guide.
    nlohmann::json questGuide;
    std::string questItemSignature;
};

}  // namespace qz
