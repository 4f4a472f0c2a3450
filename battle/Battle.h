#pragma once
// The battle code as the rest of the game calls it.
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qz {

class Game;
struct NetEvent;

// An item that may be used in battle (a restorative potion).
bool potionKind(const nlohmann::json& item);
// Frees one page of the skill-effect atlas; false only without pages.
bool trimSkillAtlas(Game& game);
// Empties the skill-effect atlas and forgets every image held in it.
void clearSkillAtlas(Game& game);
// What the game core and the panels ask of the battle: its pushes, the
// answers to its calls, its windows, its pointer, its effect textures and
// its test hooks.
void skillsEvent(Game& game, const NetEvent& event, const nlohmann::json& data);
void skillLearnResult(Game& game, const std::string& method, bool ok, const nlohmann::json& result);
void syncSkillTip(Game& game);
void hotbarDragTest(Game& game);
void openCombat(Game& game);
void openSkills(Game& game);
// A battle HUD is in use.
bool battleLayoutActive(Game& game);

// Per-frame views of the battle windows, run by the HUD refresh.
void syncCombat(Game& game);
void syncActorMenu(Game& game);
void syncSkills(Game& game);
// Game clock at which the last hotbar drag ended.
double hotbarDragEndTime(const Game& game);
// Icon code of a pet skill; empty when unknown.
std::string petSkillIconCode(const Game& game, std::int64_t skillId);
// Icon path of a hotbar entry of that kind; empty when unknown.
std::string shortcutIconPath(const Game& game, const std::string& kind, std::int64_t id);

}  // namespace qz
