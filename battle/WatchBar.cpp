// The spectator panel of the battle document: what is being watched (a
// replay's round and sides, or the players of a live battle) and how many
// players watch.
#include <string>

#include "app/ui/UiHelpers.h"
#include "battle/BattleState.h"
#include "battle/BattleUi.h"
#include "battle/BattleUiState.h"
#include "game/Game.h"
#include "rml/Rml.h"

namespace qz {

void Game::syncWatchBar() {
    BattleMembers& b = *battle;
    BattleUiState& u = b.ui;
    Rml::ElementDocument* doc = b.battleDoc;
    if (!doc) return;
    setPropertyById(doc, "spect", "display", b.spectating ? "block" : "none");
    WatchBarInput in;
    in.spectating = b.spectating;
    in.replaying = b.replaying;
    in.replayId = b.replayId;
    in.replayRound = b.replayRound;
    in.replayRounds = b.replayRounds;
    in.replaySide = b.replaySide;
    in.sideAName = b.replaySideAName;
    in.sideBName = b.replaySideBName;
    in.players = &b.spectatorPlayers;
    in.targetCid = b.spectatorTargetCid;
    in.spectatorCount = b.spectatorCount;
    const std::string markup = watchBarRml(in);
    if (markup == u.watchBarRml) return;
    u.watchBarRml = markup;
    setRmlById(doc, "watchbar", markup);
    setPropertyById(doc, "watchbar", "display", markup.empty() ? "none" : "block");
}

}  // namespace qz
