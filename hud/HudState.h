#pragma once
// What the HUD keeps between frames: its layouts and the layout editor, the
// refresh flags, the toast line, the chat, the settings window, the mail
// button's place and the quest guide.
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

namespace qz {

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
    bool hudDirty = false;
    bool hudLayoutDirty = false;
    int hudBadgeState = 0;  // bit 1 unread mail, bit 2 time-card hint
    bool uiHidden = false;
    std::string toastText;
    double toastUntil = 0.0;

    // Chat: the log's lines (channel, speaker, text), oldest first; the
    // typed line and its history; links waiting to be pasted.
    bool chatOpen = false;
    int chatSizeStep = 1;
    std::vector<std::tuple<int, std::string, std::string>> chatLog;
    std::vector<std::string> recentChat;  // last 6 chat lines, oldest first
    std::string typedChat;
    std::vector<std::string> chatHistory;
    int chatHistoryIndex = 0;
    bool focusChatRequest = false;
    bool chatCaretToEnd = false;
    std::string pendingChatLink;
    double pendingChatLinkAt = 0.0;

    // Mail button dragging.
    Point mailPos{-1.0f, -1.0f};
    bool mailPlacePending = true;
    bool mailDragArmed = false;
    bool mailDragMoved = false;
    Point mailDragStart{0.0f, 0.0f};
    Point mailDragOrigin{0.0f, 0.0f};
    double mailDragEndTime = -10.0;

    // Quest guide.
    nlohmann::json questGuide;
    std::string questItemSignature;
};

}  // namespace qz
