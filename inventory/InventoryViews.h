#pragma once
// The bag's per-frame view and its item-choice mode, as the HUD uses them.
namespace qz {

class Game;

void syncBag(Game& game);
// The next bag item chosen is used on the character, or on the pet.
void setBagItemChoice(Game& game, bool onPet);

}  // namespace qz
