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
// What the game core and the panels ask of the battle: its pushes, the
// answers to its calls, its windows, its pointer, its effect textures and
// its test hooks.
// The full-screen knock-out effect at a progress of 0 to 1 (screen projection).
void drawKnockoutScreen(Game& game, double progress);
void hotbarDragTest(Game& game);
void openCombat(Game& game);
// A battle HUD is in use.
bool battleLayoutActive(Game& game);

// Per-frame views of the battle windows, run by the HUD refresh.
void syncCombat(Game& game);
void syncActorMenu(Game& game);
// Game clock at which the last hotbar drag ended.
double hotbarDragEndTime(const Game& game);
// Icon path of a hotbar entry of that kind; empty when unknown.
std::string shortcutIconPath(const Game& game, const std::string& kind, std::int64_t id);

}  // namespace qz
