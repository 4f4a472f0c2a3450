#pragma once
// The chat's links as the game uses them: chat lines with clickable links,
// the link popup ("linkpop.rml") with the link menu, the player menu, the
// link tooltip and the preview card, and links put into the chat input.
// Positions are window pixels.
#include <cstddef>
#include <cstdint>
#include <string>

namespace Rml {
class Element;
}

namespace qz {

class Game;

// One chat-log line; its clickable links append their actions to the chat's
// link actions ("clink" data-id = index there).
std::string chatLineRml(Game& game, const std::string& text, std::size_t limit);

// Link menu ("Linkar", "Ver") of a token that parses.
void openLinkMenu(Game& game, const std::string& token, float x, float y);
// The nine actions on another player (id above 0).
void openPlayerMenu(Game& game, std::int64_t playerId, const std::string& name, float x, float y);
// The view of a link: tooltip, pet card, replay or player menu.
void openLink(Game& game, const std::string& token, float x, float y);
// Places a box of the popup (size in dp) beside the pointer, inside the window.
void placeLinkBox(Game& game, const char* elementId, float x, float y, float width, float height);
// Acts of the popup document: "l-link", "l-view", "l-close" and "n-<key>".
void linkPopupAction(Game& game, const std::string& act, const std::string& id);
// Asks the service for a monster's card (ids above 0).
void requestMonsterCard(Game& game, std::int64_t creatureId);
// Closes the popup like its own close act; false when it was not open.
bool closeLinkPopup(Game& game);

// The first element, from `element` up through its parents, whose
// "data-link" is not empty; its token, or empty.
std::string dataLinkUpFrom(Rml::Element* element);

}  // namespace qz
