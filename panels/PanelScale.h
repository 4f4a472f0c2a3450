#pragma once
// The scale of the panels whose layouts carry labels smaller than a player
// reads at the base scale (defined with the base scale in SysPanel.cpp), and
// the same floor rule for the windows that are not panels.
namespace qz {

class SysPanel;
struct HudColumnDp;

// The dp a panel keeps between its edge and the HUD's side column.
inline constexpr float kHudColumnGapDp = 8.0f;

// The largest scale at which a panel of width x height dp centred in the
// window keeps kHudColumnGapDp off the column on one side of it (0 when the
// column lies over the window's centre; unbounded without a column shown).
float hudColumnRoomScale(float width, float height, float screenWidthDp, float screenHeightDp,
                         const HudColumnDp& column);

// The panel's base scale with the HUD's side column it stops short of.
float hudAwarePanelScale(SysPanel& panel);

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
