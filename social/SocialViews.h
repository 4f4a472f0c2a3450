#pragma once
// Per-frame views of the messenger, the social window and the radar pins.
namespace qz {

class Game;

void syncMessenger(Game& game);
void syncSocial(Game& game);
void syncRadarPins(Game& game);

}  // namespace qz
