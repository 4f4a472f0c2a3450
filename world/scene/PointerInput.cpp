// Pointer phases in the world: a press on the ground walks at once and keeps
// walking toward the pointer while it is held; a click on an NPC walks to
// it; a click on another player opens its menu, a whisper or a chat link.
#include "game/Game.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/BenchScene.h"
#include "app/ui/Ui.h"
#include "battle/BattleState.h"
#include "hud/Hud.h"
#include "hud/HudState.h"
#include "hud/QuestGuide.h"
#include "world/World.h"
#include "world/WorldState.h"
#include "battle/WorldBattleCalls.h"
#include "hud/chat/Chat.h"
#include "hud/chat/LinkTokens.h"
#include "market/MarketState.h"
#include "world/scene/HudEditing.h"
#include "world/scene/Movement.h"
#include "world/scene/SceneHelpers.h"
#include "world/scene/WorldFrame.h"

namespace qz {

namespace {

// Longest walk of one order while the pointer stays held.
constexpr float kHoldReach = 220.0f;

bool isPhone(const Game& game) { return game.platform == "ios" || game.platform == "android"; }

float dpOf(const Game& game) { return game.ui ? std::max(game.ui->dpRatio(), 0.0001f) : 1.0f; }

}  // namespace

std::pair<float, float> screenToWorld(Game& game, float x, float y) {
    const WorldState& w = *game.world;
    const float z = w.viewScale > 0.0f ? w.viewScale : 1.0f;
    return {std::clamp(x / z + w.viewLeft, 0.0f, std::max(w.mapWidth, 0.0f)),
            std::clamp(y / z + w.viewTop, 0.0f, std::max(w.mapHeight, 0.0f))};
}

void Game::onMouseDown(float x, float y) {
    if (screenState == kScreenBenchmark && bench) {
        bench->pointerDown(x, y);
        return;
    }
    if (battle->battleOpen) {
        const float d = dpOf(*this);
        qz::battlePointer(*this) = {x / d, y / d, gameTime};
    }
    MovementState& m = world->movement;
    m.pressShift = (SDL_GetModState() & KMOD_SHIFT) != 0;
    if (screenState != kScreenMap || !hud->hudEditorOpen || isModalOpen()) {
        m.pressPending = true;
        m.pressX = x;
        m.pressY = y;
        beginWorldPress(*this, x, y);
    }
    // With the HUD layout editor open (and no modal dialog) the press belongs
    // to the editor.
    else hudEditorMouseDown(*this, x, y);
}

void beginWorldPress(Game& game, float x, float y) {
    MovementState& m = game.world->movement;
    m.worldPressTaken = false;
    if (game.screenState != kScreenMap || game.hud->hudEditorOpen || game.battle->battleOpen) return;
    if (onFallbackChatButton(game, x, y) || (game.hud->chat.chatOpen && !game.hudDoc)) return;
    if (hitGuideTitle(game, x, y)) {
        m.worldPressTaken = true;
        return;
    }
    const auto [wx, wy] = screenToWorld(game, x, y);
    const ScenePick pick = pickActorAt(game, wx, wy);
    // Presses on characters are decided at the release.
    if (pendingActorMenuAction(game) != 0 || pick.npc || pick.actor || pick.self) return;
    if (game.followsTeamCaptain()) {
        game.teamFollowHint();
        m.worldPressTaken = true;
        return;
    }
    m.heldPointerX = x;
    m.heldPointerY = y;
    m.pointerHeld = true;
    m.holdFirstWalk = true;
    m.nextHoldWalkAt = 0.0;
    m.worldPressTaken = true;
    showMoveMarker(game, wx, wy);
    if (isPhone(game) && game.prefEnabled("mobileJoystick")) {
        m.joyOriginX = x;
        m.joyOriginY = y;
        m.joyPressed = true;
        m.joyActive = false;
    }
    walkTowardPointer(game);
}

void walkTowardPointer(Game& game) {
    MovementState& m = game.world->movement;
    auto [tx, ty] = screenToWorld(game, m.heldPointerX, m.heldPointerY);
    const float px = game.player.x, py = game.player.y;
    const float dx = tx - px, dy = ty - py;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len < 10.0f) {
        m.nextHoldWalkAt = game.gameTime + 0.07;
        return;
    }
    // The first walk of a press goes all the way; later ones step toward
    // where the pointer is now.
    if (!m.holdFirstWalk && len > kHoldReach) {
        tx = std::round(px + kHoldReach * dx / len);
        ty = std::round(py + kHoldReach * dy / len);
    }
    m.holdFirstWalk = false;
    walkTo(game, tx, ty);
}

