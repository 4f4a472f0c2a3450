// What the game core and the panels ask of the battle subsystem: its pushes,
// the answers to its calls, its windows, its pointer, its effect textures and
// its test hooks. Smallest bodies until the battle code arrives.
#include "game/Game.h"

namespace qz {

void Game::battleEvent(const NetEvent& event, const json& data) { (void)event, (void)data; }
void Game::skillsEvent(const NetEvent& event, const json& data) { (void)event, (void)data; }

void Game::battleRpcResult(const std::string& method, bool ok, const json& result) {
    (void)method, (void)ok, (void)result;
}

void Game::skillLearnResult(const std::string& method, bool ok, const json& result) {
    (void)method, (void)ok, (void)result;
}

void Game::battleEnvelope(const json& data) { (void)data; }
void Game::makeFxTextures() {}
void Game::syncSkillTip() {}
void Game::hotbarDragTest() {}
void Game::openCombat() {}
void Game::openSkills() {}
void Game::battlePointer(int phase, float x, float y) { (void)phase, (void)x, (void)y; }

// A battle HUD is in use.
bool Game::battleLayoutActive() { return battleActive; }

}  // namespace qz
