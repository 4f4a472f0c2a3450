#pragma once
// The one door between the game and the machinery that drives it in tests
// (harness/, a floor above every other folder, which nothing of the game
// includes). The harness registers one call as the first game object is
// made; the game calls it at the points of its frame, and of entering a
// map, named below. With nothing registered the calls do nothing. The
// switches that steer the harness and the features alike are read once
// into util/TestHooks.h.

namespace qz {

class Game;

// Where in the game's frame the harness is called.
enum class HarnessPoint {
    EnteredMap,           // the map was entered and the feature windows' state dropped
    Movement,             // the movement's frame, before the player's input is read
    Scene,                // the world environment's views
    ChatLinks,            // the chat links' tick, before a press on the log is handled
    CasinoView,           // the casino view's frame, before a spin's wait is checked
    CasinoShown,          // the casino window shows, before its queued steps run
    SystemsWindow,        // the systems window's frame, before its fetch is polled
    BattleTurn,           // a battle turn's automatic defence is due: true holds it off
};

// The call answers whether it holds the game's own step at `point` back
// (only BattleTurn asks; elsewhere the answer is false).
using HarnessCall = bool (*)(Game& game, HarnessPoint point);

// Sets the call (null takes it away).
void registerHarness(HarnessCall call);
// Calls the harness at `point`, when one is registered; false without one.
bool callHarness(Game& game, HarnessPoint point);
// Defined by the harness: registers its call. The game's constructor calls it.
void startHarness();

}  // namespace qz
