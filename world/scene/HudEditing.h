#pragma once
// The HUD layout on the documents, its editor's pointer handling, the client
// settings document's server copy, the fallback screens drawn without
// documents, and the small dialog and login services that go with them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Rml {
class ElementDocument;
}

namespace qz {

class Game;

// ---- layout on the documents ----
// Writes the active layout onto the HUD document's twelve blocks, then onto
// the battle document; retried on the next refresh while the window has no size.
void applyHudLayout(Game& game);
void applyBattleHudLayout(Game& game);

// ---- layout editor ----
// The first free "Layout N" name, N counting from the number of layouts + 1.
std::string nextLayoutName(const Game& game);
// The editor's branches of the pointer handlers; true when the editor took the event.
bool hudEditorMouseDown(Game& game, float x, float y);
void hudEditorMouseMove(Game& game, float x, float y);
bool hudEditorMouseUp(Game& game, float x, float y);
// The editor's selected block (-1 none) and the edited set (0 the map blocks, 1 the battle blocks).
int selectedHudItem(Game& game);
int hudEditSet(Game& game);

// ---- cursor ----
// The cursor slot for a frame: sword frame n (slot 8 + n) over a talkable
// NPC, else wand frame n, n being the tenth of a second modulo 8; a missing
// sword frame falls back to the wand's; -1 when neither is loaded.
int customCursorSlot(double clock, bool hoverTalk, const std::array<bool, 16>& loaded);

// ---- fallback screens ----
void drawLoginFallback(Game& game);
void drawCharacterSelectFallback(Game& game);
void drawFallbackChat(Game& game);
// A release on the fallback login (screen 0) or character list (screen 3),
// by the rectangles written when they were last drawn: focuses a field,
// signs in, starts the benchmark scene or enters the map with a character.
void fallbackScreenRelease(Game& game, float x, float y);
// Whether (x, y) lies on the fallback chat button, drawn only when the HUD
// document is missing.
bool onFallbackChatButton(const Game& game, float x, float y);
// The status text cut into lines of `perLine` characters.
std::vector<std::string> cutStatusLines(const std::string& text, std::size_t perLine);

// ---- dialogs ----
// The image path of a class portrait.
std::string classPortrait(const Game& game, int classId, int gender);

}  // namespace qz
