#pragma once
// The bag's item-choice mode, as the HUD's quick-use buttons start it.
namespace qz {

class Game;

// The next bag item chosen is used on the character, or on the pet.
void setBagItemChoice(Game& game, bool onPet);

}  // namespace qz
