#pragma once
// The view of the world frame: where the camera's window onto the map lies.
namespace qz {

class Game;

// The map's top-left point shown at the window's corner and the scale from
// map units to window pixels; the camera is clamped into the map.
struct WorldView {
    float left = 0, top = 0, scale = 1;
};
WorldView worldView(Game& game);

}  // namespace qz
