#include "battle/ui/Skills.h"

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "game/Game.h"

namespace qz {

using json = nlohmann::json;

std::vector<SkillRequirement> Game::skillRequirements(const json&) const { return {}; }
bool Game::canLearnNextLevel(const json&) const { return false; }
void Game::requestSkillLearn(const json&) {}
void Game::skillLearnResult(const std::string&, bool, const json&) {}
bool Game::showLearnTip(std::int64_t, float, float) { return false; }
bool compareSkillFamilies(const json&, const json&, int) { return false; }
std::string compactNumberText(double) { return {}; }
void Game::openSkills() {}
void Game::syncSkills() {}
void Game::skillsPointer(int, float, float) {}
std::vector<const json*> Game::skillFamiliesOfTab() const { return {}; }
void Game::useSkillFromWindow(const json&, std::int64_t, int) {}
void Game::syncSkillTip() {}

}  // namespace qz
