#pragma once
// The HUD layout, the client settings document and its server copy, the cursor and the fallback screens.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qz {

// A rectangle of the fallback screens, in screen pixels.
struct FallbackRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// The value of the setting "securityPasswordDefault" when the settings
// document does not hold it.
inline constexpr const char* kSecurityPasswordDefault = "807092";

struct HudLayoutState {
    // Settings of the client settings document that have no other home.
    bool showPing = true;
    bool showFps = true;
    bool sideCollapsed = false;
    bool favBarCollapsed = false;
    bool guideCollapsed = false;
    bool guideClosed = false;
    bool hbLocked = false;
    int hbRows = 1;  // 1 or 3
    bool bagGoldPaper = true;
    bool bagSilverPaper = true;
    // The game service's default security password, named in the hint of
    // the password dialog; a setting so that the digits live in no code path.
    std::string securityPasswordDefault = kSecurityPasswordDefault;
    // Relative screen position 0..1 of the temporary-bag button, and whether
    // the player placed it (the mail button keeps its own in the HUD state).
    std::pair<float, float> tempBagPos{-1.0f, -1.0f};
    bool tempBagPlaced = false;
    bool mailPlaced = false;

    // The service's copy of the settings: fetched once per entry into the
    // world; local changes go up when due.
    bool clientPrefsSynced = false;
    bool clientPrefsPending = false;
    double clientPrefsDueAt = 0.0;

    // Layout editor.
    int hudEditorDock = 0;  // where the toolbar sits, 0..2
    bool layoutListOpen = false;
    std::string editorRenameMark;
    std::string editorMarkupKey;
    bool hudEditorDirty = false;     // the editor's markup must be rebuilt
    bool hudRefreshPending = false;  // the HUD refresh runs its full update next frame

    // Pointer in the editor: press, drag and pinch of the selected block.
    bool hudDragging = false;
    bool hudDragMoved = false;
    bool hudPinching = false;
    float hudPinchStartScale = 1.0f;
    float hudPressX = 0.0f, hudPressY = 0.0f;          // pixels
    float hudItemStartX = 0.0f, hudItemStartY = 0.0f;  // dp
    float hudItemGoodX = 0.0f, hudItemGoodY = 0.0f;    // dp

    // The custom cursors, made once and freed with the game (before the
    // video subsystem that owns them goes away).
    std::shared_ptr<void> cursors;

    // Chat fading: game clock of the last pointer or focus activity in the chat.
    double lastChatActivity = 0.0;

    // Fallback screens: rectangles written while drawing, read by the pointer
    // handlers; the chat button is out of reach while the HUD document exists.
    FallbackRect loginUserRect, loginPassRect, loginEnterRect, loginTestRect;
    std::vector<FallbackRect> characterRows;
    FallbackRect chatButtonRect{-10.0f, -10.0f, 0.0f, 0.0f};
};

}  // namespace qz
