#pragma once
// An automated walk through one window as a player meets it, driven by the
// step script ("walk:KEY", "look:KEY"): the window is opened by its key, its
// drawn texts and its box measured, then (for "walk:") each control its
// documents hold (a "data-act" or "onclick" element, a button, a checkbox,
// a slider, a list) is pressed through the event queue like a mouse, one at
// a time, each once the client has settled from the one before. A press
// that changes no document, no picture, sends nothing to the service and
// shows no message is reported dead; a control marked inert in its document
// (the "disabled" attribute or class) is not pressed. One log line a window
// ("WALK\t..."), read by the end-to-end tests. "poke:KEY" opens the window,
// presses its first control once without judging the press, waits for what
// the press asked for (a fight it starts is left with the world) and closes
// the window. "tour:KEY" presses every control the window shows, judging
// none, each from where the press before left it (a tab's page, a side page,
// a dialog a press showed are pressed in their turn), opening the window
// again when a press closed it or left the map, or when controls it showed
// are still unpressed; it logs the controls seen and never pressed
// ("WALK-TOUR\t...") and whether the window closed with the others
// ("WALK-CLOSED ..."). "ground:TAG" closes every window and clicks, through
// the event queue, the points of a grid over the screen that no shown
// document draws on and no figure of the scene stands at: each must walk
// the hero; it logs how many were clicked and which did not walk, with the
// element that took the click ("WALK-GROUND\t..."). A window is closed once the pushes its replies
// announced are in, as a player waits for a fight's result. A text that the
// bottom edge of its window cuts, in a clip the interface does not scroll,
// is logged ("WALK-SPILL\t...\tcortado...") unless dragging its page up
// through the event queue, as far as the page goes, brings the page's last
// text into view. Main thread only.
#include <string>

namespace qz {

class Game;

// Starts the walk of the window of `key`; `press` false only opens and
// measures it. Nothing happens while another walk runs.
void startWindowWalk(Game& game, const std::string& key, bool press);
// Runs the walk one frame further; true while it runs (the step script
// holds its later steps until it ends).
bool windowWalkFrame(Game& game);
// Logs how many panels, documents and elements are alive and how many of
// them nothing reachable holds ("WALK-LIVE\t..."), under `tag`.
void logLiveCounts(Game& game, const std::string& tag);
// Forgets a walk in progress (a new game object in the same process).
void resetWindowWalk();
// A text as one cell of the walk's log line: its first 40 characters (never
// part of one), with tabs and line ends turned into spaces.
std::string walkCellText(const std::string& text);

}  // namespace qz
