#pragma once
// The scale of the panels whose layouts carry labels smaller than a player
// reads at the base scale (defined with the base scale in SysPanel.cpp), and
// the same floor rule for the windows that are not panels.
namespace qz {

class SysPanel;
struct HudColumnDp;

// The dp a panel keeps between its edge and the HUD's side column.
inline constexpr float kHudColumnGapDp = 8.0f;
// What a window kept off the column keeps from the screen's edge: the border
// of a window's frame is drawn outside its written box, and stays on screen.
inline constexpr float kScreenEdgeMarginDp = 2.0f;

// The largest scale at which a panel of width x height dp centred in the
// window keeps kHudColumnGapDp off the column on one side of it (0 when the
// column lies over the window's centre; unbounded without a column shown).
float hudColumnRoomScale(float width, float height, float screenWidthDp, float screenHeightDp,
                         const HudColumnDp& column);

// A scale a panel's own rule enlarges it to, held where the panel of width x
// height dp centred in the window would reach the column; never below 1 for
// it (a panel written wider than the room keeps its size) and never above
// `scale`.
float stopShortOfHudColumn(float scale, float width, float height, float screenWidthDp, float screenHeightDp,
                           const HudColumnDp& column);

// The horizontal offset (dp) that takes a window of width x height dp (as
// drawn), centred in the window, off the column as far as the window allows:
// its near edge kHudColumnGapDp from the column, never closer than
// kScreenEdgeMarginDp to the window's own edge; 0 for a window that does not
// reach the column.
float hudColumnClearOffset(float width, float height, float screenWidthDp, float screenHeightDp,
                           const HudColumnDp& column);

// The HUD's side column of the panel's game (not shown without one).
HudColumnDp hudColumnBeside(SysPanel& panel);

// The panel's base scale with the HUD's side column it stops short of.
float hudAwarePanelScale(SysPanel& panel);

// stopShortOfHudColumn for a scale of the panel's own rule, the panel (or
// the group it stands centred in) width x height dp.
float hudColumnHeldScale(SysPanel& panel, float scale, float width, float height);

// Once per frame while the panel shows: a panel that would cover the column
// where it is centred stands beside it instead (hudColumnClearOffset),
// until the player or the panel itself moves it; `scale` is the one the view
// gave it this frame.
void placeOffHudColumn(SysPanel& panel, float scale);

// The panel's base scale (hudAwarePanelScale), enlarged as far as the window allows until a label
// of `smallestDp` (dp at scale 1) is drawn at 9 px on a window of 800 x 600
// or less and at 11 px on any larger one.
float readablePanelScale(SysPanel& panel, float smallestDp);

// The least scale at which a label of `smallestDp` reads at the floor of a
// window of that size in pixels with that dp ratio; 0 without a size.
float legibleScale(float windowWidthPx, float windowHeightPx, float dpRatio, float smallestDp);

// The least scale at which a label of `smallestDp` reads at that floor,
// whatever the window leaves room for (panels drawn side by side that must
// overlap to stay legible).
float legiblePanelScale(SysPanel& panel, float smallestDp);

}  // namespace qz
