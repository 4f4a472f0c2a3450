#pragma once
// Path finding, the player's movement, its reports to the service, and world input.
namespace qz {

struct MovementState {};

}  // namespace qz
