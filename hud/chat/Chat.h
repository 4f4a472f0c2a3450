#pragma once
// The chat as the rest of the game calls it: the log and its channels, the
// panel's view and pointer handling, sending, and the emote picker.
// openChat, sendChatInput and clearChatLog are declared in hud/Hud.h.
#include <cstdint>
#include <string>

namespace Rml {
class Element;
}

namespace qz {

class Game;
struct ChatLine;

// ---- log and channels ----
struct ChatChannel {
    int channel;
    const char* name;
    const char* tagColor;
    const char* lineColor;
};
// The row of a channel; a number without a row gets the Local row.
const ChatChannel& chatChannelRow(int channel);
// The battle closed: the hint lines held back enter the log in order.
void replayHeldChatLines(Game& game);

// ---- panel ----
constexpr int kChatTabCount = 9;
// Whether tab 0..8 shows a line of that channel.
bool chatTabShows(int tab, int channel);
const char* chatTabLabel(int tab);
std::string tagSpanRml(const std::string& colour, const std::string& text);
std::string pmLevelBadgeRml(int pmLevel);
// The markup of one log line; player names add their entry to the link actions.
std::string chatLogLineRml(Game& game, const ChatLine& line);
// Rebuilds the tabs and the log from the lines.
void syncChat(Game& game);
// Shows or hides the panel, gives the input its focus and rebuilds the log:
// the chat's share of the per-frame HUD refresh.
void refreshChatPanel(Game& game);
// Binds what the HUD document's chat needs beyond its "data-act" clicks
// (Enter in the input sends).
void bindChatPanel(Game& game);
// A wheel turn over the log scrolls it where the document would not.
void bindChatLogPointer(Game& game);
// The HUD document's share of the chat's pointer: the presses it takes on
// the log or the pinned box (a link, the box itself), which never reach the
// game's pointer chain, and the moves and the release of a press the chat
// keeps; true when the event is used up.
bool chatPointerFromHud(Game& game, int phase, float x, float y);
// Whether a press the HUD document took for the chat still lasts: the
// document then takes the whole pointer, so that the moves and the release
// past the chat's elements come back to it.
bool chatPressHeld(const Game& game);
// Once a frame: a press of the log that came through the game's pointer
// chain, whose release a window above kept, ends where the pointer was let go.
void endLostChatPress(Game& game);
// Taps on chat links and drags that scroll the log; phase 0 press, 1 move,
// 2 release, window pixels; true when the event is used up.
bool handleChatPointer(Game& game, int phase, float x, float y);
// The chat link (".lk.hit") under a point of "clog" or "cpin", or null;
// *inChat tells whether the point lies in one of the two boxes.
Rml::Element* chatLinkAt(Game& game, float x, float y, bool* inChat = nullptr);
// The chat's acts of the HUD document ("chat", "chat-tab", "chat-send", ...);
// false for an act that is not the chat's.
bool chatAction(Game& game, const std::string& act, const std::string& id);

// ---- input and sending ----
std::string expandChatLinks(const Game& game, const std::string& text);
void startWhisper(Game& game, const std::string& name);

// ---- emotes ----
constexpr int kEmoteCount = 25;
// Name used in codes (":name:") and file names; null outside 0..24.
const char* emoteName(int index);
const char* emoteTitle(int index);
// The index of an emote name, -1 when there is none.
int emoteIndex(const std::string& name);
std::string emoteImgRml(int index, int sizeDp);
void showEmotePicker(Game& game, bool open);
void insertEmote(Game& game, int index);

}  // namespace qz
