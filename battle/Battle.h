#pragma once
// The battle code as the rest of the game calls it.
#include <string>

namespace qz {

class Game;

// Whether a battle keeps the client busy (the music reads it).
bool battleBusy(const Game& game);
void battleAction(Game& game, const std::string& action, const std::string& id);
void autoBattleTick(Game& game);
// Frees one page of the skill-effect atlas; false only without pages.
bool trimSkillAtlas(Game& game);
// Empties the skill-effect atlas and forgets every image held in it.
void clearSkillAtlas(Game& game);

}  // namespace qz
