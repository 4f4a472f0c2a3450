#pragma once
// Per-frame views of the social code, run by the HUD refresh.
namespace qz {

class Game;

void syncSocial(Game& game);

}  // namespace qz
