// Smallest forms of the operations declared in HudcorePending.h.
#include "hud/pending/HudcorePending.h"

#include "game/Game.h"
#include "hud/HudState.h"

namespace qz {

namespace {
// The link getters return references, so they need an object that outlives the call; a temporary
// would dangle. Both share this one empty list, and guideMarkup uses kNoMarkup the same way.
const std::vector<std::string> kNoLinks;
const std::string kNoMarkup;
}  // namespace

void showEmotePicker(Game&, bool) {}
bool emotePickerOpen(const Game&) { return false; }
void insertEmote(Game&, int) {}
void selectChatTab(Game&, int) {}
bool chatLocked(const Game&) { return false; }
void setChatLocked(Game&, bool) {}
// The mark is not kept: chatDirty answers false even right after this call, just as chatLocked
// does after setChatLocked.
void markChatDirty(Game&) {}
bool chatDirty(const Game&) { return false; }
void syncChat(Game&) {}
void cycleChatChannel(Game&) {}
bool chatLinkRunning(const Game&) { return false; }
bool chatPressDragged(const Game&) { return false; }
const std::vector<std::string>& chatLinkActions(const Game&) { return kNoLinks; }
const std::vector<std::string>& pinLinkActions(const Game&) { return kNoLinks; }
void openPlayerMenu(Game&, std::int64_t, const std::string&, float, float) {}
void openLink(Game&, const std::string&, float, float) {}

void syncConfig(Game&) {}
void closeAllWindows(Game&, bool) {}

// Draws nothing but still clears worldListDirty, which would otherwise go on reporting the list as
// out of date.
void renderWorldSwitch(Game& game) { game.hud->worldListDirty = false; }
void guideLinkClick(Game&, int) {}
const std::string& guideMarkup(const Game&) { return kNoMarkup; }

}  // namespace qz
