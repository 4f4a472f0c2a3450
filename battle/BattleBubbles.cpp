// Speech bubbles over the fighters: a player who speaks on the local channel
// during a fight shows the line over its place on the battle field while the
// line lasts, in the balloon style the speaker chose.
#include <cstdint>
#include <string>

#include "battle/BattleState.h"
#include "game/Game.h"
#include "hud/chat/SpeechBubbles.h"
#include "util/Numeric.h"
#include "world/WorldState.h"

namespace qz {

namespace {

// How far above its place a fighter's bubble rides at full zoom, in dp; it
// sinks with the zoom as the fighters shrink.
constexpr float kBubbleLift = 104.0f;
// Half the width of the bubble's wrapper, which is centred on the fighter.
constexpr float kBubbleHalfWidth = 150.0f;

// The line said under that id that has not lapsed yet; null for none.
const SpeechEntry* liveLine(const Game& game, std::int64_t speaker) {
    if (speaker == 0) return nullptr;  // no character has id 0: a fighter without the id says nothing
    const auto& lines = game.world->speechEntries;
    const auto it = lines.find(speaker);
    return it != lines.end() && it->second.until > game.gameTime ? &it->second : nullptr;
}

// The balloon style of the player itself or of a player the map knows.
std::string balloonStyle(const Game& game, std::int64_t speaker) {
    if (speaker == game.player.id) return game.player.dialogBalloonTheme;
    const auto it = game.world->scenePlayers.find(speaker);
    return it != game.world->scenePlayers.end() ? it->second.dialogBalloonTheme : std::string();
}

}  // namespace

void Game::battleBubblesRml(std::string& out) {
    out.clear();
    const float lift = (static_cast<float>(battleZoom) / 100.0f - 1.0f) * kBubbleLift;
    for (const auto& [position, c] : battle->combatants) {
        if (c.type != kCombatantPlayer || c.dead || c.vanished) continue;
        // The line under the character id first, then under the fighter id.
        std::int64_t speaker = c.cid;
        const SpeechEntry* line = liveLine(*this, speaker);
        if (!line) line = liveLine(*this, speaker = c.id);
        if (!line) continue;
        const std::string theme = bubbleTheme(*this, speaker, balloonStyle(*this, speaker));
        float x = 0.0f, y = 0.0f;
        battleActorPos(c, x, y);
        y -= lift;
        out += "<div class=\"bbw\" style=\"left:";
        out += std::to_string(clampToInt<int>(x - kBubbleHalfWidth));
        out += "dp; top:";
        out += std::to_string(clampToInt<int>(y - kBubbleLift));
        out += "dp;\">";
        out += speechBubbleRml(theme, line->text, bubbleFrame(theme, gameTime));
        out += "</div>";
    }
}

}  // namespace qz
