#pragma once
// The HUD, the chat and the settings code as the rest of the game calls them.
#include <string>

namespace qz {

class Game;
struct HudLayoutItem;

void buildHud(Game& game);

// ---- layouts ----
const HudLayoutItem& hudLayoutItem(const Game& game, int id);
// The item of the layout being edited for the block; editing the built-in
// layout first copies it into a new personal one, which the 20-layout limit
// may refuse (null, with a toast).
HudLayoutItem* editedLayoutItem(Game& game, int id);
void setHudItemScale(Game& game, int id, float scale);
void hudSizeSliderChanged(Game& game, const std::string& text);
void renameEditedLayout(Game& game, const std::string& name);

// ---- chat ----
void openChat(Game& game);
void sendChatInput(Game& game);
void clearChatLog(Game& game);
void insertChatLink(Game& game, const std::string& token);

// ---- the four recover buttons, the mail button and popups placed on the HUD ----
void recoverByItems(Game& game, const std::string& action);
void placeMailButtons(Game& game);
void placePopupAt(Game& game, const std::string& elementId, float relX, float relY, float sizeDp);

// A framed text box of the fallback login screen with its caption above;
// brighter when focused, one '*' per character when masked.
void drawFallbackTextField(Game& game, float x, float y, float w, float h, const std::string& text,
                           const std::string& caption, bool focused, bool masked);

}  // namespace qz
