#pragma once
// Smallest forms of chat, settings, menu and quest-guide operations that the
// HUD's actions and refresh call; each keeps the contract its callers need
// until its full form lands.
#include <cstdint>
#include <string>
#include <vector>

namespace qz {

class Game;

// ---- chat panel, emotes, links ----
void showEmotePicker(Game& game, bool open);
bool emotePickerOpen(const Game& game);
void insertEmote(Game& game, int code);
// Chat tab shown; the log scrolls to its end and is drawn again.
void selectChatTab(Game& game, int tab);
bool chatLocked(const Game& game);
// Locks or unlocks the log's scrolling; the count of locked lines becomes the log's size.
void setChatLocked(Game& game, bool locked);
void markChatDirty(Game& game);
bool chatDirty(const Game& game);
void syncChat(Game& game);
// Super-speaker mode ends, else the send channel moves to the next of four;
// the input is relabelled.
void cycleChatChannel(Game& game);
// Set while the chat's own tap handling forwards a link tap.
bool chatLinkRunning(const Game& game);
// The press that is being forwarded turned into a drag of the log.
bool chatPressDragged(const Game& game);
const std::vector<std::string>& chatLinkActions(const Game& game);
const std::vector<std::string>& pinLinkActions(const Game& game);
void openPlayerMenu(Game& game, std::int64_t playerId, const std::string& name, float x, float y);
void openLink(Game& game, const std::string& action, float x, float y);

// ---- settings, windows ----
void syncConfig(Game& game);
void closeAllWindows(Game& game, bool keepPanels);

// ---- world switch, quest guide ----
void renderWorldSwitch(Game& game);
void guideLinkClick(Game& game, int index);
const std::string& guideMarkup(const Game& game);

}  // namespace qz