void Game::onMouseMove(float x, float y) {
    if (screenState == kScreenBenchmark && bench) {
        bench->pointerMove(x, y);
        return;
    }
    if (battle->battleOpen) {
        const float d = dpOf(*this);
        BattlePointer& bp = qz::battlePointer(*this);
        bp.x = x / d;
        bp.y = y / d;
    }
    world->frame.pointerX = x;
    world->frame.pointerY = y;
    dragJoystick(*this, x, y);
    hudEditorMouseMove(*this, x, y);
}

bool endWorldPress(Game& game) {
    MovementState& m = game.world->movement;
    m.pointerHeld = false;
    releaseJoystick(game);
    const bool taken = m.worldPressTaken;
    m.worldPressTaken = false;
    return taken;
}

void Game::onMouseUp(float x, float y) {
    if (screenState == kScreenBenchmark && bench) {
        bench->pointerUp(x, y);
        return;
    }
    // The HUD layout editor's drag ends there, with any press it kept from the world.
    if (hudEditorMouseUp(*this, x, y)) return;
    MovementState& m = world->movement;
    if (!m.pressPending) return;
    m.pressPending = false;
    if (screenState == kScreenLogin || screenState == kScreenCharacters) {
        fallbackScreenRelease(*this, x, y);
        return;
    }
    if (screenState != kScreenMap) return;
    if (endWorldPress(*this)) return;  // the press already walked
    if (onFallbackChatButton(*this, x, y)) {
        hud->chat.chatOpen = !hud->chat.chatOpen;
        return;
    }
    if (battle->battleOpen) {
        const float d = dpOf(*this);
        this->battleTap(x / d, y / d);
        return;
    }
    if (hud->chat.chatOpen && !hudDoc) {
        hud->chat.chatOpen = false;
        return;
    }
    const auto [wx, wy] = screenToWorld(*this, x, y);
    const ScenePick pick = pickActorAt(*this, wx, wy);
    // Every tap ends the walk to an NPC; a tap on one sets a new one.
    marketState->travel.npcGoalId = 0;
    if (pick.self) return;
    int& pending = pendingActorMenuAction(*this);
    if (pending != 0) {
        const int action = pending;
        pending = 0;
        if (pick.actor && pick.actor->id > 0) {
            const std::string name =
                pick.actor->name.empty() ? "Cid " + std::to_string(pick.actor->id) : pick.actor->name;
            const char* act = action == 1 ? "am-pvp" : action == 2 ? "am-team" : action == 3 ? "am-trade" : "am-watch";
            battle->combatWindows.actorMenuTargetId = pick.actor->id;
            battle->combatWindows.actorMenuName = name;
            actorMenuAction(act);
        } else {
            showToast("Ação cancelada.");
        }
        return;
    }
    if (pick.actor && pick.actor->id > 0) {
        const float d = dpOf(*this);
        if (!mobile && !isPhone(*this)) {
            const SDL_Keymod mods = SDL_GetModState();
            if (mods & (KMOD_CTRL | KMOD_GUI)) {
                startWhisper(*this, pick.actor->name);
            } else if (m.pressShift && hudDoc) {
                insertChatLink(*this, playerLinkToken(pick.actor->id, pick.actor->name));
                openChat(*this);
            } else {
                openActorMenu(*pick.actor, x / d, y / d);
            }
        } else {
            openActorMenu(*pick.actor, x / d, y / d);
        }
        return;
    }
    float tx = wx, ty = wy;
    if (pick.npc) {
        // The one transport NPC opens on arrival; every other NPC is walked to.
        if (!(pick.npc->npcType == 9 && pick.npc->resCode == "2060090000094")) {
            walkToNpc(*pick.npc, false);
            return;
        }
        setNpcGoal(pick.npc->id, pick.npc->name, pick.npc->x, pick.npc->y);
        tx = pick.npc->x;
        ty = pick.npc->y;
    }
    if (followsTeamCaptain()) {
        teamFollowHint();
        return;
    }
    walkTo(*this, tx, ty);
}

}  // namespace qz
