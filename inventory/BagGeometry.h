#pragma once
// The bag window's layout in its own unscaled dp, (0, 0) at its top-left
// corner, and the hit tests on it that need no game state.
namespace qz {

// The window is wider than the grid: the function icons stand in a column
// right of it, each with its caption beside the picture, and the tabs span
// the whole width, so that every label reads at the bag's scale.
inline constexpr float kBagWindowWidth = 528.0f;
inline constexpr float kBagWindowHeight = 752.0f;
// The storage panel that opens beside the bag (its handle and its page), in
// its own dp. It is drawn at kAuxBagScale of the bag's dp: its grids of 49
// and 21 cells leave its labels little room, and only so large do they read
// at the floor once the bag's own scale shrinks them (12 dp texts, 0.766 of
// the bag at 720 px high, 0.638 at 600), while the panel, 840 bag dp high,
// still stands centred beside the bag within the screen.
inline constexpr float kAuxBagWidth = 418.0f;
inline constexpr float kAuxBagHeight = 700.0f;
inline constexpr float kAuxBagScale = 1.2f;
inline constexpr int kBagColumns = 7;           // 7 by 7 cells a tab
inline constexpr int kBagTabs = 8;
inline constexpr int kBagCellsPerTab = 49;
inline constexpr float kBagGridLeft = 19.0f;
inline constexpr float kBagGridTop = 62.0f;
inline constexpr float kBagCellSize = 50.0f;
inline constexpr float kBagCellPitch = 52.0f;
inline constexpr float kBagGridSize = 362.0f;
inline constexpr float kBagTabLeft = 12.0f;
inline constexpr float kBagTabPitch = 63.0f;
inline constexpr float kBagTabWidth = 61.0f;
inline constexpr float kBagToolLeft = 394.0f;  // the function icon column
inline constexpr float kBagToolTop = 62.0f;
inline constexpr float kBagToolPitch = 45.5f;
inline constexpr float kBagPetLeft = 20.0f;
inline constexpr float kBagPetTop = 466.0f;
inline constexpr int kBagPetRows = 3;
inline constexpr int kBagPetsPerPage = 21;
inline constexpr int kBagPetPages = 6;

// A window that opens beside the bag moves the bag to 8 dp from the screen's
// left edge and stands 10 dp right of the whole bag window (its tool column
// included), keeping 6 dp from the right edge.
inline constexpr float kBagLeftBesideDp = 8.0f;
inline constexpr float kBesideBagGapDp = 10.0f;
inline constexpr float kBesideBagMarginDp = 6.0f;

// The bag's horizontal drag offset (dp) that puts its left edge at 8 dp on a
// screen `screenWidthDp` wide, at the bag's scale.
constexpr float bagOffsetBesideDp(float screenWidthDp, float bagScale) {
    return kBagLeftBesideDp - (screenWidthDp * 0.5f - kBagWindowWidth * bagScale * 0.5f);
}
// The left edge (dp) of a window standing beside the bag placed so.
constexpr float besideBagLeftDp(float bagScale) { return kBagLeftBesideDp + kBagWindowWidth * bagScale + kBesideBagGapDp; }

class Game;

// The interface dp ratio as the bag uses it: never below 0.5.
float bagDpRatio(const Game& game);

// The cell 0..48 at a window point; -1 above or left of the grid, in a gap
// between cells or past the seventh column or row.
int bagGridCellAt(float wx, float wy);
// The tab 0..7 at a window point, -1 when none.
int bagTabIndexAt(float wx, float wy);
// The pet place 0..20 of the page at a window point, -1 when none.
int bagPetPlaceAt(float wx, float wy);

}  // namespace qz
