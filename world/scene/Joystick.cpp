// Arrow keys and the on-screen joystick: the held input that the movement
// step turns into walk orders. The joystick appears where the finger went
// down once it has been dragged out of its dead zone.
#include "game/Game.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/ui/Ui.h"
#include "app/ui/UiHelpers.h"
#include "app/ui/WindowDrag.h"
#include "battle/BattleState.h"
#include "hud/HudState.h"
#include "rml/core/ElementDocument.h"
#include "world/WorldState.h"
#include "battle/WorldBattleCalls.h"
#include "world/scene/Movement.h"

namespace qz {

namespace {

// Dead zone and knob travel, in dp.
constexpr float kJoyDeadZone = 14.0f;
constexpr float kJoyKnobReach = 48.0f;

float joyScale(const Game& game) { return std::max(game.ui ? game.ui->dpRatio() : 1.0f, 0.5f); }

int arrowBit(SDL_Keycode key) {
    switch (key) {
    case SDLK_UP: return 1;
    case SDLK_DOWN: return 2;
    case SDLK_LEFT: return 4;
    case SDLK_RIGHT: return 8;
    default: return 0;
    }
}

std::string dpText(float v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%fdp", static_cast<double>(v));
    return buf;
}

}  // namespace

void Game::onArrowKey(SDL_Keycode key, bool pressed) {
    const int bit = arrowBit(key);
    if (bit == 0) return;
    MovementState& m = world->movement;
    if (!pressed) {
        m.arrowKeys &= ~bit;
        return;
    }
    if (screenState != kScreenMap || hud->hudEditorOpen || battle->battleOpen || (hud->chat.chatOpen && !hudDoc)) return;
    if (followsTeamCaptain()) {
        teamFollowHint();
        return;
    }
    // The first walk order of a fresh key goes out on the next frame.
    if ((m.arrowKeys & bit) == 0) m.nextInputWalkAt = 0.0;
    m.arrowKeys |= bit;
}

void Game::stopMoveInput() {
    resetWindowDrag();
    MovementState& m = world->movement;
    m.arrowKeys = 0;
    m.pointerHeld = false;
    releaseJoystick(*this);
}

void dragJoystick(Game& game, float x, float y) {
    MovementState& m = game.world->movement;
    if (m.pointerHeld) {
        m.heldPointerX = x;
        m.heldPointerY = y;
    }
    if (!m.joyPressed) return;
    const float s = joyScale(game);
    const float dx = (x - m.joyOriginX) / s, dy = (y - m.joyOriginY) / s;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (!m.joyActive) {
        if (len < kJoyDeadZone) return;
        if (game.screenState != kScreenMap || game.hud->hudEditorOpen || game.battle->battleOpen) {
            cancelJoystick(game);
            return;
        }
        // The joystick steers from now on; the walk toward the press ends.
        m.joyActive = true;
        game.world->frame.moveMarkerStart = -1.0;  // the walk marker hides
        m.pointerHeld = false;
        m.nextInputWalkAt = 0.0;
    }
    m.joyDirX = len > 0.0f ? dx / len : 0.0f;
    m.joyDirY = len > 0.0f ? dy / len : 0.0f;
    const float reach = std::min(len, kJoyKnobReach);
    m.joyKnobX = m.joyDirX * reach;
    m.joyKnobY = m.joyDirY * reach;
    syncJoystickDoc(game);
}

void cancelJoystick(Game& game) {
    MovementState& m = game.world->movement;
    if (m.joyPressed) m.joyPressed = false;
    if (m.joyActive) {
        m.joyActive = false;
        m.joyDirX = m.joyDirY = 0.0f;
    }
    syncJoystickDoc(game);
}

void releaseJoystick(Game& game) {
    if (game.world->movement.joyPressed) cancelJoystick(game);
}

void syncJoystickDoc(Game& game) {
    MovementState& m = game.world->movement;
    if (!m.joystickDoc) {
        if (!m.joyActive || !game.ui) return;
        m.joystickDoc = game.ui->loadDocument("joystick.rml");
        if (!m.joystickDoc) return;  // the joystick works without a picture
    }
    if (!m.joyActive) {
        game.ui->hideDocument(m.joystickDoc);
        return;
    }
    const float s = joyScale(game);
    // A 140-dp ring centred on the press, a 70-dp knob centred on its offset.
    setPropertyById(m.joystickDoc, "ring", "left", dpText(m.joyOriginX / s - 70.0f));
    setPropertyById(m.joystickDoc, "ring", "top", dpText(m.joyOriginY / s - 70.0f));
    setPropertyById(m.joystickDoc, "knob", "left", dpText(m.joyOriginX / s + m.joyKnobX - 35.0f));
    setPropertyById(m.joystickDoc, "knob", "top", dpText(m.joyOriginY / s + m.joyKnobY - 35.0f));
    game.ui->showDocument(m.joystickDoc);
}

}  // namespace qz
