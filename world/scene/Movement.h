#pragma once
// The player's movement as the world code calls it: move reports with one
// call in flight, held input (keys, joystick, a held pointer) turned into
// walk orders, and the pointer phases on the map.
#include <utility>

#include <nlohmann/json_fwd.hpp>

namespace qz {

class Game;

// ---- move reports ("udcr") ----
// Sends a move, or keeps it as the one waiting move while a call is out.
void sendMoveArgs(Game& game, nlohmann::json args);
void sendMoveNow(Game& game, const nlohmann::json& args);
// ---- pointer in the world ----
std::pair<float, float> screenToWorld(Game& game, float x, float y);
void beginWorldPress(Game& game, float x, float y);
void walkTowardPointer(Game& game);
// Ends the hold and the joystick; whether the press was taken by the world.
bool endWorldPress(Game& game);

// ---- on-screen joystick ----
void dragJoystick(Game& game, float x, float y);
void cancelJoystick(Game& game);
// Releases a pressed joystick (pointer up, focus lost, battle start).
void releaseJoystick(Game& game);
void syncJoystickDoc(Game& game);

}  // namespace qz
