// Leaving a world (back to the world list or the character select, another
// character, logging out) drops everything the client keeps about the
// session in the map, so that the next map starts clean.
#include "app/ui/Ui.h"
#include "battle/BattleState.h"
#include "game/Game.h"
#include "game/StartState.h"
#include "hud/HudState.h"
#include "market/trade/Trade.h"
#include "panels/SysPanel.h"
#include "panels/WorldResetHooks.h"
#include "rml/Rml.h"
#include "social/SocialState.h"
#include "world/World.h"
#include "world/WorldState.h"

namespace qz {

void Game::clearWorld() {
    // Repeated calls ("qz:characters" right after "qz:worlds") are harmless.
    if (!start->inWorld) return;
    start->inWorld = false;
    modalClose();
    // The panels' documents belong to the interface context: hide and close
    // them; the panels are created anew when next opened.
    for (auto& [key, panel] : sysPanels) {
        if (!panel) continue;
        panel->open = false;
        if (panel->document) {
            ui->hideDocument(panel->document);
            panel->document->Close();
        }
    }
    sysPanels.clear();
    // File-level state of the feature folders (the bank's slot count, a
    // running minigame, the last character's catalogues).
    runWorldResetHooks();
    // The buff strip: the world buffs and the tapped one belong to the
    // character left behind. The strip and its tooltip are written again at
    // the next frame (no markup equals the one-byte text), so a tooltip on
    // screen now is hidden even when the next character has none to show.
    battle->playerBuffs.clear();
    hud->tappedBuffId.clear();
    hud->buffStripRml = "\x01";
    hud->buffTipRml = "\x01";
    forgetNpcDialog();
    world->scenePlayers.clear();
    world->sceneNpcs.clear();
    world->sceneObjects.clear();
    player.path.clear();
    player.moving = false;
    releaseBackgroundTiles();
    world->walkMask.clear();
    hud->chat.heldChatLines.clear();  // hints held for a battle of the world left behind
    hud->questGuide = nlohmann::json();
    hud->questItemSignature.clear();
    forgetSkills();
    santForgetWorld();
    forgetTrade(*this);
    // The team, the requests (no answers go out) and the follow trails belong to the world left behind.
    TeamState& team = *socialState;
    team.teamMembers.clear();
    team.socialRequests.clear();
    team.teamFollowTrail.clear();
    team.teamQueueTrails.clear();
    team.teamFollowLeaderId = 0;
    team.socialDirty = true;
    forgetMessenger();
    // The HUD toggles, layout, player block and hotbar are rebuilt for the next map.
    hud->hudDirty = true;
    hud->hudLayoutDirty = true;
}

}  // namespace qz
