#pragma once
// The HUD, the chat and the settings code as the rest of the game calls them.
#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

namespace Rml {
class Element;
}

namespace qz {

class Game;
struct HudLayoutItem;

// Writes the generated hotbar slots and navigation buttons once and binds the
// document's clicks and the chat input's Enter key.
void buildHud(Game& game);
// Every HUD click, chat link tap and scripted driver ends here with the
// element's "data-act" and "data-id" (the game keeps a copy as hudAction).
void hudActionHandler(Game& game, const std::string& act, const std::string& id);

// ---- buff and title strip ----
void syncBuffStrip(Game& game);
// The answer to "syncMyLongBuffs": the encounter buff's end time.
void readLongBuffs(Game& game, bool ok, const nlohmann::json& result);
// Every frame: asks for the long buffs every 10 s, and for encounters while the encounter buff lasts.
void pollLongBuffs(Game& game);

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
// A floating button as it is drawn, through the scale of the HUD block it
// stands in: whether the point (window pixels) lies on it, edges included,
// and how many window pixels one pixel of its own layout covers (1 while the
// block is not scaled), so that a drag moves it as far as the pointer went.
bool pointOnDrawnButton(Rml::Element* button, float x, float y);
float drawnScaleOf(Rml::Element* button);
// The corner placePopupAt sets for the button (its absolute corner before its
// margins), so that a drag's first step does not shift it by them.
std::pair<float, float> layoutCorner(Rml::Element* button);

// A framed text box of the fallback login screen with its caption above;
// brighter when focused, one '*' per character when masked.
void drawFallbackTextField(Game& game, float x, float y, float w, float h, const std::string& text,
                           const std::string& caption, bool focused, bool masked);

}  // namespace qz
