#pragma once
// Key meanings of the map keyboard that do not depend on the game state.
#include <SDL.h>

namespace qz {

// Hotbar slot of a digit key: "1".."9" -> 0..8, "0" -> 9, keypad alike; -1 otherwise.
int hotbarSlotOfKey(SDL_Keycode key);
// The battle window action of a command letter ("b-defend", "p-flee", ...), or null.
const char* battleKeyAction(SDL_Keycode key, bool petTurn);

}  // namespace qz
