#pragma once
// Where the bag window's item grid is, for the code outside the bag that
// reacts to the pointer over it.
namespace qz {

class Game;

// True when the point (window pixels) lies on the item grid ("grid") of the
// open bag window.
bool isOverBagGrid(Game& game, float x, float y);

}  // namespace qz
