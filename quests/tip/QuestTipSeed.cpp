// Smallest body of the quest tip opener: keeps the quest and where to show it.
#include "quests/tip/QuestTip.h"

#include <SDL.h>

#include "game/Game.h"
#include "quests/QuestsState.h"
#include "util/Json.h"

namespace qz {

void questTipOpen(Game& game, const nlohmann::json& quest, float x, float y) {
    if (!quest.is_object()) return;
    QuestsState& q = *game.questsState;
    q.questTipQuest = quest;
    q.questTipX = x;
    q.questTipY = y;
    SDL_Log("[quest] dica da missao %lld", static_cast<long long>(jsonId(quest, "qid")));
}

// The tip shows no remaining time until its view lands: nothing to keep current.
void Game::questTipTick() {}

}  // namespace qz
