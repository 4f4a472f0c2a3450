#pragma once
// The chat: its log by channel, the panel's view, the typed line and the emote picker.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Rml {
class Element;
}

namespace qz {

class Game;

// While alive, a mouse-wheel turn over the chat log scrolls it (the log lets
// presses through to the map, so the document never hovers it).
class ChatWheelWatch {
public:
    ChatWheelWatch() = default;
    ChatWheelWatch(const ChatWheelWatch&) = delete;
    ChatWheelWatch& operator=(const ChatWheelWatch&) = delete;
    ~ChatWheelWatch();
    void watch(Game& game);

private:
    Game* game_ = nullptr;
};

// One line of the chat log, as the panel shows it.
struct ChatLine {
    int channel = 0;
    std::string name;       // sender as shown; empty for system messages
    std::string text;       // may hold link tokens, colour tags and emote codes
    std::string label;      // "[" + channel name + "]"
    std::string tagColor;   // "#rrggbb"
    std::string lineColor;  // "#rrggbb"
    std::int64_t senderId = 0;  // above 0 the name is a player link
    int pmLevel = 0;            // sender badge level, 0 for none

    bool operator==(const ChatLine&) const = default;
};

// A line the log view shows and the element that shows it: a view that only
// gained lines at its end and lost some at its start is edited in place
// instead of being parsed and laid out again from the whole log.
struct ChatShownLine {
    ChatLine line;
    Rml::Element* element = nullptr;
};

// A hint line kept back while a battle runs, exactly as it came in.
struct HeldChatLine {
    int channel = 0;
    std::string name;
    std::string text;
};

// A press on a chat link waiting for its release, and the drag that scrolls
// the log instead.
struct ChatPress {
    std::string action;
    std::string id;
    float x = 0.0f;
    float y = 0.0f;
    bool armed = false;
    bool active = false;
    float pressY = 0.0f;
    float scrollTopAtPress = 0.0f;
    // The press came on an element of the HUD document (a link, the pinned
    // box), which then holds the pointer until the press ends.
    bool fromHud = false;
};

struct ChatState {
    static constexpr std::size_t kMaxLines = 30;
    static constexpr std::size_t kMaxHistory = 10;

    // The log, oldest first, and the hint lines held back during a battle.
    std::vector<ChatLine> chatLog;
    std::vector<HeldChatLine> heldChatLines;
    bool chatDirty = true;  // the first opening builds the view
    std::int64_t chatLockedCount = 0;

    // The panel.
    bool chatOpen = false;
    bool chatShown = false;  // the open state last applied to the document
    bool chatFocusPending = false;
    bool caretToEndPending = false;
    int chatTab = 0;
    bool chatLocked = false;
    bool chatScrollToEnd = false;
    int chatSize = 1;  // box size level 0..4, kept in the client settings
    ChatPress chatPress;
    bool chatLinkRunning = false;
    std::vector<std::string> chatLinkActions;
    std::vector<ChatShownLine> chatShownLines;  // what "clog-in" holds, oldest first
    Rml::Element* chatShownIn = nullptr;        // the "clog-in" those lines were put in
    ChatWheelWatch wheelWatch;
    std::vector<std::string> recentChat;  // last 6 lines as plain text, for the screens drawn without documents

    // Input and sending.
    int chatSendChannel = 0;  // 0 atual, 1 mundo, 2 guild, 3 equipe
    std::vector<std::pair<std::string, std::string>> pendingChatLinks;  // (label, token)
    std::vector<std::string> chatHistory;
    int chatHistoryCursor = 0;
    std::int64_t speakerItemId = 0;
    std::int64_t speakerOwnerId = 0;
    int speakerLetterLimit = 36;
    std::string fallbackChatText;  // typed while there is no HUD document
    std::string pendingChatLink;   // a link to put into the input at pendingChatLinkAt
    double pendingChatLinkAt = 0.0;

    // Emote picker.
    bool emotePickerOpen = false;
};

}  // namespace qz
