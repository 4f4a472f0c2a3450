// Floating battle texts: damage, gains, status and chain texts, the counter
// shout, hit totals and shields, and their markup every frame.
#include <string>

#include <nlohmann/json.hpp>

#include "battle/BattleState.h"
#include "game/Game.h"

namespace qz {

void Game::addBattleStatusText(int, const json&, int) {}
void Game::addHitTotalTexts(int, int, const json&) {}

void Game::pushBattleText(int position, int kind, const std::string& text, const std::string& label, int color) {
    auto& texts = battle->playback.battleTexts;
    std::erase_if(texts, [&](const BattleFloatText& t) { return t.position == position && t.kind == kind; });
    if (texts.size() >= kMaxBattleTexts) texts.erase(texts.begin());
    texts.push_back({position, kind, color, false, gameTime, text, label});
}

void Game::syncBattleActors(std::string& markup) { markup.clear(); }

}  // namespace qz
