#pragma once
// A mouse drag of the step script ("mdrag:FROM|TO"), sent as a hand sends
// one: SDL events on the queue, one a frame, so that it takes the shell's
// whole routing (the interface, then the game) with a layout between them:
// a move to FROM, the left press there, moves with the button held a third,
// two thirds and all the way to TO, and the release at TO.
//
// FROM and TO each name a point: "DOC:SELECTOR" is the middle, as drawn, of
// the first visible element of that document the selector finds ("^N"
// after it: of the N-th, counted from 0), DOC being a name the "press:DOC:"
// steps take, "skills" or "combat"; "@X:Y" is the screen point (X, Y) in dp.
// The drag begins once both points are found (a window still filling in
// holds it, some seconds at most). As it lets the button go it logs
// "OPEN mdrag fantasma no fim: WINDOW X,Y", the window whose drag picture is
// shown and the picture's middle as drawn, in pixels ("nenhum" when none
// is). A frame after the release it logs
// "OPEN mdrag solto X,Y -> X,Y fantasmas: ..." with the points in pixels and
// the window whose drag picture is still shown ("nenhum" when none is), read by the
// end-to-end tests. "mclick:WHERE" is the drag "WHERE|WHERE": a click at a
// hand's pace. Main thread only.
#include <string>

namespace qz {

class Game;

// Takes the drag of the step "mdrag:" + `route`; it runs in the frames after.
void startScriptedDrag(Game& game, const std::string& route);
// Runs the drag one frame further; true while it runs (the step script
// holds its later steps until it ends).
bool scriptedDragFrame(Game& game);
// Forgets a drag in progress (a new game object in the same process).
void resetScriptedDrag();

}  // namespace qz
