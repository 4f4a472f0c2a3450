#pragma once
// The battle code as the rest of the game calls it.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qz {

class Game;
struct NetEvent;

// Whether a battle keeps the client busy (the music reads it).
bool battleBusy(const Game& game);
void battleAction(Game& game, const std::string& action, const std::string& id);
void autoBattleTick(Game& game);
// Frees one page of the skill-effect atlas; false only without pages.
bool trimSkillAtlas(Game& game);
// Empties the skill-effect atlas and forgets every image held in it.
void clearSkillAtlas(Game& game);
// What the game core and the panels ask of the battle: its pushes, the
// answers to its calls, its windows, its pointer, its effect textures and
// its test hooks.
void battleEvent(Game& game, const NetEvent& event, const nlohmann::json& data);
void skillsEvent(Game& game, const NetEvent& event, const nlohmann::json& data);
void battleRpcResult(Game& game, const std::string& method, bool ok, const nlohmann::json& result);
void skillLearnResult(Game& game, const std::string& method, bool ok, const nlohmann::json& result);
void battleEnvelope(Game& game, const nlohmann::json& data);
void makeFxTextures(Game& game);
// The full-screen knock-out effect at a progress of 0 to 1 (screen projection).
void drawKnockoutScreen(Game& game, double progress);
void syncSkillTip(Game& game);
void hotbarDragTest(Game& game);
void openCombat(Game& game);
void openSkills(Game& game);
void battlePointer(Game& game, int phase, float x, float y);
// The battle scene's scale in percent: rounded to a multiple of 5, kept
// within 50..130 and saved with the settings.
void setBattleScale(Game& game, int percent);
// A battle HUD is in use.
bool battleLayoutActive(Game& game);
// Draws the battle scene in the world frame's place of the actors.
void drawBattle(Game& game);

}  // namespace qz
