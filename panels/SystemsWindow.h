#pragma once
// The systems window, the favourites bar and when the map has settled for
// scripted steps: panel-framework steps that only reach the game through its
// public members.
#include <string>

namespace Rml {
class ElementDocument;
}

namespace qz {

class Game;

// A catalogue, favourite or systems action ("cat", "fav", "sys", "close").
void openFeatureByKey(Game& game, const std::string& act, const std::string& id);
// Per-frame sync of the favourites bar, the harness's steps and the window.
void syncSystemsMenu(Game& game);
void renderSystemsWindow(Game& game);
void pollSystemsFetch(Game& game);
void systemsListDrag(Game& game, int phase, float x, float y);
void syncFavBar(Game& game);
// The map is on screen and its loading screen has gone.
bool mapShownWithoutLoadingScreen(const Game& game);
// That, and no art download in flight: the scripted steps and the pointer
// hooks start only then, so that their first screenshot and click meet the
// whole map however slow the machine or fast the test clock (the loading
// screen may close on a stall while pictures still arrive); at most until
// half a minute of game time has passed.
bool scriptedStepsMayStart(const Game& game);
// No open panel waits for a reply to its calls.
bool openPanelsSettled(const Game& game);
// How long the state below must hold before scripted steps begin, in game
// seconds: a few frames drawn with everything in place.
inline constexpr double kScriptSettleSeconds = 1.5;
// The interval of the scripted steps (QZ_OPEN_SEQ), in game seconds: each
// comes due that long after the one before came due, or after a wait ended.
inline constexpr double kScriptStepSeconds = 2.5;
// When scripted steps and opening hooks begin: scriptedStepsMayStart, with
// every open panel's replies in (at most until half a minute of game time),
// held for kScriptSettleSeconds. Waiting on these rather than on a fixed
// time after the start keeps a fast machine or clock from idling and a slow
// one from starting early.
bool scriptedStepsMayBegin(const Game& game);
// Forgets when the map settled (a new game object in the same process).
void resetMapSettled();
// Where the open systems window shows the tile of a system, for the step
// script's mouse: the grid's scroll that brings the tile's row into view
// (dp), the scroll now, and the grid's middle column and its top and bottom
// edges on the screen (dp). False when the window is not open or does not
// list the system.
struct SystemsTileSpot {
    float scrollTo = 0.0f, scrollNow = 0.0f;
    float gridX = 0.0f, gridTop = 0.0f, gridBottom = 0.0f;
};
bool systemsTileSpot(const Game& game, const std::string& key, SystemsTileSpot& spot);

}  // namespace qz
