#pragma once
// Per-frame views of the social code, run by the HUD refresh.
namespace qz {

class Game;

void syncMessenger(Game& game);
void syncRadarPins(Game& game);
void syncSpeakerPin(Game& game);

}  // namespace qz
