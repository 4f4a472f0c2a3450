#pragma once
// The harness's own entry points: the machinery that drives the client in
// tests (the step script of QZ_OPEN_SEQ with its window walk and mouse
// drags, and the hooks of map entry, the movement, the scene, the chat and
// the casino). The game reaches them only through the one call startHarness
// registers (game/HarnessDoor.h); the tests call them here directly.
#include <string>

#include "game/HarnessDoor.h"

namespace Rml {
class ElementDocument;
}

namespace qz {

class Game;

// Runs the harness at one point of the game's frame: the call registered
// with the game.
bool harnessFrame(Game& game, HarnessPoint point);

// The step script (QZ_OPEN_SEQ), one frame further.
void runScriptedSequence(Game& game);
// Whether the scripted sequence's next step waits for or presses a button
// of the battle screen ("wait:battle:ACT", "press:battle:ACT",
// "dclick:battle:ACT"): the turn's automatic defence waits for it. False in
// a run without a step script.
bool scriptedStepAimsAtBattle();
// One step of the scripted open sequence, and the synthetic tap it can send.
void runScriptedStep(Game& game, const std::string& step);
void scriptedTap(Game& game, Rml::ElementDocument* document);
// Presses the visible element of the document that carries the act (and
// the id, when one is given) with a real pointer click at its centre (with
// `clicks` 2, a double click, its second click a couple of frames later).
void scriptedPress(Game& game, Rml::ElementDocument* document, const std::string& act, const std::string& id,
                   int clicks = 1);
// The document a "press:DOC:..." or "wait:DOC:..." step names ("char",
// "cfg", "buy", "npcshop", "modal", "quiz", "pack", "battle", "hud", "bag",
// "skills", "combat"), or null.
Rml::ElementDocument* scriptDocument(Game& game, const std::string& name);
// A left click at a point of the window in pixels, queued as SDL events.
void pushScriptedClick(Game& game, float pixelX, float pixelY);

// Forgets the step script and the fly-to-bag demonstration (both read their
// switches once); the next frame starts them afresh. For a new game object
// in the same process.
void resetSystemsScriptState();

// The switches read right after entering the map: windows opened or
// driven, the chat filled, the HUD arranged, dumps asked for.
void runEnterHooks(Game& game);
// The movement's scripted keys and joystick (QZ_MOVE_TEST, QZ_JOY_TEST)
// and the world map opened after entering (QZ_MAP_TEST).
void runMoveTestHooks(Game& game);
// The scene's forced looks, simulated players and wing gallery.
void runSceneTestHooks(Game& game);
// A click on a chat link and wheel notches over the log, through SDL's
// event queue (QZ_CHAT_LINKTEST=click, QZ_CHAT_WHEEL).
void runChatPointerHooks(Game& game);
// The casino window's script (QZ_CASINO_DO), with made-up replies when the
// window may show outside the map, and its screenshots (QZ_CASINO_SHOTS).
void casinoViewHooks(Game& game, bool offline);
void casinoViewShots(Game& game);

}  // namespace qz
